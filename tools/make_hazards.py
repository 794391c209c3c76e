#!/usr/bin/env python3
"""Writes the hazard templates of Wreckdoll: one per hazard kind under assets/Hazards/ for the
maps to place, and the prop form (the same tree with the Prop marker on its root) under
assets/Props/ for every hazard the props catalogue (assets/Data/Props.json) sells.

    python3 tools/make_hazards.py           # write the files
    python3 tools/make_hazards.py --check   # fail if a written file would change

The art is the world art of tools/make_world_art.py (sprites/hazards, sprites/level/fx); the
sounds come from tools/make_sfx.sh and tools/sfx_hazards.sh. Sizes are world units (the rag
doll is 1.8 tall, 65 kg); forces suit that doll.
"""
import copy
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
HZ = "sprites/hazards/"
FX = "sprites/level/fx/"
SFX = "audio/sfx/"
HSFX = "audio/hazards/"

CHARACTER_LAYER, VEHICLE_LAYER, PROJECTILE_LAYER = 8, 9, 10
# Hazards draw above the ground strips and below the rag doll.
ORDER = 60
FREEZE_ALL = 126  # every position and rotation freeze: a brick stands until struck


def sprite(name, size, order=ORDER, color=None):
    c = {"type": "SpriteRenderer", "sprite": name, "sortingOrder": order, "size": list(size)}
    if color:
        c["color"] = color
    return c


def box(size, center=(0, 0), trigger=False, friction=None, bounciness=None):
    c = {"type": "BoxCollider", "size": [size[0], size[1], 1], "center": [center[0], center[1], 0]}
    if trigger:
        c["isTrigger"] = True
    if friction is not None:
        c["friction"] = friction
    if bounciness is not None:
        c["bounciness"] = bounciness
    return c


def sphere(radius, center=(0, 0)):
    return {"type": "SphereCollider", "radius": radius, "center": [center[0], center[1], 0]}


def body(mass, kinematic=False, gravity=True, constraints=None):
    c = {"type": "Rigidbody", "mass": mass}
    if kinematic:
        c["isKinematic"] = True
    if not gravity:
        c["useGravity"] = False
    if constraints is not None:
        c["constraints"] = constraints
    return c


def audio(clip, loop=False, play=False, volume=1.0):
    c = {"type": "AudioSource", "clip": clip, "volume": volume}
    if loop:
        c["loop"] = True
    if play:
        c["playOnAwake"] = True
    return c


def node(name, components=(), children=(), position=(0, 0), rotation=None, layer=None,
         scale=None, active=None):
    n = {"name": name, "position": [position[0], position[1], position[2] if len(position) > 2 else 0]}
    if rotation is not None:
        n["rotation"] = [0, 0, rotation]
    if scale is not None:
        n["scale"] = list(scale)
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def burst(name, sprite_name, count, life, speed, size, color, end_size=1.5, gravity=0.0,
          angle=180, radius=0.1, damping=1.0, children=()):
    """A one-shot effect that throws `count` particles each time it is played."""
    return node(name, [{
        "type": "ParticleSystem", "sprite": sprite_name, "sortingOrder": 150,
        "playOnAwake": False, "looping": False, "duration": 0.1, "rateOverTime": 0,
        "burstCount": count, "maxParticles": count * 4, "startLifetime": list(life),
        "startSpeed": list(speed), "startSize": list(size), "startRotation": [0, 360],
        "angularVelocity": [-120, 120], "startColor": color,
        "colorOverLifetime": ["#FFFFFFFF", "#FFFFFFC0", "#FFFFFF00"], "endSize": end_size,
        "gravity": [0, gravity], "damping": damping, "shapeAngle": angle, "shapeRadius": radius,
    }], children)


# ---------------------------------------------------------------- bombs


