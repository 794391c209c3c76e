"""Building blocks of the maps: floors at any height with pits and drops, ramps, walls and ledges
lifted onto them, hazards placed from their templates (assets/Hazards), the map's own props
(copies that come back on every replay), spawners and the map root.

World conventions (as the game scene's): the start's walk surface is y = 0, the character starts
at x = 0 facing +x, one unit is a metre. The plain shapes (ramp, kicker, wall, ledge, parallax
backdrop) are the game scene script's, so that the menu showcase and the maps look alike.
"""
import copy
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))

import make_game_scene as g  # noqa: E402
from make_game_scene import (GROUND_SURFACE, THEME, WORLD_ART, node, quad, shade,  # noqa: E402,F401
                             sprite)

# Hazards draw above the ground strips and below the rag doll (tools/make_hazards.py).
HAZARD_KINDS = ("Bomb", "Dynamite", "ArrowShotZone", "BowTurret", "Saw", "Lever", "Bouncy",
                "Steam", "SpeedBost", "Conveyor", "SpeedGround", "Piston", "ChainBall",
                "BrickWall")
# Hazards that change for good in a crash (a bomb blows itself up, a wall's bricks fall): the map
# places them as its own props, so that every replay gets a fresh one.
PROP_FORMS = {"Bomb": "Props/Bomb", "Dynamite": "Props/Dynamite", "BrickWall": "Props/Wall"}
# Height of each hazard template's root above the surface it stands on.
FOOT = {"Bomb": 0.7, "Dynamite": 0.68, "BowTurret": 0.45, "Saw": 0.1, "Lever": 0.42,
        "Bouncy": 0.0, "Steam": 0.3, "SpeedBost": 0.03, "Conveyor": -0.33, "SpeedGround": -0.45,
        "Piston": 0.75, "BrickWall": 0.0}


def theme(look):
    return THEME["mapThemes"][look]


def lift(n, dy, dx=0.0):
    """The node moved by (dx, dy)."""
    p = list(n.get("position", [0, 0]))
    p[0] = round(p[0] + dx, 4)
    p[1] = round(p[1] + dy, 4)
    n["position"] = p
    return n


# Every floor's box reaches down to here, so that nothing slips under a higher floor from the
# pit beside it.
FLOOR_BOTTOM = -14.0


def floor(name, look, x0, x1, top=0.0):
    """A stretch of floor from x0 to x1 whose walk surface is y = top: one static box down to
    FLOOR_BOTTOM, 4-unit tiles and a dark fill below them, so that a zoomed-out camera never
    sees under the map."""
    depth = top - FLOOR_BOTTOM
    th = theme(look)
    tiles = []
    x, i = x0 + 2, 0
    while x - 2 < x1 - 0.01:
        tiles.append(node(f"tile{i}", (x, top - GROUND_SURFACE),
                          [sprite(f"sprites/level/{look}/ground", order=1)]))
        x += 3.98  # a hair of overlap hides the seams between tiles
        i += 1
    width = x1 - x0
    cx = (x0 + x1) / 2
    return node(name, (0, 0), [
        {"type": "Ground"},
        {"type": "BoxCollider", "center": [cx, top - depth / 2, 0], "size": [width, depth, 4],
         "friction": 0.8},
    ], [node("Fill", (cx, top - 2.4), [quad((width, 1.6), th["groundDark"], order=0)]),
        node("Deep", (cx, top - 28), [quad((width, 50), shade(th["groundDark"], 0.7),
                                           order=0)])] + tiles)


def liquid(name, look, art, x0, x1, top):
    """A strip of water or lava over a pit floor: drawn only, the pit's floor below it holds."""
    strips = []
    x, i = x0 + 2, 0
    while x - 2 < x1 - 0.01:
        strips.append(node(f"strip{i}", (x, top), [sprite(f"sprites/level/{look}/{art}",
                                                          order=6)]))
        x += 3.98
        i += 1
    return node(name, None, None, strips)


def ramp(name, look, x, base=0.0, flip=False, scale_y=1.0):
    return lift(g.ramp(name, look, x, flip=flip, scale_y=scale_y), base)


def kicker(name, look, x, base=0.0):
    return lift(g.kicker(name, look, x), base)


def wall(name, look, x, blocks_high, width=1, base=0.0):
    return g.wall(name, look, x, blocks_high, width=width, base=base)


def ledge(name, look, x, y):
    """A floating 3 x 0.6 ledge; (x, y) is its walk surface."""
    return g.platform(name, look, x, y)


def steps(name, look, x0, base, count, rise=1.0, run=1.5, width=1):
    """A stair of `count` walls, each `rise` higher than the last, climbing to +x (or down
    to +x with a negative rise)."""
    out = []
    for i in range(count):
        high = count - i if rise < 0 else i + 1
        out.append(wall(f"{name}{i}", look, x0 + i * run, high, width=width, base=base))
    return out


