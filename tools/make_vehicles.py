#!/usr/bin/env python3
"""Writes the vehicle templates, one per vehicle of the catalogue.

    python3 tools/make_vehicles.py           # write assets/Vehicles/<NameVehicle>.json
    python3 tools/make_vehicles.py --check   # fail if a written file would change
    python3 tools/make_vehicles.py --report  # colliders cut for the rider, grip distances

Reads the catalogue (assets/Data/VehicleShop.json), the part layout of the vehicle art
(assets/settings/vehicle_art.json, written by tools/make_world_art.py), the character
templates and poses (the rider must fit every pose of the vehicle's set) and the tuning table
(tools/vehicle_tuning.py: masses, break limits, drive, sounds).

A template stands with its wheels on y = 0 and its chassis centre at (0, chassisHeight), the
frame the riding poses were made for. Its root carries `Vehicle`; the chassis is a child of the
root and every other part hangs below the part it is joined to: wheels on an axle hinge, loose
pieces on fixed joints that break. Every body carries a `VehiclePart` (a `VehicalWheel` for
wheels) with its crash sound. Colliders start from the art's boxes and are cut back until no
pose of any skin overlaps them (a rider created inside a collider would be thrown out of it at
the launch); the script stops if a hand grip of some pose then finds no collider within the
grip radius, or a foot grip on a vehicle that holds the feet.
"""
import json
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import vehicle_rider  # noqa: E402
from vehicle_tuning import VEHICLES  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
VEHICLE_LAYER = 9
GRIP_RADIUS = 0.15
CLEAR = 0.01        # gap kept between the rider and a vehicle collider
MIN_SIDE = 0.04     # a collider is never cut thinner than this
RIDER_MASS = 65
HELD_FLOOR = 18000  # N: the rider's launch pulls up to ~14 kN through what it holds or sits on
LOOSE_FLOOR = 1000  # N: the least any piece holds
LAUNCH_MARGIN = 2.5  # a piece outlasts this many times its share of the launch push
AXLE = 16           # a wheel holds this many times its share of the loaded vehicle's weight
HANDHOLD_REACH = 0.3
HAND_REACH = 0.2    # the part of a gripping hand or foot the held piece may reach into
LOOSE_MAX = 25      # kg: the heaviest piece that may break off (it pays 25 points per kg)
G = 9.81


MISSES = []


def push_vector(tune):
    """The launch push, tilted up by `push_up` degrees: along the rider's launch it lifts the
    vehicle with the rider instead of leaving the hands to hold the rider down."""
    a = math.radians(tune.get("push_up", 0))
    return [round(tune["push"] * math.cos(a)), round(tune["push"] * math.sin(a))]


def load(rel):
    with open(ASSETS / rel, encoding="utf-8") as f:
        return json.load(f)


SHOP = load("Data/VehicleShop.json")
ART = {v["NameVehicle"]: v for v in load("settings/vehicle_art.json")["vehicles"]}


def r4(x):
    return round(x + 0.0, 4)


# ---------------------------------------------------------------- geometry


def box_distance(box, p):
    x0, y0, x1, y1 = box
    dx = max(x0 - p[0], 0, p[0] - x1)
    dy = max(y0 - p[1], 0, p[1] - y1)
    return math.hypot(dx, dy)


CELL = 0.025