def blast(scale=1.0):
    """The blast: fire balls and sparks, with smoke as its first child (hidden in the
    showcase, where the picture freezes)."""
    smoke = burst("Smoke", FX + "smoke_puff", int(14 * scale), (0.8, 1.6), (1.0, 3.0),
                  (1.0 * scale, 1.8 * scale), "#5A5550", end_size=2.2, gravity=0.8)
    sparks = burst("Sparks", FX + "spark", int(24 * scale), (0.3, 0.6), (6, 12),
                   (0.12, 0.25), "#FFD24A", end_size=0.4, gravity=-6, damping=0.8)
    fire = burst("Blast", FX + "explosion", int(10 * scale), (0.25, 0.45), (2, 6),
                 (1.6 * scale, 2.6 * scale), "#FFB030", end_size=1.8, children=[smoke, sparks])
    ring = burst("Shockwave", FX + "shockwave", 1, (0.25, 0.25), (0, 0), (3 * scale, 3 * scale),
                 "#FFF4D0", end_size=3.0, angle=0, radius=0)
    fire["children"].append(ring)
    return fire


def bomb(name, art, art_size, art_offset, collider, mass, fields, clip):
    return node(name, [
        body(mass),
        audio(clip),
        dict({"type": "Bomb", "_BombChild": "Body", "_blowParticles": "Blast",
              "_RocketChild": ["Fuse"]}, **fields),
    ], [
        node("Body", [sprite(HZ + art, art_size), collider], position=(0, 0)),
        node("Fuse", [sprite(HZ + "fuse_spark", (0.35, 0.35), ORDER + 1),
                      audio(HSFX + "fuse_hiss", loop=True, play=True, volume=0.3)],
             position=art_offset),
        blast(fields.get("_blowForce", 100) / 100),
    ])


def bomb_template():
    # The ball sits in the lower part of the picture, the fuse and its glow above it.
    return bomb("Bomb", "bomb", (0.9, 1.5), (0.12, 0.62), sphere(0.42, (0, -0.28)), 6,
                {"_triggerForce": 10, "_blowForce": 100, "_blowRadius": 15, "_blowTime": 0.1,
                 "_blowDelay": 0}, SFX + "explosion_1")


def dynamite_template():
    return bomb("Dynamite", "dynamite", (0.7, 1.4), (0.05, 0.66), box((0.6, 1.0), (0, -0.18)), 4,
                {"_triggerForce": 8, "_blowForce": 160, "_blowRadius": 18, "_blowTime": 0.12,
                 "_blowDelay": 0.2}, SFX + "explosion_2")


# ---------------------------------------------------------------- arrows


def arrow_template():
    """Starts as a turret or zone expects it: collider off, body kinematic. Flies along -x."""
    return node("Arrow", [
        body(0.3, kinematic=True),
        dict(box((1.2, 0.14), trigger=True), enabled=False),
        {"type": "Arrow", "_speed": 45, "_damage": 3, "_Force": 1},
        audio(SFX + "arrow_thunk", volume=0.7),
    ], [node("Art", [sprite(HZ + "arrow", (1.3, 0.38), ORDER + 5)])],
        layer=PROJECTILE_LAYER)


def shot_zone_template():
    """A volley over a stretch of track. The waiting arrows sit at the target's world x, y in
    the zone's frame, so the zone's root belongs at the map's origin; the map moves the trigger
    (the root's own collider, so that the zone hears it: its centre) and the target."""
    return node("ArrowShotZone", [
        box((4, 6), center=(0, 3), trigger=True),
        {"type": "ArrowShotZone", "_ArrowPrefabs": "@Hazards/Arrow", "_ArrowAngle": 90,
         "_TargetZone": "Target", "Zone": [6, 1.5, 0], "_TimeDelayShot": 0.08,
         "_ArrowCount": 8},
    ], [
        node("Target", position=(0, 12)),
        node("Sign", [sprite(HZ + "warning_sign", (0.8, 1.2), ORDER - 2)], position=(-2.6, 0.6)),
    ])


