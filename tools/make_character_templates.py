#!/usr/bin/env python3
"""Writes the character templates, their pose file and the two blood effects.

    python3 tools/make_character_templates.py           # write the files
    python3 tools/make_character_templates.py --check   # fail if a written file would change

Reads assets/settings/rig.json (parts, sprites, colliders, limits, springs, grip and arrow
points: tools/make_characters.py writes it), assets/Data/StickShop.json (skins),
assets/Data/Pose.json (every pose name of every set), assets/settings/vehicle_art.json (seat,
handle and foot points of each vehicle) and assets/settings/theme.json (effect colours).
Writes, deterministically:

  assets/Characters/<NameDoll>.json   one template per skin ("Characters/<NameDoll>")
  assets/Characters/Poses.json        every pose as an animator state ("Characters/Poses")
  assets/Effects/Blood.json           the "Blood" impact effect, for the ParticlesManager
  assets/Effects/TearBlood.json       the jet on a torn joint (StickMan._TearBloodPrefabs)

Conventions (docs/characters.md has the whole picture):
- The character's root stands at the origin, feet on y = 0, facing +x. Every part's node
  origin is its hinge on its parent, so the template itself is the rest pose (all angles 0)
  and every hinge angle is measured from it.
- A vehicle template stands with its wheels on y = 0 and its chassis centre at
  (0, chassisHeight) in the same frame as the character's root: riding poses put the pelvis
  (spine1's origin) on the seat point, the hand grips on the handle and the foot grips on the
  foot points of vehicle_art.json.
- The launch arrow points 35 degrees above +x in every pose; its tip sits just behind spine2,
  so the launch always pushes the middle of the back.
"""
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"


def load(rel):
    with open(ASSETS / rel, encoding="utf-8") as f:
        return json.load(f)


RIG = load("settings/rig.json")
SHOP = load("Data/StickShop.json")
POSE_SETS = load("Data/Pose.json")
VEHICLE_ART = load("settings/vehicle_art.json")
THEME = load("settings/theme.json")
PHYSICS = load("settings/physics.json")

PARTS = json.loads(json.dumps(RIG["parts"]))  # a copy: the torso colliders change below
PART_NAMES = RIG["partOrder"]

# The launch pushes every part within 0.1 of the arrow's tip with an equal share of the
# impulse. On one torso part alone, the rest of the body is dragged along through its hinges:
# 20-28 kN in the launch step at a full gauge, more than most crashes. Shared by the three
# torso parts it is under 10 kN. So the torso boxes share one back line and reach 0.05 past
# their hinges, which lets one point behind spine2 touch all three (and no limb), bent or not.
TORSO_BACK = -0.145
TORSO_FRONT = 0.13
TORSO_SPAN = {"spine1": (-0.085, PARTS["spine2"]["position"][1] + 0.05),
              "spine2": (0.01, 0.17),
              "spine3": (-0.05, 0.21)}
for _part, (_lo, _hi) in TORSO_SPAN.items():
    PARTS[_part]["collider"] = {
        "type": "box", "size": [round(TORSO_FRONT - TORSO_BACK, 4), round(_hi - _lo, 4)],
        "center": [round((TORSO_FRONT + TORSO_BACK) / 2, 4), round((_hi + _lo) / 2, 4)]}
HINGED = [p for p in PART_NAMES if PARTS[p]["parent"]]
CHARACTER_LAYER = int(next(k for k, v in PHYSICS["layers"].items() if v == "Character"))
DEFAULT_LAYER = int(next(k for k, v in PHYSICS["layers"].items() if v == "Default"))

# ---------------------------------------------------------------- authored values
# Tuned with tests/ragdoll/CharacterTuningTest.cpp, which prints its tallies: 20 seeded runs at
# a full gauge into a wall or off a 25-unit drop break bones in all 20 and tear limbs in 9;
# 20 at a fifth of the gauge onto flat ground break and tear nothing.
# The crash must pay more than the acrobatics (docs/balance.md, tools/balance.py): hits count
# from a gentler contact and score twice the rig's multipliers, flips and air time are worth
# half what they first were.
DAMAGE_POINTS = 2  # every part's DmgMultiplier is the rig's times this
# Blood follows the multiplied damage and the multiplier: this keeps it as it was at 1.
BLOOD = round(2 / (DAMAGE_POINTS * 3), 3)
MIN_DMG = 6  # damage below this raises nothing: contact speeds from 4 units/s count
BREAK_DMG = 26  # damage above this breaks a bone: contact speeds above about 17.5 units/s
# Hinge break force (N) and torque (N*m). Measured hinge forces: the launch step at a full
# gauge 7-17 kN over every pose (the impulse shared by the three torso parts), at a fifth of
# it under 7.5 kN; landings from a full-gauge flight mostly under 16 kN; a fall off a 25-unit
# drop 18-46 kN. Below about 18 kN the launch itself starts tearing heads off.
BREAK_FORCE = 20000
HIT_TWEEN_TIME = 0.35  # seconds of the red hit flash
BREAK_TWEEN_TIME = 1.2  # seconds the bone overlay takes to fade out
AIR_SCORE = 8  # points of the first half second in the air; each further one is worth more
FLIP_SCORE = 50  # points of the first flip; the n-th flip of a run is worth n times this
FLASH = THEME["effects"]["damageFlash"]
BODY_DEPTH = 0.3  # extrusion depth of box colliders (z is draw depth only)
ANGULAR_DRAG = 0.3  # per second: takes the endless spin out of a body rolling to rest
DRAG = 0.02

SFX_HIT = [f"audio/sfx/body_hit_light_{i}" for i in (1, 2, 3)] + [
    f"audio/sfx/body_hit_heavy_{i}" for i in (1, 2, 3)]
SFX_BONE = [f"audio/sfx/bone_crack_{i}" for i in (1, 2, 3)]
VOICES = {
    "male": ([f"audio/voice/ouch_male_{i}" for i in range(1, 6)], "audio/voice/scream_male_1"),
    "high": ([f"audio/voice/ouch_high_{i}" for i in range(1, 4)], "audio/voice/scream_high_1"),
}
# Skins with a higher voice; the rest shout in the male one. Alternate screams for variety.
HIGH_VOICE = {"Clown", "Alien", "Skeleton"}
SECOND_SCREAM = {"Ninja", "Pirate", "Knight", "Firefighter", "Samurai", "Alien"}

# ---------------------------------------------------------------- small geometry