def largest_rect(free):
    """Largest all-true rectangle of a grid (rows of columns): (area, i0, j0, i1, j1)."""
    best = (0, 0, 0, 0, 0)
    cols = len(free[0])
    height = [0] * cols
    for i, row in enumerate(free):
        height = [height[j] + 1 if row[j] else 0 for j in range(cols)]
        stack = []
        for j in range(cols + 1):
            hj = height[j] if j < cols else 0
            start = j
            while stack and stack[-1][1] >= hj:
                start, hs = stack.pop()
                area = hs * (j - start)
                if area > best[0]:
                    best = (area, i - hs + 1, start, i + 1, j)
            stack.append((start, hj))
    return best


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def clear_boxes(box, circles, floor_y, limit=4, keepout=()):
    """Up to `limit` boxes inside `box` that no circle comes within CLEAR of and no keep-out
    box overlaps, largest first: a basket the rider sits in keeps its floor and walls."""
    x0, y0, x1, y1 = box
    y0 = max(y0, floor_y)
    near = [c for c in circles if box_distance((x0, y0, x1, y1), c) < c[2] + CLEAR]
    nx, ny = max(round((x1 - x0) / CELL), 1), max(round((y1 - y0) / CELL), 1)
    dx, dy = (x1 - x0) / nx, (y1 - y0) / ny

    def free_cell(i, j):
        cell = (x0 + dx * j, y0 + dy * i, x0 + dx * (j + 1), y0 + dy * (i + 1))
        return not any(box_distance(cell, c) < c[2] + CLEAR for c in near) and \
            not any(overlaps(cell, k) for k in keepout)

    free = [[free_cell(i, j) for j in range(nx)] for i in range(ny)]
    out = []
    while len(out) < limit:
        area, i0, j0, i1, j1 = largest_rect(free)
        b = (x0 + dx * j0, y0 + dy * i0, x0 + dx * j1, y0 + dy * i1)
        if area == 0 or b[2] - b[0] < MIN_SIDE or b[3] - b[1] < MIN_SIDE:
            break
        if out and area * dx * dy < 0.012:
            break
        out.append(b)
        for i in range(i0, i1):
            for j in range(j0, j1):
                free[i][j] = False
    return out


# ---------------------------------------------------------------- one vehicle


def wheel_speed(top, radius):
    """`_Speed` that rolls a wheel of this radius at `top` m/s."""
    return top / (math.radians(60) * radius) if radius > 0 else 0