def post(name, look, x, base, high):
    """A drawn post of blocks with no collider (a hanging hazard's gantry)."""
    return node(name, (x, base), None, [
        node(f"block{j}", (0, j + 0.5), [sprite(f"sprites/level/{look}/block", order=2,
                                                color="#FFFFFFD0")]) for j in range(high)])


def hazard(kind, index, x, base=0.0, overrides=None, rotation=None, y=None, scale=None):
    """A hazard placed from its template, standing on the surface at height `base`; `scale`
    (x, y) stretches it (a shorter belt)."""
    at = (x, (base + FOOT.get(kind, 0.0)) if y is None else y)
    n = {"name": f"{kind}{index}", "template": f"Hazards/{kind}",
         "position": [round(at[0], 4), round(at[1], 4), 0]}
    if rotation is not None:
        n["rotation"] = rotation
    if scale is not None:
        n["scale"] = [scale[0], scale[1], 1]
    if overrides:
        n["overrides"] = overrides
    return n


def chain_ball(index, look, x, top, ground=0.0, rotation=None):
    """A wrecking ball hung from an anchor `top` high, on a drawn gantry; a negative `rotation`
    draws it back further than its template does (a bigger first swing)."""
    return [post(f"Gantry{index}", look, x + 1.2, ground, int(top - ground)),
            hazard("ChainBall", index, x, y=top, rotation=rotation)]


def shot_zone(index, x_trigger, x_volley, volley_y=12.0, count=8):
    """A volley of arrows over x_volley when the doll enters the trigger over x_trigger. The
    zone's root stands at the map's origin (its arrows take the target's world position)."""
    return {"name": f"ArrowShotZone{index}", "template": "Hazards/ArrowShotZone",
            "position": [0, 0, 0],
            "overrides": {".": {"BoxCollider": {"center": [x_trigger, 3, 0]},
                                "ArrowShotZone": {"_TargetZone": f"ArrowShotZone{index}/Aim",
                                                  "_ArrowCount": count}}},
            "children": [node("Aim", (x_volley, volley_y))]}


class Props:
    """The map's own movable props: templates and their placements, by the same index. The
    placements are direct children of the map root (their local position is the copy's)."""

    def __init__(self):
        self.templates = []
        self.spots = []

    def add(self, template, x, y, rotation=0.0):
        i = len(self.templates)
        self.templates.append("@" + template)
        self.spots.append(node(f"PropSpot{i}", (x, y), rot=rotation or None))
        return self

    def hazard(self, kind, x, base=0.0, tuned=None):
        """A hazard as the map's own prop: its prop form, or the map's tuned variant of it
        (Level/Parts/<tuned>, see parts.py)."""
        return self.add(f"Level/Parts/{tuned}" if tuned else PROP_FORMS[kind], x,
                        base + FOOT[kind])


def spawner(index, x, y, amount, drops, zone=(6, 1), delay=(0.3, 0.9), speed=(0, 4)):
    """Drops `amount` bodies chosen among `drops` (templates) over x after the launch."""
    return node(f"Spawner{index}", (x, y, 0), [{
        "type": "Spawner", "_zone": list(zone), "_amount": amount,
        "_PrefabsSpawner": ["@" + d for d in drops], "_minDelay": delay[0],
        "_maxDelay": delay[1], "_minStartSpeed": speed[0], "_maxStartSpeed": speed[1]}])


def prop_place(name, x, y):
    return g.prop_place(name, x, y)


def backdrop(look, decos, x0, x1):
    return g.backdrop(look, theme(look), decos, x0, x1)


def map_root(name, map_id, camera_posi, camera_ortho, bg_centre, bg_zone, children, props=None):
    props = props or Props()
    return node(name, (0, 0, 0), [{
        "type": "Map",
        "ID": map_id,
        "_CameraPropPosi": list(camera_posi),
        "_CameraPropOrthoSize": camera_ortho,
        "_ZoonBornQuadBG": list(bg_zone),
        "_AllArrowShotZone": [c["name"] for c in children
                              if c.get("name", "").startswith("ArrowShotZone")],
        "_PropPrefabs": list(props.templates),
        "_ListTranForm": [s["name"] for s in props.spots],
        "_PosiCenterToCreateBG": "BackdropCentre",
    }], children + copy.deepcopy(props.spots) + [safety_net(), node("BackdropCentre", bg_centre)])


def safety_net():
    """Far below and far along the map: whatever a blast throws off the map comes to rest here
    (the run ends when the doll rests) instead of falling for ever."""
    return node("SafetyNet", (0, 0), [
        {"type": "Ground"},
        {"type": "BoxCollider", "center": [80, -60, 0], "size": [40000, 4, 4], "friction": 0.9}])


def decos(far, near, x0=-60, x1=220):
    """Backdrop shapes spread along both bands, the names taken in turn."""
    f = [(far[i % len(far)], x) for i, x in enumerate(range(x0, x1, 15))]
    n = [(near[i % len(near)], x) for i, x in enumerate(range(x0 + 8, x1 - 20, 12))]
    return {"far": f, "near": n}