def bow_turret_template(name="BowTurret"):
    # The head faces the character along its local +y; the nocked arrow flies along its own
    # -x, so it is turned -90 degrees in the head's frame.
    return node(name, [sprite(HZ + "bow_turret_base", (1.1, 1.0), ORDER - 1),
                       box((1.0, 0.9)), {"type": "Ground"}], [
        node("Turret", [
            {"type": "BowTurret", "_ArrowPrefabs": "@Hazards/Arrow", "_ArrowPos": "Turret/ArrowPos",
             "_NumArrowCanShot": 5, "_radius": 14, "TimeReload": 0.9},
            audio(HSFX + "bow_twang", volume=0.8),
        ], [node("Art", [sprite(HZ + "bow_turret", (1.5, 1.3), ORDER)], rotation=-90),
            node("ArrowPos", position=(0, 0.2), rotation=-90)], position=(0, 0.75)),
    ])


# ---------------------------------------------------------------- mechanical hazards


def saw_template():
    """The arm stands still; the blade spins on its own node."""
    return node("Saw", [sprite(HZ + "saw_arm", (0.42, 1.0), ORDER - 1)], [
        node("Blade", [
            sprite(HZ + "saw", (2.0, 2.0), ORDER),
            sphere(0.92),
            audio(SFX + "saw_idle_loop", loop=True, play=True, volume=0.6),
            {"type": "Saw", "_force": 1500, "_rotateSpeed": -1000, "_Damage": 0.5,
             "_Pitch": 1, "_IdleAudio": SFX + "saw_idle_loop", "ActiveAudio": SFX + "saw_cut_loop",
             "ActiveSoundTime": 0.2},
        ], position=(0, 0.5)),
    ])


def lever_template():
    """The arm swings out and back (a custom curve) about the pivot on the base; its picture's
    ring end sits on the pivot."""
    return node("Lever", [sprite(HZ + "lever_base", (0.9, 0.85), ORDER - 1)], [
        node("Arm", [
            box((2.4, 0.36), center=(1.1, 0)),
            {"type": "TweenRotation", "from": [0, 0, 0], "to": [0, 0, 70], "duration": 0.45,
             "curve": "custom", "curveKeys": [[0, 0], [0.3, 1], [1, 0]],
             "ignoreTimeScale": False, "enabled": False},
            audio(SFX + "lever_swat"),
            {"type": "Lever", "tweenRotation": "Arm", "_Force": 6000, "_ForceMode": 0,
             "_BounceFrames": 5, "_TimeDelay": 2, "_IsLeft": False, "_1": "Arm/Mark"},
        ], [node("Art", [sprite(HZ + "lever", (2.6, 0.78), ORDER)], position=(1.1, 0)),
            node("Mark", position=(0, -0.1))], position=(-0.3, 0.35)),
    ])


def trampoline_template(name="Bouncy"):
    return node(name, [
        sprite(HZ + "bouncy", (2.4, 1.28), ORDER),
        box((2.3, 0.5), center=(0, 0.3), bounciness=0.3),
        {"type": "Bouncy", "_BounceForce": 16000, "_ForceMode": 0, "_BounceFrames": 5},
        audio(SFX + "bounce_pad"),
        {"type": "Ground"},
    ])


def steam_template():
    jet = {"type": "ParticleSystem", "sprite": FX + "steam_puff", "sortingOrder": ORDER + 2,
           "playOnAwake": True, "looping": True, "duration": 1, "rateOverTime": 26,
           "maxParticles": 80, "startLifetime": [0.7, 1.1], "startSpeed": [4.5, 6.5],
           "startSize": [0.5, 0.8], "startRotation": [0, 360], "angularVelocity": [-60, 60],
           "startColor": "#E8F6FF", "colorOverLifetime": ["#FFFFFFE0", "#FFFFFFA0", "#FFFFFF00"],
           "endSize": 2.4, "gravity": [0, 0.5], "damping": 0.6, "shapeAngle": 8,
           "shapeRadius": 0.25}
    return node("Steam", [sprite(HZ + "steam_vent", (1.6, 0.78), ORDER), box((1.6, 0.6)),
                          {"type": "Ground"}], [
        node("Jet", [
            sprite(HZ + "steam_jet", (1.1, 3.5), ORDER - 1, "#FFFFFFC8"),
            box((1.2, 4.2), center=(0, 0.4), trigger=True),
            {"type": "Steam", "_SteamFoece": 90, "_ForceMode": 0, "_BounceFrames": 5,
             "VectorForce": [0, 1, 0]},
            jet,
            audio(SFX + "steam_hiss", loop=True, play=True, volume=0.5),
        ], position=(0, 2.2)),
    ])