def build(entry):
    name = entry["NameVehicle"]
    art, tune = ART[name], VEHICLES[name]
    chassis = art["chassis"]
    h = art["chassisHeight"]
    parts = {p["name"]: p for p in art["parts"]}
    wheels = [p for p in art["parts"] if p["role"] == "wheel"]
    driven = [w for w in wheels if w.get("driven")] if tune["torque"] > 0 else []
    total = sum(tune["mass"].values())
    poses = vehicle_rider.rider(name)
    holder_foot = tune.get("holder_foot", False)
    grips = list(vehicle_rider.HAND_GRIPS) + (list(vehicle_rider.FOOT_GRIPS) if holder_foot
                                               else [])

    def keeps(c, points):
        # The gripping hand (and a held foot) is jointed to what it holds, and joined bodies
        # never collide: the piece it grips may reach into it.
        for g in grips:
            if c[3] == g.rsplit("/", 1)[0] and math.hypot(c[0] - points[g][0],
                                                          c[1] - points[g][1]) < HAND_REACH:
                return False
        return True

    circles = sorted({tuple(round(v, 3) for v in c[:3]) for _, _, cs, pts in poses for c in cs
                      if keeps(c, pts)})
    report = []

    def parent_of(p):
        return p.get("parent") or (None if p["name"] == chassis else chassis)

    def path(pname):
        chain = []
        while pname:
            chain.append(pname)
            pname = parent_of(parts[pname])
        return "/".join(reversed(chain))

    def world(p):  # the part's position in the vehicle's frame (chassis centre at (0, h))
        return (p["position"][0], p["position"][1] + h)

    def joint_at(p):
        j = p.get("joint", [p["position"][0], p["position"][1]])
        return (j[0], j[1] + h)

    def art_box(p):
        x, y = world(p)
        bw, bh = p["box"]
        return (x - bw / 2, y - bh / 2, x + bw / 2, y + bh / 2)

    # Nothing stands over the rider's back and head: the eject throws the rider up and out (a
    # cab keeps its walls and loses its roof above the rider).
    escape = []
    for _, _, cs, points in poses:
        upper = [c for c in cs if c[3].rsplit("/", 1)[-1] in ("spine2", "spine3", "head")]
        pelvis = points["spine1"]
        escape.append((min(c[0] - c[2] for c in upper), pelvis[1] + 0.3,
                       max(c[0] + c[2] for c in upper), 20))

    # A part listed in `sweep` is also kept clear of where the launch throws the rider in the
    # first steps, before the vehicle has caught up: the rider's legs flung into a tank tear
    # the hands off the handlebar.
    def swept(pname):
        dx, dy = tune.get("sweep", {}).get(pname, (0, 0))
        return [(c[0] + dx * t, c[1] + dy * t, c[2]) for t in (0.25, 0.5, 0.75, 1.0)
                for c in circles] if dx or dy else []

    # Colliders in the vehicle's frame: wheels as they are, boxes cut clear of the rider.
    shapes = {}
    for p in art["parts"]:
        x, y = world(p)
        if p["role"] == "wheel":
            shapes[p["name"]] = ("sphere", (x, y, p["radius"]))
            continue
        bw, bh = p["box"]
        box = (x - bw / 2, y - bh / 2, x + bw / 2, y + bh / 2)
        got = clear_boxes(box, circles + swept(p["name"]), 0.01, keepout=escape)
        if not got:
            if p["name"] == chassis:
                sys.exit(f"make_vehicles: {name}: no room for the chassis collider")
            # A small piece some pose wraps: drawn on its parent, no body of its own.
            shapes[p["name"]] = ("none", None)
            report.append(f"{name:12s} {p['name']:12s} has no room: drawn on its parent")
            continue
        shapes[p["name"]] = ("boxes", got)
        kept = sum((b[2] - b[0]) * (b[3] - b[1]) for b in got) / (bw * bh)
        report.append(f"{name:12s} {p['name']:12s} keeps {kept:5.0%} of its box")

    def body_parent(pname):
        par = parent_of(parts[pname])
        while par and shapes[par][0] == "none":
            par = parent_of(parts[par])
        return par

    def distance(shape, q):
        kind, s = shape
        if kind == "none":
            return math.inf
        if kind == "sphere":
            return max(math.hypot(q[0] - s[0], q[1] - s[1]) - s[2], 0)
        return min(box_distance(b, q) for b in s)

    # Pieces joined to each other never collide; any other two pieces do, so a piece that
    # overlaps one it is not joined to is cut back (the lighter one gives way; wheels never).
    def joined(a, b):
        return body_parent(a) == b or body_parent(b) == a

    def as_circles(shape):
        kind, sh = shape
        if kind == "sphere":
            return [sh]
        comp = [{"type": "BoxCollider", "size": [b[2] - b[0], b[3] - b[1]],
                 "center": [(b[0] + b[2]) / 2, (b[1] + b[3]) / 2]} for b in sh]
        return [c for cc in comp for c in vehicle_rider._circles(cc, (0, 0), 0)]

    bodies = [n for n in shapes if shapes[n][0] != "none"]
    for a in sorted(bodies, key=lambda n: tune["mass"][n]):
        if shapes[a][0] != "boxes":
            continue
        others = [c for b in bodies if b != a and not joined(a, b) and
                  (tune["mass"][b] >= tune["mass"][a] or shapes[b][0] == "sphere")
                  for c in as_circles(shapes[b])]
        kept = [k for box in shapes[a][1] for k in clear_boxes(box, others, 0.01, limit=2)]
        if kept != shapes[a][1]:
            report.append(f"{name:12s} {a:12s} cut back from the pieces it is not joined to")
        shapes[a] = ("boxes", kept) if kept else ("none", None)

    # A grip that misses the art's pieces holds a handhold of the piece nearest to it: the
    # rim of a tub, a steering wheel's far side, a step. Farther than HANDHOLD_REACH from any
    # piece it is a pose fault.
    solid = [n for n, sh in shapes.items() if sh[0] != "sphere"]
    for pose, skin, own, points in poses:
        # Only this pose's body is kept clear of a handhold: one pose's grip may lie where
        # another pose's knee is, and the split-impulse solver eases such a small overlap out.
        mine = [c[:3] for c in own if keeps(c, points)]
        for g in grips:
            q = points[g]
            if min(distance(sh, q) for sh in shapes.values()) <= GRIP_RADIUS - 0.01:
                continue
            owner = min(solid, key=lambda n: box_distance(art_box(parts[n]), q))
            if box_distance(art_box(parts[owner]), q) > HANDHOLD_REACH:
                continue
            authored = tune.get("handholds", {}).get(pose)
            if authored:
                # Placed by hand where the one found below stands in another pose's way (the
                # launch swings the sitting rider's head into the kneeling pose's handhold).
                hold = tuple(authored)
                if any(box_distance(hold, c) < c[2] + CLEAR for c in mine):
                    sys.exit(f"make_vehicles: {name}: the handhold of {pose} meets its rider")
            else:
                # Kept out of the space over the rider where it can be (a rider lying in a tub
                # or kneeling holds on over the body).
                area = (q[0] - 0.13, q[1] - 0.13, q[0] + 0.13, q[1] + 0.13)
                room = (clear_boxes(area, mine, 0.01, limit=6, keepout=escape) or
                        clear_boxes(area, mine, 0.01, limit=6))
                hold = min(room, key=lambda b: box_distance(b, q), default=None)
            if hold and box_distance(hold, q) <= GRIP_RADIUS - 0.02:
                if shapes[owner][0] == "none":  # a piece the rider wraps, held at one spot
                    shapes[owner] = ("boxes", [])
                shapes[owner][1].append(hold)
                report.append(f"{name:12s} {owner:12s} gets a handhold at "
                              f"({q[0]:.2f}, {q[1]:.2f}) for {pose}")
    for pose, skin, _, points in poses:
        for g in grips:
            best = min(distance(s, points[g]) for s in shapes.values())
            if best > GRIP_RADIUS - 0.005:
                MISSES.append(f"{name} {pose} ({skin}): {g.split('/')[-2]} grip is "
                              f"{best:.3f} from the nearest collider")
            if skin == vehicle_rider.SKINS[0]:
                report.append(f"{name:12s} {pose:26s} {g.split('/')[-2]:6s} {best:.3f}")

    # The pieces the grips hold: the nearest collider of each grip in each pose.
    held = set()
    for _, _, _, points in poses:
        for g in grips:
            held.add(min(shapes, key=lambda n: distance(shapes[n], points[g])))
    for n in list(held):  # and what those hang from
        while n and n != chassis:
            held.add(n)
            n = body_parent(n)

    crash = tune["crash"]
    move_body = tune.get("move_body", chassis)

    def node_for(p):
        pn = p["name"]
        x, y = world(p)
        par = parent_of(p)
        px, py = world(parts[par]) if par else (0.0, 0.0)
        mass = tune["mass"][pn]
        comps = [{"type": "SpriteRenderer", "sprite": p["sprite"], "size": p["size"],
                  "pivot": p["pivot"],
                  "sortingOrder": 9 + p["order"] if p["order"] < 0 else 146 + p["order"]}]
        kind, s = shapes[pn]
        if kind == "none":
            return {"name": pn, "layer": VEHICLE_LAYER, "position": [r4(x - px), r4(y - py)],
                    "components": comps, "children": []}
        par = body_parent(pn)
        if kind == "sphere":
            comps.append({"type": "SphereCollider", "radius": s[2], "friction": 1.0})
        else:
            for b in s:
                comps.append({"type": "BoxCollider",
                              "size": [r4(b[2] - b[0]), r4(b[3] - b[1]), 0.3],
                              "center": [r4((b[0] + b[2]) / 2 - x), r4((b[1] + b[3]) / 2 - y)],
                              "friction": 0.5})
        comps.append({"type": "Rigidbody", "mass": mass, "drag": 0.02, "angularDrag": 0.1,
                      "isKinematic": True, "continuousCollision": kind == "sphere"})
        children = []
        if par:
            if p["role"] == "wheel":
                joint = {"type": "HingeJoint", "connectedBody": path(par), "anchor": [0, 0]}
            else:
                jx, jy = p["joint"][0], p["joint"][1] + h
                joint = {"type": "FixedJoint", "connectedBody": path(par),
                         "anchor": [r4(jx - x), r4(jy - y)]}
            if pn not in tune.get("whole", ()):
                # A piece that breaks off pays 25 points per kilogram: heavy ones are welded
                # on for good (`whole`), or one lost cab would outscore the crash itself.
                if mass > LOOSE_MAX:
                    sys.exit(f"make_vehicles: {name}: {pn} weighs {mass} kg and can break "
                             f"off (over {LOOSE_MAX} kg): lighten it or list it as `whole`")
                brk = tune["brk"].get(pn, tune["brk"]["*"])
                if p["role"] == "wheel":
                    floor = (total + RIDER_MASS) * G / max(len(wheels), 1) * tune.get("axle",
                                                                                    AXLE)
                else:
                    # What the rider holds or sits on outlasts the hands' grip (3000 N, 4500 on
                    # vehicle 18) and the rider's launch: the hands let go first.
                    floor = HELD_FLOOR if pn in held or pn == "seat" else LOOSE_FLOOR
                # The launch push shakes every piece as hard as it speeds up the whole vehicle:
                # pieces break off in the crash, never from the launch itself.
                launch = math.hypot(*push_vector(tune)) / total
                force = max(mass * brk, LAUNCH_MARGIN * mass * launch, floor)
                joint["breakForce"] = round(force)
                joint["breakTorque"] = round(force * 0.4)
            comps.append(joint)
        comps.append({"type": "AudioSource", "volume": 0.8})
        comps.append({"type": "RandomAudio", "_AudioClip": crash})
        part = {"_AudioCrash": path(pn)}
        if kind == "sphere":
            is_driven = p in driven
            comps.append(dict({"type": "VehicalWheel",
                               "_Torque": r4(1 / len(driven)) if is_driven else 0}, **part))
        else:
            if pn == chassis or mass >= 30:
                # Heavy pieces carry their weight low: engines, frames and axles sit down there.
                bx0, by0, bx1, by1 = s[0]
                children.append({"name": "centerMass",
                                 "position": [r4((bx0 + bx1) / 2 - x),
                                              r4(by0 + (by1 - by0) * 0.3 - y)]})
                part["_centerMass"] = f"{path(pn)}/centerMass"
            comps.append(dict({"type": "VehiclePart"}, **part))
        return {"name": pn, "layer": VEHICLE_LAYER, "position": [r4(x - px), r4(y - py)],
                "components": comps, "children": children}

    nodes = {p["name"]: node_for(p) for p in art["parts"]}
    for p in art["parts"]:  # hang every part below its parent, in the art's order
        par = parent_of(p)
        if par:
            nodes[par]["children"].append(nodes[p["name"]])

    ref = driven[0]["radius"] if driven else art.get("wheelRadius", 0.3) or 0.3
    lo, hi = tune["pitch"]
    vehicle = {
        "type": "Vehicle", "ID": entry["ID"],
        "_pushBody": chassis, "_PushBodyForce": push_vector(tune),
        "_MoveBody": path(move_body), "_MoveForce": [tune["move"], 0], "_Frame": 10,
        "_Speed": r4(wheel_speed(tune["top"], ref)), "_MaxTorque": tune["torque"],
        "_CrashParticleName": "Crash", "_engineAudio": "engine",
        "_engineAudioSound": 0, "_isUseMoveBodyEngine": not driven,
        "_IsUseHolderFoot": holder_foot, "_isUseMoveForce": tune.get("move_force", False),
    }
    engine = {"name": "engine", "layer": VEHICLE_LAYER, "position": [0, h], "components": [
        {"type": "AudioSource", "clip": tune["sound"], "loop": True, "playOnAwake": True,
         "volume": 0.5, "pitch": lo},
        {"type": "EngineAudio", "_Pitch": lo, "_MaxPitch": hi, "_AudioSource": "engine",
         "_pitch": lo}]}
    tree = {
        "_comment": f"Vehicle {entry['ID']} \"{name}\". Written by tools/make_vehicles.py from "
                    "settings/vehicle_art.json and tools/vehicle_tuning.py; do not edit by hand.",
        "name": name, "layer": VEHICLE_LAYER, "position": [0, 0],
        "components": [vehicle], "children": [nodes[chassis], engine]}
    return tree, report


