"""Where the rider's body lies in every pose of a vehicle's pose set, for tools/make_vehicles.py.

The character templates are the rest pose and the pose file sets each part's local rotation
(and the pelvis position); walking the template tree with a pose applied gives every collider
and grip point in the vehicle's frame (the character's root and the vehicle's root both stand
at the origin). Colliders come back as circles that cover them, which is all the vehicle
script needs: its colliders must stay clear of the rider, and each grip must find one.
"""
import json
import math
from pathlib import Path

ASSETS = Path(__file__).resolve().parent.parent / "assets"


def _load(rel):
    with open(ASSETS / rel, encoding="utf-8") as f:
        return json.load(f)


POSES = _load("Characters/Poses.json")["states"]
POSE_SETS = {s["Name"]: s["NameAnim"].split("-") for s in _load("Data/Pose.json")}
SKINS = [s["NameDoll"] for s in _load("Data/StickShop.json")]
HAND_GRIPS = ("spine1/spine2/spine3/armLU/armLL/grip", "spine1/spine2/spine3/armRU/armRL/grip")
FOOT_GRIPS = ("spine1/legLU/legLL/footL/grip", "spine1/legRU/legRL/footR/grip")


def _rot(v, deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return (v[0] * c - v[1] * s, v[0] * s + v[1] * c)


def _angle(node):
    r = node.get("rotation", 0)
    return r[2] if isinstance(r, list) else r


def _circles(comp, origin, angle):
    """Circles covering one collider placed at origin/angle."""
    cx, cy = comp.get("center", [0, 0])[:2]
    out = []
    t = comp["type"]
    if t == "SphereCollider":
        pts, r = [(cx, cy)], comp.get("radius", 0.5)
    elif t == "CapsuleCollider":
        r = comp.get("radius", 0.5)
        half = max(comp.get("height", 2) / 2 - r, 0)
        n = max(int(2 * half / 0.04), 1)
        along = [(-half + 2 * half * i / n) for i in range(n + 1)]
        pts = [(cx + a, cy) if comp.get("direction", 1) == 0 else (cx, cy + a) for a in along]
    elif t == "BoxCollider":
        w, h = comp.get("size", [1, 1])[:2]
        nx, ny = max(math.ceil(w / 0.05), 1), max(math.ceil(h / 0.05), 1)
        dx, dy = w / nx, h / ny
        r = math.hypot(dx, dy) / 2
        pts = [(cx - w / 2 + dx * (i + 0.5), cy - h / 2 + dy * (j + 0.5))
               for i in range(nx) for j in range(ny)]
    else:
        return out
    for p in pts:
        q = _rot(p, angle)
        out.append((origin[0] + q[0], origin[1] + q[1], r))
    return out


def posed(skin, pose):
    """([(x, y, r, part path)], {node path: point}) of one skin in one pose."""
    state = POSES[pose]
    circles, points = [], {}

    def walk(node, path, origin, angle):
        local = state.get(path, {}) if path else {}
        pos = local.get("position", node.get("position", [0, 0]))[:2]
        p = _rot(pos, angle)
        o = (origin[0] + p[0], origin[1] + p[1])
        a = angle + local.get("rotation", _angle(node))
        for comp in node.get("components", []):
            circles.extend(c + (path,) for c in _circles(comp, o, a))
        points[path] = o
        for child in node.get("children", []):
            if child["name"] in ("arrowStart", "arrowEnd"):
                continue
            walk(child, f"{path}/{child['name']}" if path else child["name"], o, a)

    walk(_load(f"Characters/{skin}.json"), "", (0.0, 0.0), 0.0)
    return circles, points


def rider(vehicle):
    """Every skin in every pose of the vehicle's set: [(pose, skin, circles, grip points)]."""
    out = []
    for pose in POSE_SETS[vehicle]:
        for skin in SKINS:
            circles, points = posed(skin, pose)
            out.append((pose, skin, circles, points))
    return out