def rot(v, deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return (v[0] * c - v[1] * s, v[0] * s + v[1] * c)


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def length(v):
    return math.hypot(v[0], v[1])


def r4(v):
    v = round(v, 4)
    return 0.0 if v == 0 else v


def vec(v):
    return [r4(v[0]), r4(v[1])]


def clamp(v, lo, hi):
    return max(lo, min(hi, v))


def limits(part):
    h = PARTS[part]["hinge"]
    return h["lower"], h["upper"]


def local_pos(part):
    return tuple(PARTS[part]["position"])


def chain(part):
    """Path of a part from the character root ("spine1/spine2/spine3/head")."""
    names = [part]
    while PARTS[names[-1]]["parent"]:
        names.append(PARTS[names[-1]]["parent"])
    return "/".join(reversed(names))


ARM_U = -PARTS["armLL"]["position"][1]  # shoulder to elbow
ARM_L = -RIG["points"]["_Holder"][0]["position"][1]  # elbow to the hand grip
LEG_U = -PARTS["legLL"]["position"][1]
LEG_L = -PARTS["footL"]["position"][1]
FOOT_GRIP = tuple(RIG["points"]["_HolderFoot"][0]["position"])  # in the foot's frame
ARROW = RIG["arrow"]
ARROW_DIR = (math.cos(math.radians(ARROW["rotation"])), math.sin(math.radians(ARROW["rotation"])))


# ---------------------------------------------------------------- poses


class Pose:
    """Local hinge angles (degrees, 0 = the template's rest) and the pelvis placement."""

    def __init__(self, pelvis=(0.0, local_pos("spine1")[1]), tilt=0.0):
        self.pelvis = pelvis
        self.tilt = tilt  # spine1's angle
        self.a = {p: 0.0 for p in HINGED}
        self.free = False  # standing on its own: lowered onto y = 0 before it is written
        self.targets = []  # (what, wanted point) for the fit report

    def world(self):
        """World (x, y, angle) of every part's origin."""
        out = {}

        def get(p):
            if p not in out:
                parent = PARTS[p]["parent"]
                if parent is None:
                    out[p] = (self.pelvis[0], self.pelvis[1], self.tilt)
                else:
                    px, py, pa = get(parent)
                    lx, ly = rot(local_pos(p), pa)
                    out[p] = (px + lx, py + ly, pa + self.a[p])
            return out[p]

        for p in PART_NAMES:
            get(p)
        return out

    def angle(self, part):
        return self.world()[part][2]

    def point(self, part, local):
        x, y, a = self.world()[part]
        return add((x, y), rot(local, a))

    def set_world(self, part, world_angle):
        """Turns `part` so its world angle is `world_angle`, clamped to its limits."""
        parent = PARTS[part]["parent"]
        lo, hi = limits(part)
        self.a[part] = clamp(world_angle - self.angle(parent), lo, hi)

    def torso(self, lean, tilt_share=0.45, mid_share=0.3, tilt=None):
        """Bends the back by `lean` degrees in all (negative leans forward) and levels the head.
        The pelvis takes `tilt_share` of it, or exactly `tilt` degrees when given."""
        self.tilt = lean * tilt_share if tilt is None else tilt
        rest = lean - self.tilt
        lo2, hi2 = limits("spine2")
        lo3, hi3 = limits("spine3")
        share2 = mid_share / (1 - tilt_share) if tilt is None else 0.55
        self.a["spine2"] = clamp(rest * share2, lo2, hi2)
        self.a["spine3"] = clamp(rest - self.a["spine2"], lo3, hi3)
        self.look(0)

    def miss(self):
        return sum(length(sub(got, want)) for _, got, want in self.targets)

    def look(self, gaze):
        """Head turned to `gaze` degrees in the world (0 = level, positive = up)."""
        self.set_world("head", gaze)

    def arm(self, side, upper, lower):
        """Arm by world angles of the upper arm and the forearm (0 = hanging, 90 = forward)."""
        self.set_world(f"arm{side}U", upper)
        self.set_world(f"arm{side}L", lower)

    def leg(self, side, upper, lower, foot=0.0):
        self.set_world(f"leg{side}U", upper)
        self.set_world(f"leg{side}L", lower)
        self.set_world(f"foot{side}", foot)

    def reach_arm(self, side, target, what="hand"):
        u, l = f"arm{side}U", f"arm{side}L"
        base = self.point(u, (0, 0))
        wu, wl = two_link(base, target, ARM_U, ARM_L, bend=+1)
        self.set_world(u, wu)
        self.set_world(l, wl)
        self.targets.append((f"{what} {side}", self.grip_hand(side), target))

    def reach_leg(self, side, target, foot=0.0, what="foot"):
        """Puts the foot's grip point on `target`, the sole at `foot` degrees where it can."""
        u, l, f = f"leg{side}U", f"leg{side}L", f"foot{side}"
        for _ in range(6):
            # Where the ankle must be for the sole to meet the target at the foot's angle.
            wf = self.angle(f) if _ else foot
            ankle = sub(target, rot(FOOT_GRIP, wf))
            base = self.point(u, (0, 0))
            wu, wl = two_link(base, ankle, LEG_U, LEG_L, bend=-1)
            self.set_world(u, wu)
            self.set_world(l, wl)
            self.set_world(f, foot)
        self.targets.append((f"{what} {side}", self.grip_foot(side), target))

    def grip_hand(self, side):
        return self.point(f"arm{side}L", (0, -ARM_L))

    def grip_foot(self, side):
        return self.point(f"foot{side}", FOOT_GRIP)

    def shoulder(self):
        return self.point("armRU", (0, 0))


def two_link(base, target, l1, l2, bend):
    """World angles (0 = pointing down) of two segments from `base` reaching `target`; `bend`
    +1 turns the second segment counter-clockwise from the first (elbows), -1 clockwise (knees).
    An unreachable target is reached for in a straight line."""
    d = sub(target, base)
    dist = clamp(length(d), abs(l1 - l2) + 1e-4, l1 + l2 - 1e-4)
    phi = math.degrees(math.atan2(d[1], d[0]))
    cos_b = (l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist)
    beta = math.degrees(math.acos(clamp(cos_b, -1, 1)))
    cos_k = (l1 * l1 + l2 * l2 - dist * dist) / (2 * l1 * l2)
    knee = 180 - math.degrees(math.acos(clamp(cos_k, -1, 1)))
    first = phi - bend * beta  # direction angle of the first segment (from +x)
    second = first + bend * knee
    # A part's world angle 0 hangs down: direction angle = world angle - 90.
    return first + 90, second + 90


def best_lean(pose, targets, lo, hi, reach=0.9, **torso):
    """Forward lean (degrees) at which the shoulders are `reach` of an arm's length from the
    hand targets."""
    best, best_err = lo, 1e9
    steps = int(round((hi - lo) * 2))
    for i in range(steps + 1):
        lean = lo + i * 0.5
        pose.torso(lean, **torso)
        sh = pose.shoulder()
        err = sum(abs(length(sub(t, sh)) - reach * (ARM_U + ARM_L)) for t in targets)
        if err < best_err - 1e-9:
            best, best_err = lean, err
    pose.torso(best, **torso)
    return best


# ---------------------------------------------------------------- collider geometry


def collider_points(part, pose_world):
    """Outline points of a part's collider in the world (for ground contact and the arrow)."""
    c = PARTS[part]["collider"]
    x, y, a = pose_world[part]
    pts = []
    if c["type"] == "circle":
        for i in range(24):
            t = math.radians(i * 15)
            pts.append((c["center"][0] + c["radius"] * math.cos(t),
                        c["center"][1] + c["radius"] * math.sin(t)))
    elif c["type"] == "box":
        hx, hy = c["size"][0] / 2, c["size"][1] / 2
        cx, cy = c["center"]
        pts = [(cx - hx, cy - hy), (cx + hx, cy - hy), (cx + hx, cy + hy), (cx - hx, cy + hy)]
    else:
        half = c["height"] / 2 - c["radius"]
        cx, cy = c["center"]
        for end, sgn in ((cy - half, -1), (cy + half, 1)):
            for i in range(13):
                t = math.radians(i * 15)
                pts.append((cx + c["radius"] * math.cos(t), end + sgn * c["radius"] * math.sin(t)))
    return [add((x, y), rot(p, a)) for p in pts]


def distance_to_collider(part, pose_world, p):
    c = PARTS[part]["collider"]
    x, y, a = pose_world[part]
    q = rot(sub(p, (x, y)), -a)
    dx, dy = q[0] - c["center"][0], q[1] - c["center"][1]
    if c["type"] == "circle":
        return math.hypot(dx, dy) - c["radius"]
    if c["type"] == "box":
        hx, hy = c["size"][0] / 2, c["size"][1] / 2
        ox, oy = max(abs(dx) - hx, 0), max(abs(dy) - hy, 0)
        return math.hypot(ox, oy) if (ox or oy) else -min(hx - abs(dx), hy - abs(dy))
    half = c["height"] / 2 - c["radius"]
    return math.hypot(dx, max(abs(dy) - half, 0)) - c["radius"]


def lowest_point(pose):
    w = pose.world()
    return min(pt[1] for p in PART_NAMES for pt in collider_points(p, w))


TORSO = ("spine1", "spine2", "spine3")
ARROW_REACH = 0.1  # the launch finds the colliders within this of the tip
ARROW_MARGIN = 0.006  # keep clear of that edge either way
ARROW_DEPTH, ARROW_HEIGHT = -0.11, 0.06  # preferred tip in spine2's frame: just inside its back


def arrow_points(pose):
    """Tip behind spine2 touching all three torso parts and no limb (or as many torso parts
    as the pose allows), as close in to the back as the limbs let it: the nearer the torso's
    centres of mass, the less the launch twists the parts against their hinges (measured in
    the launch step at a full gauge: 9-16 kN here, 18-40 kN a few centimetres further back
    where it reaches only two parts). Tail one arrow length back along the launch direction."""
    w = pose.world()
    best = None
    for i in range(33):
        for j in range(36):
            local = (-0.32 + i * 0.01, -0.1 + j * 0.01)
            tip = pose.point("spine2", local)
            d = {p: distance_to_collider(p, w, tip) for p in PART_NAMES}
            torso = [p for p in TORSO if d[p] <= ARROW_REACH - ARROW_MARGIN]
            clear = all(d[p] > ARROW_REACH + ARROW_MARGIN for p in PART_NAMES if p not in torso)
            if "spine2" not in torso or not clear:
                continue
            key = (-len(torso), round(abs(local[0] - ARROW_DEPTH), 3), abs(local[1] - ARROW_HEIGHT))
            if best is None or key < best[0]:
                best = (key, tip, torso)
    if best is None:
        sys.exit("make_character_templates: no arrow tip touches spine2 alone in a pose")
    tip = best[1]
    tail = sub(tip, (ARROW_DIR[0] * ARROW["length"], ARROW_DIR[1] * ARROW["length"]))
    return tail, tip, best[2]


# ---------------------------------------------------------------- the set "None"
# Standing poses, lowered so the lowest collider touches y = 0.


def stand():
    """The shop's relaxed stance, the far arm forward too so the launch reaches the back."""
    p = Pose()
    p.free = True
    for part, angle in RIG["shopPose"].items():
        p.a[part] = float(angle)
    p.a["armLU"] = 14.0
    p.a["armLL"] = 46.0
    return p


def dive():
    p = Pose()
    p.free = True
    p.torso(-50)
    p.look(15)
    p.arm("R", 125, 130)
    p.arm("L", 115, 125)
    p.leg("R", 12, -18, 0)
    p.leg("L", -6, -30, 0)
    return p


def tuck():
    p = Pose()
    p.free = True
    p.torso(-62, tilt_share=0.35, mid_share=0.35)
    p.look(-5)
    p.leg("R", 92, -55, -22)
    p.leg("L", 84, -62, -28)
    p.arm("R", 20, 105)
    p.arm("L", 35, 115)
    return p


def starfish():
    p = Pose()
    p.free = True
    p.torso(4)
    p.look(12)
    p.arm("R", 150, 165)
    p.arm("L", -70, -55)
    p.leg("R", 26, 24, 0)
    p.leg("L", -26, -28, 0)
    return p


def plank():
    """Push-up plank: straight from heels to head, hands under the shoulders."""
    best = None
    for i in range(61):
        lean = -62 - i * 0.5
        p = Pose()
        p.free = True
        p.tilt = lean
        p.set_world("head", lean + 15)  # in line with the back, eyes a little ahead
        p.leg("R", lean + 4, lean + 4, -92)  # toes on the ground
        p.leg("L", lean - 2, lean - 2, -96)
        p.arm("R", 4, 4)
        p.arm("L", -4, -4)
        w = p.world()
        hands = min(pt[1] for part in ("armRL", "armLL") for pt in collider_points(part, w))
        toes = min(pt[1] for part in ("footR", "footL") for pt in collider_points(part, w))
        err = abs(hands - toes)
        if best is None or err < best[0] - 1e-9:
            best = (err, p)
    return best[1]


# ---------------------------------------------------------------- riding poses

VEHICLES = {v["NameVehicle"]: v for v in VEHICLE_ART["vehicles"]}


def at(vehicle, name, dx=0.0, dy=0.0):
    """A rider point of a vehicle in the character's frame (the vehicle stands on y = 0)."""
    v = VEHICLES[vehicle]
    rx, ry = v["rider"][name]
    return (rx + dx, v["chassisHeight"] + ry + dy)


def far_hand(t):
    return add(t, (-0.03, 0.015))


def far_foot(t):
    return add(t, (-0.045, 0.0))


def fitted(build, tilts=range(-30, 41, 5)):
    """The best of a pose built at several pelvis tilts: least total grip miss, then the
    smallest tilt."""
    best = None
    for tilt in tilts:
        p = build(tilt)
        score = p.miss() + 0.0004 * abs(tilt)
        if best is None or score < best[0] - 1e-9:
            best = (score, p)
    return best[1]


def seated(vehicle, lean=None, lean_range=(-55, 12), reach=0.86, pelvis=(0, 0), gaze=0,
           hands=("handle", "handle"), hand_off=((0, 0), (0, 0)), feet=("foot", "foot"),
           foot_off=((0, 0), (0, 0)), foot_angle=(0, 0), tilts=range(-30, 41, 5)):
    """Sitting on the seat: hands on their points, feet on theirs; the lean fits the reach and
    the pelvis tilts as far as the hips need."""

    def build(tilt):
        p = Pose(add(at(vehicle, "seat"), pelvis))
        hand_pts = [None if h is None else add(at(vehicle, h), hand_off[i])
                    for i, h in enumerate(hands)]
        if lean is None and any(hand_pts):
            best_lean(p, [h for h in hand_pts if h], *lean_range, reach=reach, tilt=tilt)
        else:
            p.torso(lean or 0, tilt=tilt)
        p.look(gaze)
        for side, h in zip("RL", hand_pts):
            if h:
                p.reach_arm(side, h if side == "R" else far_hand(h))
        for i, (side, f) in enumerate(zip("RL", feet)):
            if f:
                t = add(at(vehicle, f), foot_off[i])
                p.reach_leg(side, t if side == "R" else far_foot(t), foot_angle[i])
        return p

    return fitted(build, tilts)


def standing(vehicle, feet, height=0.84, back=-0.06, lean=None, lean_range=(-70, 10), reach=0.9,
             hands=("handle", "handle"), hand_off=((0, 0), (0, 0)), gaze=0, foot_angle=(0, 0),
             tilts=range(-55, 11, 5)):
    """Standing on `feet` (points, near foot first) with the pelvis `height` above them."""
    fr, fl = feet
    mid = ((fr[0] + fl[0]) / 2, (fr[1] + fl[1]) / 2)

    def build(tilt):
        p = Pose((mid[0] + back, mid[1] + height))
        hand_pts = [None if h is None else add(at(vehicle, h), hand_off[i])
                    for i, h in enumerate(hands)]
        if lean is None and any(hand_pts):
            best_lean(p, [h for h in hand_pts if h], *lean_range, reach=reach, tilt=tilt)
        else:
            p.torso(lean or 0, tilt=max(tilt, lean or 0) if lean is not None else tilt)
        p.look(gaze)
        for side, h in zip("RL", hand_pts):
            if h:
                p.reach_arm(side, h if side == "R" else far_hand(h))
        p.reach_leg("R", fr, foot_angle[0])
        p.reach_leg("L", fl, foot_angle[1])
        return p

    return fitted(build, tilts)


def superman(vehicle, rise=0.3):
    """Holding the handlebar with the body stretched out flat behind it, feet off."""
    h = at(vehicle, "handle")
    p = Pose((h[0] - 0.43 - 0.45, h[1] + rise))
    lean = best_lean(p, [h], -89, -50, reach=0.93, tilt_share=0.8, mid_share=0.1)
    p.look(lean + 80)
    p.reach_arm("R", h)
    p.reach_arm("L", far_hand(h))
    tilt = p.tilt
    p.leg("R", tilt + 6, tilt + 2, tilt + 60)
    p.leg("L", tilt - 8, tilt - 14, tilt + 50)
    return p


def ride_pose(vehicle, kind):
    """The pose of one riding style on one vehicle."""
    V = vehicle
    if kind == "sit":
        return seated(V)
    if kind == "sit_low":  # tucked down over the controls
        return seated(V, lean_range=(-75, -20), reach=0.72, gaze=10)
    if kind == "sit_feet_up":
        p = seated(V, feet=(None, None))
        p.leg("R", 95, 88, 60)
        p.leg("L", 88, 80, 55)
        return p
    if kind == "sit_wave":
        # One hand on the wheel, the other up on the top of its rim, ready to wave.
        return seated(V, hands=("handle", "handle"), hand_off=((0, 0), (-0.04, 0.1)))
    if kind == "sit_hands_up":
        # Sitting tall, arms stretched up and out to the top of the lap bar: every rider holds on.
        return seated(V, lean_range=(0, 20), reach=0.99, gaze=15, hands=("handle", "handle"),
                      hand_off=((0.0, 0.0), (-0.04, 0.0)))
    if kind == "stand_pegs":  # standing up on the foot points
        f = at(V, "foot")
        back, height = STAND_BACK.get(V, (-0.02, 0.78))
        return standing(V, (f, far_foot(f)), height=height, back=back, reach=0.97)
    if kind == "stand_crouch":
        f = at(V, "foot")
        return standing(V, (f, far_foot(f)), height=0.55, back=-0.12, reach=0.8)
    raise ValueError(kind)


def cart_push():
    h = at("Cart", "push")
    feet = ((h[0] - 0.35, 0.0), (h[0] - 0.8, 0.0))
    p = standing("Cart", feet, height=0.8, back=0.05, hands=("push", "push"),
                 lean_range=(-60, -10), reach=0.92, foot_angle=(0, 20))
    return p


def skate_stand():
    f, r = at("Skateboard", "foot"), at("Skateboard", "footRear")
    # Up on the board but bent over to hold its nose: a rider must hold on to ride.
    return standing("Skateboard", (f, r), height=0.5, back=0.02, lean_range=(-89, -20),
                    reach=0.95, hands=("handle", "handle"),
                    hand_off=((0.02, 0.02), (-0.04, 0.02)))


def skate_crouch():
    f, r = at("Skateboard", "foot"), at("Skateboard", "footRear")
    return standing("Skateboard", (f, r), height=0.4, back=-0.05, lean_range=(-80, -10),
                    reach=0.85, hands=("handle", "handle"),
                    hand_off=((-0.06, 0.02), (-0.06, 0.02)))


def skate_sit():
    return seated("Skateboard", hands=("handle", "handle"), hand_off=((0, 0.02), (-0.05, 0.02)),
                  foot_off=((0.12, 0.0), (0.1, 0.0)), lean_range=(-70, 0), reach=0.85)


def skate_luge():
    """Lying on the back, feet first, hands gripping the deck's edges by the knees."""
    s = at("Skateboard", "seat")
    p = Pose(add(s, (0.0, 0.0)))
    p.torso(78, tilt_share=0.9, mid_share=0.05)
    p.look(40)  # chin up off the deck, eyes on the feet
    edge = at("Skateboard", "seat", 0.16, -0.1)
    p.reach_arm("R", edge)
    p.reach_arm("L", far_hand(edge))
    p.leg("R", 88, 88, 150)  # legs out along the board, toes up
    p.leg("L", 84, 82, 145)
    return p


def sled_belly():
    """Lying face down on the sled, hands on the front rail, legs trailing."""
    s = at("Sled", "seat", 0.1, 0.0)
    h = at("Sled", "handle")
    p = Pose(s)
    lean = best_lean(p, [h], -89, -70, reach=0.8, tilt_share=0.9, mid_share=0.05)
    p.look(lean + 90 + 25)
    p.reach_arm("R", h)
    p.reach_arm("L", far_hand(h))
    tilt = p.tilt
    p.leg("R", tilt + 2, tilt - 5, tilt + 40)
    p.leg("L", tilt - 4, tilt - 12, tilt + 35)
    return p


def kneel(vehicle, knee_at, knee_off=(0, 0), hands=("handle", "handle"), reach=0.88, thigh=8):
    """Kneeling: knees on `knee_at`, shins back along the floor, thighs `thigh` degrees forward
    of upright (more sits back toward the heels), leaning over to hold on."""
    k = at(vehicle, knee_at, *knee_off)
    knee = add(k, (0, 0.07))  # the knee's centre, a shin's radius above the floor
    up = rot((0, LEG_U), thigh)
    p = Pose(add(knee, (up[0], up[1] + 0.04)))
    hand_pts = [None if h is None else at(vehicle, h) for h in hands]
    if any(hand_pts):
        best_lean(p, [h for h in hand_pts if h], -90, 10, reach=reach)
    else:
        p.torso(-12)
        p.arm("R", 35, 95)  # hands resting on the thighs
        p.arm("L", 25, 85)
    for side, h in zip("RL", hand_pts):
        if h:
            p.reach_arm(side, h if side == "R" else far_hand(h))
    for side, dx in (("R", 0.0), ("L", -0.04)):
        hip = p.point(f"leg{side}U", (0, 0))
        d = sub(add(knee, (dx, 0)), hip)
        p.set_world(f"leg{side}U", math.degrees(math.atan2(d[1], d[0])) + 90)
        p.set_world(f"leg{side}L", -88)  # the shin flat behind the knee
        p.set_world(f"foot{side}", -98)
    p.targets.append(("knee R", p.point("legRL", (0, 0)), knee))
    return p


def scooter_one_foot():
    f = at("Scooter", "foot")
    p = standing("Scooter", (f, far_foot(f)), height=0.82, back=-0.05, reach=0.9)
    p.leg("L", -40, -70, -20)
    p.targets = [t for t in p.targets if t[0] != "foot L"]
    return p


def wheelchair_kneel():
    return kneel("Wheelchair", "seat", knee_off=(0.16, 0.0), hands=(None, None), thigh=50)


def sled_kneel():
    return kneel("Sled", "seat", knee_off=(0.42, 0.0), hands=("handle", "handle"), reach=0.95,
                 thigh=55)


def bath_lie():
    """Lying back in the tub, arms along the rim, feet up on the front edge."""
    s = at("Bathtub", "seat", 0.05, 0.0)
    p = Pose(s)
    p.torso(52, tilt_share=0.75, mid_share=0.15)
    p.look(35)
    rim = at("Bathtub", "handle", -0.45, 0.0)
    p.reach_arm("R", rim)
    p.reach_arm("L", far_hand(rim))
    f = at("Bathtub", "foot", 0.05, 0.05)
    p.reach_leg("R", f, 40)
    p.reach_leg("L", far_foot(f), 35)
    return p


def bath_stand():
    s = at("Bathtub", "seat")
    feet = ((s[0] + 0.12, s[1] - 0.08), (s[0] - 0.08, s[1] - 0.08))
    return standing("Bathtub", feet, height=0.84, back=0.0, reach=0.9, lean_range=(-75, 0))


def slouch(vehicle):
    """Slid forward on the seat and leaning back, hands loose in the lap."""
    p = seated(vehicle, pelvis=(0.1, -0.02), lean=14, hands=(None, None), gaze=0)
    p.arm("R", 40, 95)
    p.arm("L", 30, 85)
    return p


def lean_back(vehicle):
    return seated(vehicle, lean_range=(0, 25), reach=0.99, gaze=8)


def vespa_relax():
    p = seated("Vespa", hands=("handle", None), lean_range=(-12, 20), reach=0.97, gaze=5)
    p.arm("L", -15, 10)
    return p


def forklift_on_forks():
    forks = VEHICLES["Forklift"]["parts"]
    fk = next(x for x in forks if x["name"] == "forks")
    ch = VEHICLES["Forklift"]["chassisHeight"]
    floor = ch + fk["position"][1] - fk["box"][1] / 2 + 0.08
    mast = next(x for x in forks if x["name"] == "mast")
    mast_front = mast["position"][0] + mast["box"][0] / 2
    f = (mast_front + 0.3, floor)
    p = Pose((f[0] - 0.03, f[1] + 0.86))
    p.torso(4)
    p.look(5)
    grip = (mast_front - 0.02, ch + mast["position"][1] - 0.2)
    p.reach_arm("R", grip)
    p.reach_arm("L", far_hand(grip))
    p.reach_leg("R", (f[0] + 0.08, f[1]), 0)
    p.reach_leg("L", (f[0] - 0.08, f[1]), 0)
    return p


def truck_part_top(name):
    v = VEHICLES["Truck"]
    part = next(x for x in v["parts"] if x["name"] == name)
    return part["position"][0], v["chassisHeight"] + part["position"][1] + part["box"][1] / 2


def truck_roof():
    x, top = truck_part_top("cab")
    feet = ((x + 0.15, top), (x - 0.2, top))
    # Crouched on the roof, holding its front edge (the roof rack's bar).
    return standing("Truck", feet, height=0.42, back=-0.05, lean_range=(-89, -10), reach=0.95,
                    hands=("handle", "handle"), hand_off=((0.2, 0.48), (0.16, 0.48)))


def truck_bed():
    """Sitting on the bed, legs stretched out, hands on the knees."""
    x, top = truck_part_top("bed")
    p = Pose((x, top + 0.09))
    p.torso(-18)
    p.look(5)
    p.leg("R", 84, 88, 150)  # legs stretched out along the bed, toes up
    p.leg("L", 80, 84, 140)
    p.arm("R", 55, 80)
    p.arm("L", 45, 70)
    return p


def coaster_brace():
    return seated("Coaster", lean_range=(-60, -25), reach=0.7, gaze=20)


def mower_stand():
    f = at("Mower", "foot")
    return standing("Mower", (f, far_foot(f)), height=0.84, back=-0.1)


def tractor_stand():
    f = at("Tractor", "foot")
    return standing("Tractor", (f, far_foot(f)), height=0.7, back=-0.15, lean_range=(-90, 10),
                    reach=0.97)


def forklift_stand():
    f = at("Forklift", "foot")
    return standing("Forklift", (f, far_foot(f)), height=0.62, back=-0.2, lean_range=(-90, 10))


def bicycle_stand():
    f = at("Bicycle", "foot")
    return standing("Bicycle", (f, far_foot(f)), height=0.74, back=-0.05, reach=0.9)


def cart_stand_in():
    f = at("Cart", "foot")
    return standing("Cart", (f, add(f, (-0.3, 0.0))), height=0.84, back=0.0, reach=0.92,
                    lean_range=(-80, 0))


def scooter_stand(crouch=False):
    f, r = at("Scooter", "foot"), at("Scooter", "footRear")
    if crouch:
        return standing("Scooter", (f, r), height=0.58, back=-0.05, reach=0.82)
    return standing("Scooter", (f, r), height=0.84, back=-0.02, reach=0.92)


RIM = ((0.3, 0.05), (0.3, 0.05))
# Pelvis behind the feet and its height when standing on the pegs, where the default would put
# the upper arms over the back (the launch arrow must reach the back alone).
STAND_BACK = {"Vespa": (-0.1, 0.78), "Moto 2": (-0.2, 0.7)}
SEAT_EDGE = ((0.28, -0.02), (0.28, -0.02))

POSE_BUILDERS = {
    "1_Stand_NoVehicleNeck": stand,
    "2_Dive_NoVehicle": dive,
    "3_Tuck_NoVehicle": tuck,
    "4_Starfish_NoVehicle": starfish,
    "5_Plank_NoVehicle": plank,
    "1_SitIn_Cart": lambda: seated("Cart", foot_off=((0.0, 0.0), (-0.05, 0.0))),
    "2_StandIn_Cart": cart_stand_in,
    "3_Push_Cart": cart_push,
    "1_Stand_Skateboard": skate_stand,
    "2_Crouch_Skateboard": skate_crouch,
    "3_Sit_Skateboard": skate_sit,
    "4_Luge_Skateboard": skate_luge,
    "1_Ride_Bicycle": lambda: ride_pose("Bicycle", "sit"),
    "2_StandPedal_Bicycle": bicycle_stand,
    "3_Superman_Bicycle": lambda: superman("Bicycle", rise=0.25),
    "1_Sit_Sled": lambda: seated("Sled", lean_range=(-70, 0), reach=0.9),
    "2_BellyFlop_Sled": sled_belly,
    "3_Kneel_Sled": sled_kneel,
    "1_Stand_Scooter": lambda: scooter_stand(False),
    "2_Crouch_Scooter": lambda: scooter_stand(True),
    "3_OneFoot_Scooter": scooter_one_foot,
    # Hands on the front of the big wheels' rims, elbows clear of the back.
    "1_Sit_Wheelchair": lambda: seated("Wheelchair", lean=-6, hand_off=RIM, reach=0.9),
    "2_Lean_Wheelchair": lambda: seated("Wheelchair", lean=-55, hand_off=((0.4, 0.05), (0.4, 0.05)),
                                        reach=0.9, gaze=15, tilts=(-20,)),
    "3_Kneel_Wheelchair": wheelchair_kneel,
    "1_Sit_Bathtub": lambda: seated("Bathtub", lean_range=(-30, 20)),
    "2_Lie_Bathtub": bath_lie,
    "3_Stand_Bathtub": bath_stand,
    "1_Sit_Kart": lambda: ride_pose("Kart", "sit"),
    "2_Lean_Kart": lambda: seated("Kart", lean_range=(-60, -20), reach=0.75, gaze=10),
    "3_Tuck_Kart": lambda: ride_pose("Kart", "sit_low"),
    "1_Sit_Mower": lambda: ride_pose("Mower", "sit"),
    "2_Stand_Mower": mower_stand,
    "3_FeetUp_Mower": lambda: ride_pose("Mower", "sit_feet_up"),
    "1_Sit_Tractor": lambda: ride_pose("Tractor", "sit"),
    "2_Stand_Tractor": tractor_stand,
    "3_Wave_Tractor": lambda: ride_pose("Tractor", "sit_wave"),
    "1_Sit_Quad": lambda: ride_pose("Quad", "sit"),
    "2_Stand_Quad": lambda: ride_pose("Quad", "stand_pegs"),
    "3_Crouch_Quad": lambda: ride_pose("Quad", "sit_low"),
    # Hands on the front edge of the seat, elbows clear of the back.
    "1_Sit_RocketChair": lambda: seated("Rocket Chair", hands=("seat", "seat"), hand_off=SEAT_EDGE,
                                        reach=0.9),
    "2_Slouch_RocketChair": lambda: slouch("Rocket Chair"),
    "3_Brace_RocketChair": lambda: seated("Rocket Chair", hands=("seat", "seat"),
                                          hand_off=((0.33, -0.02), (0.33, -0.02)),
                                          lean_range=(-60, -20), reach=0.8, gaze=15),
    "1_Sit_Vespa": lambda: ride_pose("Vespa", "sit"),
    "2_Relax_Vespa": vespa_relax,
    "3_Stand_Vespa": lambda: ride_pose("Vespa", "stand_pegs"),
    "1_Ride_Moto": lambda: ride_pose("Moto", "sit"),
    "2_Tuck_Moto": lambda: ride_pose("Moto", "sit_low"),
    "3_Stand_Moto": lambda: ride_pose("Moto", "stand_pegs"),
    "4_Superman_Moto": lambda: superman("Moto", rise=0.3),
    "1_Ride_Moto2": lambda: ride_pose("Moto 2", "sit"),
    "2_Tuck_Moto2": lambda: ride_pose("Moto 2", "sit_low"),
    "3_Stand_Moto2": lambda: ride_pose("Moto 2", "stand_pegs"),
    "4_LeanBack_Moto2": lambda: lean_back("Moto 2"),
    "1_Sit_Forklift": lambda: ride_pose("Forklift", "sit"),
    "2_Stand_Forklift": forklift_stand,
    "3_OnForks_Forklift": forklift_on_forks,
    "1_Drive_Truck": lambda: ride_pose("Truck", "sit"),
    "2_StandRoof_Truck": truck_roof,
    "3_SitBed_Truck": truck_bed,
    "1_Sit_Coaster": lambda: ride_pose("Coaster", "sit"),
    "2_HandsUp_Coaster": lambda: ride_pose("Coaster", "sit_hands_up"),
    "3_Brace_Coaster": coaster_brace,
}

GRIP_TOLERANCE = 0.05  # units a grip may miss its vehicle point (the grip search takes 0.15)


def build_poses():
    names = []
    for entry in POSE_SETS:
        for name in entry["NameAnim"].split("-"):
            if name not in names:
                names.append(name)
    missing = [n for n in names if n not in POSE_BUILDERS]
    if missing:
        sys.exit(f"make_character_templates: no pose written for {missing}")
    states, report = {}, []
    for name in names:
        p = POSE_BUILDERS[name]()
        if p.free:
            low = lowest_point(p)
            p.pelvis = (p.pelvis[0], p.pelvis[1] - low)
        for what, got, want in p.targets:
            miss = length(sub(got, want))
            report.append((name, what, miss))
            if miss > GRIP_TOLERANCE:
                sys.exit(f"make_character_templates: pose {name}: {what} misses its point by "
                         f"{miss:.3f} (got {vec(got)}, want {vec(want)})")
        states[name] = pose_state(p)
        if len(p.arrow_touches) != len(TORSO):
            sys.exit(f"make_character_templates: pose {name}: the launch arrow reaches only "
                     f"{p.arrow_touches}; keep the arms off the back")
        report.append((name, "arrow on " + "+".join(p.arrow_touches), 0.0))
    return states, report


def pose_state(p):
    """The animator state of a pose: every part's local rotation, the pelvis and the arrow."""
    state = {"spine1": {"position": vec(p.pelvis), "rotation": r4(p.tilt)}}
    for part in HINGED:
        lo, hi = limits(part)
        angle = p.a[part]
        assert lo - 1e-6 <= angle <= hi + 1e-6, (part, angle)
        state[chain(part)] = {"rotation": r4(angle)}
    tail, tip, torso = arrow_points(p)
    p.arrow_touches = torso
    state["arrowStart"] = {"position": vec(tail)}
    state["arrowEnd"] = {"position": vec(tip)}
    return state


# ---------------------------------------------------------------- the templates


def sprite(file, info, order=None):
    return {"type": "SpriteRenderer", "sprite": file, "size": info["size"],
            "pivot": info["pivot"], "sortingOrder": info["sortingOrder"] if order is None else order}


def collider_component(part):
    c = PARTS[part]["collider"]
    if c["type"] == "circle":
        return {"type": "SphereCollider", "radius": c["radius"], "center": c["center"]}
    if c["type"] == "box":
        return {"type": "BoxCollider", "size": [*c["size"], BODY_DEPTH], "center": c["center"]}
    return {"type": "CapsuleCollider", "radius": c["radius"], "height": c["height"],
            "direction": 1 if c["direction"] == "y" else 0, "center": c["center"]}


def flash_tween():
    return {"type": "TweenColor", "enabled": False, "duration": HIT_TWEEN_TIME, "from": FLASH,
            "to": "#FFFFFF", "ignoreTimeScale": False}


def part_node(part, skin, grips):
    info = PARTS[part]
    path = chain(part)
    comps = [sprite(f"{skin['folder']}/{part}", info["sprite"]), collider_component(part),
             {"type": "Rigidbody", "mass": info["mass"], "centerOfMass": info["collider"]["center"],
              "drag": DRAG, "angularDrag": ANGULAR_DRAG, "isKinematic": True,
              "continuousCollision": bool(info["ccd"])}]
    if info["parent"]:
        lo, hi = limits(part)
        s = info["spring"]
        comps.append({"type": "HingeJoint", "connectedBody": chain(info["parent"]),
                      "anchor": info["anchor"], "breakForce": BREAK_FORCE,
                      "breakTorque": BREAK_FORCE, "useLimits": True,
                      "limits": {"min": lo, "max": hi}, "useSpring": True,
                      "spring": {"spring": s["stiffness"], "damper": s["damper"],
                                 "targetPosition": s["targetAngle"]}})
    details = [d for d in skin["details"] if d["part"] == part]
    comps += [flash_tween(), {"type": "AudioSource"},
              {"type": "RandomAudio", "_AudioClip": SFX_HIT},
              {"type": "StickManPart", "DmgMultiplier": info["dmgMultiplier"] * DAMAGE_POINTS, "_desc": info["desc"],
               "_bone": f"{path}/bone", "_ListTweenColor": [f"{path}/{d['name']}" for d in details],
               "_SoundBodyHit": path, "_SoundBoneBreak": path}]
    if info["parent"]:
        # Last: its set-up reads the collider's bounds, which builds the body and the hinge
        # while the character still stands in its rest pose.
        comps.append({"type": "DontGoThroughThings", "layerMask": 1 << DEFAULT_LAYER})
    children = [{"name": "bone", "active": False, "layer": CHARACTER_LAYER,
                 "components": [sprite(info["bone"]["file"], info["bone"]),
                                {"type": "TweenAlpha", "enabled": False,
                                 "duration": BREAK_TWEEN_TIME, "from": 1, "to": 0,
                                 "ignoreTimeScale": False}]}]
    for d in details:
        children.append({"name": d["name"], "layer": CHARACTER_LAYER,
                         "components": [sprite(d["file"], d), flash_tween()]})
    for name, pos in grips.get(part, []):
        children.append({"name": name, "layer": CHARACTER_LAYER, "position": vec(pos)})
    node = {"name": part, "layer": CHARACTER_LAYER, "position": vec(info["position"]),
            "components": comps, "children": children}
    return node


def grip_points():
    pts = RIG["points"]
    grips = {}
    for key, name in (("_Holder", "grip"), ("_HolderFoot", "grip")):
        for g in pts[key]:
            grips.setdefault(g["part"], []).append((name, g["position"]))
    cam = pts["_TargetFollowCam"]
    grips.setdefault(cam["part"], []).append(("cameraTarget", cam["position"]))
    return grips


def template(entry, rest_arrow):
    name = entry["NameDoll"]
    skin = RIG["skins"].get(name)
    if skin is None:
        sys.exit(f"make_character_templates: rig.json has no art for the skin {name}")
    if skin["ID"] != entry["ID"]:
        sys.exit(f"make_character_templates: {name} is {entry['ID']} in the shop, {skin['ID']} in the rig")
    grips = grip_points()
    nodes = {p: part_node(p, skin, grips) for p in PART_NAMES}
    for p in reversed(PART_NAMES):  # children first, so each parent takes finished subtrees
        parent = PARTS[p]["parent"]
        if parent:
            nodes[parent]["children"].append(nodes[p])
    # Hinged children after the part's own bone, details and grips; in rig order.
    for p in PART_NAMES:
        kids = nodes[p]["children"]
        parts = [k for k in kids if k["name"] in PARTS]
        rest = [k for k in kids if k["name"] not in PARTS]
        parts.sort(key=lambda k: PART_NAMES.index(k["name"]))
        nodes[p]["children"] = rest + parts
    voice = "high" if name in HIGH_VOICE else "male"
    ouch, scream = VOICES[voice]
    if name in SECOND_SCREAM:
        scream = scream[:-1] + "2"
    holders = [f"{chain(g['part'])}/grip" for g in RIG["points"]["_Holder"]]
    feet = [f"{chain(g['part'])}/grip" for g in RIG["points"]["_HolderFoot"]]
    cam = RIG["points"]["_TargetFollowCam"]["part"]
    tail, tip, _ = rest_arrow
    stick = {
        "type": "StickMan", "ID": entry["ID"],
        "_TargetFollowCam": f"{chain(cam)}/cameraTarget",
        "_Holder": holders, "_HolderFoot": feet, "_IsUseHolderFoot": False,
        "_ArrowEnd": "arrowEnd", "_ArrowStart": "arrowStart", "_Animator": ".",
        "_ColorTakeDmg": FLASH, "MinDmg": MIN_DMG, "BreakDmg": BREAK_DMG,
        "HitTweenTime": HIT_TWEEN_TIME, "BreakTweenTime": BREAK_TWEEN_TIME,
        "BloodNameParticle": "Blood", "BloodStrenght": BLOOD,
        "_TearBloodPrefabs": "@Effects/TearBlood",
        "_AirScore": AIR_SCORE, "_FlipScore": FLIP_SCORE, "_BreakForce": BREAK_FORCE,
        "_AnimType": 2, "BonesToSlowmo": ["Head", "Spine"],
        "_AudioScream": "scream", "_ScreamSoundMinPitch": 0.75, "_ScreamSoundMaxPitch": 1,
        "_SoundOuch": "voice", "_SoundBodyHit": SFX_HIT, "_SoundBoneBreak": SFX_BONE,
        "_SoundOuchHit": ouch,
    }
    return {
        "_comment": "Written by tools/make_character_templates.py from assets/settings/rig.json; "
                    "do not edit by hand.",
        "name": name, "layer": CHARACTER_LAYER, "position": [0, 0],
        "components": [stick, {"type": "Animator", "poses": "Characters/Poses", "defaultState": ""}],
        "children": [
            nodes["spine1"],
            {"name": "arrowStart", "layer": CHARACTER_LAYER, "position": vec(tail)},
            {"name": "arrowEnd", "layer": CHARACTER_LAYER, "position": vec(tip),
             "rotation": ARROW["rotation"],
             "components": [sprite(ARROW["file"], ARROW)]},
            {"name": "scream", "layer": CHARACTER_LAYER,
             "components": [{"type": "AudioSource", "clip": scream, "volume": 0.4}]},
            {"name": "voice", "layer": CHARACTER_LAYER,
             "components": [{"type": "AudioSource"}, {"type": "RandomAudio", "_AudioClip": ouch}]},
        ],
    }


# ---------------------------------------------------------------- effects

FX = THEME["effects"]
DROP = "sprites/level/fx/blood_drop"


def blood_effect():
    """The "Blood" impact effect: one burst per hit point. Its strength is small (a hit of 30
    gives 0.006, a torn limb 0.5), so the count carries it and the drops keep their size."""
    return {
        "_comment": "The \"Blood\" effect: put it under the scene's ParticlesManager. Written by "
                    "tools/make_character_templates.py.",
        "name": "Blood", "layer": CHARACTER_LAYER,
        "components": [
            {"type": "ParticleSystem", "sprite": DROP, "sortingOrder": 160, "playOnAwake": False,
             "looping": False, "duration": 0.1, "rateOverTime": 0, "maxParticles": 600,
             "startLifetime": [0.45, 0.9], "startSpeed": [1.5, 4.5], "startSize": [0.05, 0.11],
             "startRotation": [-30, 30], "startColor": FX["blood"],
             "colorOverLifetime": ["#FFFFFFFF", "#FFFFFFFF", FX["bloodDark"] + "00"],
             "endSize": 0.6, "gravity": [0, -9.81], "damping": 0.6, "shapeAngle": 180,
             "shapeRadius": 0.04},
            {"type": "ParticleElement", "_emissionCount": 400, "_maxStrength": 5,
             "_affectCount": True, "_affectLifeTime": False, "_affectSpeed": False,
             "_affectSize": False},
        ],
    }


def tear_blood():
    """The jet on a torn joint: a short spurt along the node's up axis."""
    return {
        "_comment": "Tear-blood jet (StickMan._TearBloodPrefabs): each jointed part makes two "
                    "copies, one on its torn end and one on its parent's. Written by "
                    "tools/make_character_templates.py.",
        "name": "TearBlood", "layer": CHARACTER_LAYER,
        "components": [
            {"type": "ParticleSystem", "sprite": DROP, "sortingOrder": 158, "playOnAwake": False,
             "looping": False, "duration": 0.9, "rateOverTime": 70, "burstCount": 12,
             "maxParticles": 120, "startLifetime": [0.35, 0.7], "startSpeed": [2.0, 4.0],
             "startSize": [0.05, 0.1], "startRotation": [-15, 15], "startColor": FX["blood"],
             "colorOverLifetime": ["#FFFFFFFF", FX["bloodDark"] + "00"], "endSize": 0.7,
             "gravity": [0, -9.81], "damping": 0.3, "shapeAngle": 14, "shapeRadius": 0.03},
        ],
    }


# ---------------------------------------------------------------- writing


def dump(obj):
    return json.dumps(obj, indent=1, ensure_ascii=False) + "\n"


def outputs():
    states, report = build_poses()
    files = {"Characters/Poses.json": dump({
        "_comment": "Every pose of assets/Data/Pose.json as an animator state: local rotation "
                    "(degrees) of each part, the pelvis position and the launch arrow. Written by "
                    "tools/make_character_templates.py.",
        "states": states})}
    rest_arrow = arrow_points(Pose())
    for entry in SHOP:
        files[f"Characters/{entry['NameDoll']}.json"] = dump(template(entry, rest_arrow))
    files["Effects/Blood.json"] = dump(blood_effect())
    files["Effects/TearBlood.json"] = dump(tear_blood())
    return files, report


def main():
    check = "--check" in sys.argv[1:]
    files, report = outputs()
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
    # Character files of skins that left the catalogue.
    known = {Path(r).name for r in files if r.startswith("Characters/")}
    for old in sorted((ASSETS / "Characters").glob("*.json")):
        if old.name not in known:
            stale.append(f"Characters/{old.name}")
            if not check:
                old.unlink()
    if "--report" in sys.argv[1:]:
        for name, what, miss in report:
            print(f"{name:28s} {what:8s} misses by {miss:.3f}")
    if check and stale:
        sys.exit("make_character_templates: out of date: " + ", ".join(stale))
    if not check:
        print(f"make_character_templates: {len(files)} files, {len(stale)} changed")


if __name__ == "__main__":
    main()