def speed_pad_template(name="SpeedBost"):
    return node(name, [
        sprite(HZ + "speed_pad", (2.7, 0.42), ORDER),
        box((2.6, 1.2), center=(0, 0.5), trigger=True),
        {"type": "SpeedBost", "_force": 6000, "transforms": ["P0", "P1", "P2"],
         "_TransMove": "Marker"},
        audio(SFX + "speed_boost", volume=0.8),
    ], [
        node("P0", position=(-0.9, 0.05)),
        node("P1", position=(0, 0.05)),
        node("P2", position=(0.9, 0.05)),
        node("Marker", [
            sprite(HZ + "speed_marker", (0.5, 0.3), ORDER + 1),
            {"type": "TweenPosition", "from": [-0.9, 0.05, 0], "to": [0, 0.05, 0],
             "duration": 0.25, "ignoreTimeScale": False, "onFinishedTarget": ".",
             "onFinishedMethod": "LoopMove"},
        ], position=(-0.9, 0.05)),
    ])


def conveyor_template():
    return node("Conveyor", [
        sprite(HZ + "conveyor", (7.2, 1.02), ORDER),
        box((7.0, 0.8), friction=0.9),
        {"type": "Conveyor", "_Dir": [1, 0, 0], "_Force": 300},
        {"type": "Ground"},
        audio(SFX + "conveyor_loop", loop=True, play=True, volume=0.4),
    ])


def speed_ground_template():
    """A stretch of ground that speeds vehicles up (the yellow-and-black beam warns of it)."""
    return node("SpeedGround", [
        sprite(HZ + "hazard_beam", (8, 1.0), ORDER - 2),
        box((8, 1.0)),
        {"type": "Ground", "_UseSpeedUp": True, "_force": 1, "frame": 20, "time": 0},
    ])


def piston_template():
    head = node("Head", [
        sprite(HZ + "piston_head", (1.8, 0.88), ORDER + 1),
        box((1.8, 0.7)),
        body(200, kinematic=True),
        {"type": "Piston", "_minForceToParticle": 26},
        {"type": "TweenPosition", "from": [0, 0.6, 0], "to": [0, 2.6, 0], "duration": 0.4,
         "delay": 0.25, "curve": "easeIn", "style": "pingPong", "ignoreTimeScale": False},
    ], [node("Rod", [sprite(HZ + "piston_rod", (0.4, 2.1), ORDER - 1)], position=(0, -1.2))],
        position=(0, 0.6))
    return node("Piston", [sprite(HZ + "piston_housing", (1.4, 1.5), ORDER + 2),
                           box((1.3, 1.4), center=(0, -0.05)), {"type": "Ground"},
                           audio(SFX + "piston_thump", volume=0.6)],
                [head])


def chain_ball_template(name="ChainBall"):
    """A ball on a chain hung from the anchor, drawn back so that it swings at the start."""
    length, links = 4.0, 9
    chain = [node(f"Link{i}", [sprite(HZ + ("chain_link" if i % 2 == 0 else "chain_link_side"),
                                      (0.3, 0.44 if i % 2 == 0 else 0.3), ORDER - 1)],
                  position=(0, 0.55 + i * (length - 0.55) / links), rotation=90)
             for i in range(links)]
    ball = node("Ball", [
        sprite(HZ + "wrecking_ball", (1.4, 2.1), ORDER),
        sphere(0.68, (0, -0.3)),
        body(150, constraints=48),
        {"type": "HingeJoint", "anchor": [0, length, 0]},
        {"type": "ChainBall"},
        audio(SFX + "chain_clank_1", volume=0.6),
    ], chain, position=(0, -length))
    return node(name, [sprite(HZ + "chain_anchor", (1.0, 0.7), ORDER + 1)],
                [node("Swing", [], [ball], rotation=-65)])