def outputs():
    files, report = {}, []
    for entry in SHOP:
        if entry["ID"] == 0:
            continue
        tree, rep = build(entry)
        files[f"Vehicles/{entry['NameVehicle']}.json"] = json.dumps(
            tree, indent=1, ensure_ascii=False) + "\n"
        report += rep
    return files, report


def main():
    check = "--check" in sys.argv[1:]
    files, report = outputs()
    if MISSES:
        sys.exit("make_vehicles: grips that find no vehicle collider:\n" + "\n".join(MISSES))
    stale = []
    for rel, text in files.items():
        p = ASSETS / rel
        if p.exists() and p.read_text(encoding="utf-8") == text:
            continue
        stale.append(rel)
        if not check:
            p.parent.mkdir(parents=True, exist_ok=True)
            p.write_text(text, encoding="utf-8")
    known = {Path(r).name for r in files}
    for old in sorted((ASSETS / "Vehicles").glob("*.json")):
        if old.name not in known:
            stale.append(f"Vehicles/{old.name}")
            if not check:
                old.unlink()
    if "--report" in sys.argv[1:]:
        print("\n".join(report))
    if check and stale:
        sys.exit("make_vehicles: out of date: " + ", ".join(stale))
    if not check:
        print(f"make_vehicles: {len(files)} files, {len(stale)} changed")


if __name__ == "__main__":
    main()