def brick_wall_template(name="BrickWall", columns=3, rows=6):
    bricks = []
    w, h = 0.74, 0.4
    for r in range(rows):
        for c in range(columns):
            x = (c - (columns - 1) / 2) * w + (w / 2 if r % 2 else 0) - w / 4
            bricks.append(node(f"Brick{r}{c}", [
                sprite(HZ + "brick", (w, h), ORDER),
                box((w * 0.98, h * 0.98)),
                body(5, constraints=FREEZE_ALL),
                {"type": "BrickWall"},
                audio(HSFX + "brick_knock", volume=0.7),
            ], position=(round(x, 3), round(h / 2 + r * h, 3))))
    return node(name, [audio(SFX + "wall_crumble")], bricks)


# ---------------------------------------------------------------- catalogue


def hazards():
    """Every hazard kind, under the name the maps place it by."""
    return {
        "Bomb": bomb_template(),
        "Dynamite": dynamite_template(),
        "Arrow": arrow_template(),
        "ArrowShotZone": shot_zone_template(),
        "BowTurret": bow_turret_template(),
        "Saw": saw_template(),
        "Lever": lever_template(),
        "Bouncy": trampoline_template(),
        "Steam": steam_template(),
        "SpeedBost": speed_pad_template(),
        "Conveyor": conveyor_template(),
        "SpeedGround": speed_ground_template(),
        "Piston": piston_template(),
        "ChainBall": chain_ball_template(),
        "BrickWall": brick_wall_template(),
    }


# Props the shop sells that are hazards: catalogue name -> hazard template.
PROPS = {
    "Bomb": "Bomb", "Dynamite": "Dynamite", "Trampoline": "Bouncy", "Vent": "Steam",
    "Booster": "SpeedBost", "Lever": "Lever", "Saw": "Saw", "Wrecker": "ChainBall",
    "Crossbow": "BowTurret", "Wall": "BrickWall",
}


def prop(name, tree):
    t = copy.deepcopy(tree)
    t["name"] = name
    t.setdefault("components", []).append({"type": "Prop"})
    return t


def dump(obj, comment):
    return json.dumps(dict({"_comment": comment}, **obj), indent=1, ensure_ascii=False) + "\n"


def outputs():
    files = {}
    kinds = hazards()
    for name, tree in kinds.items():
        files[f"Hazards/{name}.json"] = dump(tree, f"Hazard template {name}. Written by "
                                                   "tools/make_hazards.py.")
    sold = {e["Name"] for e in json.loads((ASSETS / "Data/Props.json").read_text())}
    for name, kind in PROPS.items():
        if name not in sold:
            sys.exit(f"make_hazards: prop {name} is not in Data/Props.json")
        files[f"Props/{name}.json"] = dump(prop(name, kinds[kind]),
                                           f"Prop {name} (the {kind} hazard). Written by "
                                           "tools/make_hazards.py.")
    return files


def main():
    check = "--check" in sys.argv[1:]
    files = outputs()
    stale = []
    for rel, text in files.items():
        path = ASSETS / rel
        old = path.read_text(encoding="utf-8") if path.exists() else None
        if old == text:
            continue
        stale.append(rel)
        if not check:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
    # Hazard templates of kinds that are gone (the props folder is shared: only ours).
    known = {Path(r).name for r in files if r.startswith("Hazards/")}
    for old in sorted((ASSETS / "Hazards").glob("*.json")):
        if old.name not in known:
            stale.append(f"Hazards/{old.name}")
            if not check:
                old.unlink()
    if check and stale:
        sys.exit("make_hazards: out of date: " + ", ".join(stale))
    if not check:
        print(f"make_hazards: {len(files)} files, {len(stale)} changed")


if __name__ == "__main__":
    main()
