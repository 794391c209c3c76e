#!/usr/bin/env python3
"""Writes the rag-doll art and rig: every skin's part sprites, skin details, bone overlays, shop
pictures, the launch arrow, and assets/settings/rig.json that the character templates follow.

Run from anywhere: python3 tools/make_characters.py. Deterministic: the same palette
(assets/settings/theme.json) and catalogue (assets/Data/StickShop.json) give the same bytes.
Everything is drawn in the part's own frame in world units (y up, facing +x, origin at the joint
with the parent part) and written at the palette's pixels per unit. The outline is drawn as a
stroke under the fill, so it sits fully outside a shape and two touching parts never double it.
"""
import json
import math
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
OUT_DIR = ASSETS / "sprites" / "characters"
RIG_FILE = ASSETS / "settings" / "rig.json"

with open(ASSETS / "settings" / "theme.json", encoding="utf-8") as f:
    THEME = json.load(f)
with open(ASSETS / "Data" / "StickShop.json", encoding="utf-8") as f:
    SHOP = json.load(f)

PPU = THEME["sprites"]["pixelsPerUnit"]
OW = THEME["outline"]["spritePixels"]  # outline width in sprite pixels
OU = OW / PPU  # the same in units
INK = THEME["outline"]["color"]
SHADE = THEME["shading"]["shadeDarken"]
LIGHT = THEME["shading"]["highlightLighten"]
FAR_DARKEN = 0.16  # far-side limbs sit in shadow so the near ones read in front
FACE_W = 2.5  # pixel width of lines inside a face (eyes, mouth)
BROW_W = 4

COL = THEME["colors"]
FX = THEME["effects"]
HZ = THEME["hazard"]
SKIN_TONE = THEME["skins"]["Pirate"]["body"]  # bare human skin wherever a skin shows a face
WHITE = "#FFFFFF"
MOUTH = "#5A1A22"
TONGUE = COL["dangerLight"]
GOLD = COL["money"]

# ---------------------------------------------------------------- rig geometry (standing, world)
# Visible sizes (outline included) follow the palette: 1.8 tall, limbs 0.18 thick, head 0.17
# radius. Shapes below are the fill, one outline width smaller on every side.
HEIGHT = THEME["sprites"]["characterHeight"]
HEAD_VIS_R = THEME["sprites"]["headRadius"]
LIMB_VIS_R = THEME["sprites"]["limbThickness"] / 2
HEAD_R = HEAD_VIS_R - OU
LIMB_R = round(LIMB_VIS_R - OU + 0.003, 3)  # a hair bolder than the palette: reads better small
HAND_R = LIMB_R + 0.01
TORSO_HW = 0.125  # half the torso's depth at the joints (fill)

Y_SOLE = OU  # fill bottom of the shoe: the outline then touches the ground at 0
Y_ANKLE = 0.11
Y_KNEE = 0.51
Y_HIP = 0.93
Y_PELVIS = 0.97
Y_WAIST = 1.07
Y_CHEST = 1.25
Y_SHOULDER = 1.40
Y_NECK = 1.46
Y_ELBOW = 1.10
Y_HAND = 0.83
HEAD_C = HEIGHT - HEAD_VIS_R - Y_NECK  # head centre above the neck joint

L_ARM_U = Y_SHOULDER - Y_ELBOW
L_ARM_L = Y_ELBOW - Y_HAND
L_LEG_U = Y_HIP - Y_KNEE
L_LEG_L = Y_KNEE - Y_ANKLE
FOOT_SOLE = Y_SOLE - Y_ANKLE  # sole height in the foot's frame

PART_NAMES = ["head", "spine1", "spine2", "spine3", "armLU", "armLL", "armRU", "armRL",
              "legLU", "legLL", "legRU", "legRL", "footL", "footR"]


def kind_of(part):
    if part.startswith("spine"):
        return part
    if part == "head":
        return "head"
    if part.startswith("foot"):
        return "foot"
    return part[:3] + part[4]  # armU, armL, legU, legL


FAR_PARTS = {"armLU", "armLL", "legLU", "legLL", "footL"}  # side L is the side away from the camera


def is_far(part):
    return part in FAR_PARTS


# parent, position in the parent's frame, sorting order (far side behind, near side in front)
RIG = {
    "spine1": (None, (0.0, Y_PELVIS), 60),
    "spine2": ("spine1", (0.0, Y_WAIST - Y_PELVIS), 70),
    "spine3": ("spine2", (0.0, Y_CHEST - Y_WAIST), 80),
    "head": ("spine3", (0.0, Y_NECK - Y_CHEST), 90),
    "armLU": ("spine3", (0.0, Y_SHOULDER - Y_CHEST), 20),
    "armLL": ("armLU", (0.0, -L_ARM_U), 10),
    "armRU": ("spine3", (0.0, Y_SHOULDER - Y_CHEST), 140),
    "armRL": ("armRU", (0.0, -L_ARM_U), 130),
    "legLU": ("spine1", (0.0, Y_HIP - Y_PELVIS), 50),
    "legLL": ("legLU", (0.0, -L_LEG_U), 40),
    "legRU": ("spine1", (0.0, Y_HIP - Y_PELVIS), 120),
    "legRL": ("legRU", (0.0, -L_LEG_U), 110),
    "footL": ("legLL", (0.0, -L_LEG_L), 30),
    "footR": ("legRL", (0.0, -L_LEG_L), 100),
}
BONE_ORDER = 5  # bone overlay above the part and its details

# Masses in kg, 65 in all, after the usual segment shares of body mass (head and neck 7 %,
# trunk about 50 %, upper arm 2.8 %, forearm and hand 2.2 %, thigh 10 %, shank 4.6 %, foot 1.4 %).
MASS = {"head": 4.6, "spine1": 9.6, "spine2": 9.2, "spine3": 14.4,
        "armLU": 1.8, "armRU": 1.8, "armLL": 1.4, "armRL": 1.4,
        "legLU": 6.5, "legRU": 6.5, "legLL": 3.0, "legRL": 3.0, "footL": 0.9, "footR": 0.9}

# Hinge limits in degrees, counter-clockwise positive, 0 = standing. Facing +x, so for a hanging
# limb positive swings it forward: the hip flexes forward, the knee only backward (negative), the
# elbow only forward; for the spine and head negative bends them forward.
LIMITS = {"spine2": (-35, 20), "spine3": (-30, 15), "head": (-40, 35),
          "armLU": (-80, 175), "armRU": (-80, 175), "armLL": (-5, 150), "armRL": (-5, 150),
          "legLU": (-45, 130), "legRU": (-45, 130), "legLL": (-150, 0), "legRL": (-150, 0),
          "footL": (-45, 30), "footR": (-45, 30)}

# Authored (relaxed) hinge springs: stiffness N*m/rad, damper N*m*s/rad, target degrees.
SPRINGS = {"head": (20, 1, 0), "spine2": (40, 2, 0), "spine3": (40, 2, 0),
           "armLU": (4, 0.4, 0), "armRU": (4, 0.4, 0), "armLL": (3, 0.3, 0), "armRL": (3, 0.3, 0),
           "legLU": (8, 0.6, 0), "legRU": (8, 0.6, 0), "legLL": (6, 0.5, 0), "legRL": (6, 0.5, 0),
           "footL": (5, 0.3, 0), "footR": (5, 0.3, 0)}

DESC = {"head": "Head", "spine1": "Spine", "spine2": "Spine", "spine3": "Spine"}
DMG_MULT = {"head": 1.5, "spine1": 1.0, "spine2": 1.0, "spine3": 1.2, "arm": 0.8, "leg": 0.9, "foot": 0.6}
CCD = {"head", "armLL", "armRL", "legLL", "legRL", "footL", "footR"}


def collider(part):
    """Suggested collider in the part's frame, a little inside the drawn outline."""
    k = kind_of(part)
    if k == "head":
        return {"type": "circle", "radius": 0.165, "center": [0, r3(HEAD_C)]}
    if k == "spine1":
        return {"type": "box", "size": [0.26, 0.17], "center": [0, 0]}
    if k == "spine2":
        # Deeper at the back than its neighbours so the launch arrow can touch it alone.
        return {"type": "box", "size": [0.28, 0.16], "center": [-0.005, 0.09]}
    if k == "spine3":
        return {"type": "box", "size": [0.26, 0.19], "center": [0, 0.115]}
    if k == "armU":
        return {"type": "capsule", "radius": 0.08, "height": 0.40, "center": [0, -0.15], "direction": "y"}
    if k == "armL":
        return {"type": "capsule", "radius": 0.08, "height": 0.40, "center": [0, -0.16], "direction": "y"}
    if k == "legU":
        return {"type": "capsule", "radius": 0.085, "height": 0.50, "center": [0, -0.21], "direction": "y"}
    if k == "legL":
        return {"type": "capsule", "radius": 0.08, "height": 0.48, "center": [0, -0.20], "direction": "y"}
    return {"type": "box", "size": [0.31, 0.10], "center": [0.065, -0.06]}


def r3(v):
    v = round(v, 4)
    return 0.0 if v == 0 else v


# ---------------------------------------------------------------- colours


def rgb(c):
    c = c.lstrip("#")
    return int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16)


def hexc(r, g, b):
    return "#%02X%02X%02X" % tuple(max(0, min(255, round(v))) for v in (r, g, b))


def mix(a, b, t):
    ra, ga, ba = rgb(a)
    rb, gb, bb = rgb(b)
    return hexc(ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t)


def darken(c, t):
    return mix(c, "#000000", t)


def lighten(c, t):
    return mix(c, "#FFFFFF", t)


# ---------------------------------------------------------------- point geometry (units)


def arc(cx, cy, r, a0, a1, step=6.0):
    """Points on a circle from angle a0 to a1 (degrees, counter-clockwise when a1 > a0)."""
    n = max(2, int(abs(a1 - a0) / step) + 1)
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / (n - 1))),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / (n - 1)))) for i in range(n)]


def circle_pts(cx, cy, r, step=6.0):
    return arc(cx, cy, r, 0, 360 - step, step)


def stadium(x, y_top, y_bot, r, rb=None):
    """A vertical capsule: round ends centred at (x, y_top) and (x, y_bot)."""
    rb = r if rb is None else rb
    return arc(x, y_top, r, 0, 180) + arc(x, y_bot, rb, 180, 360)


def hull(pts):
    pts = sorted(set((round(p[0], 5), round(p[1], 5)) for p in pts))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lo, hi = [], []
    for p in pts:
        while len(lo) >= 2 and cross(lo[-2], lo[-1], p) <= 0:
            lo.pop()
        lo.append(p)
    for p in reversed(pts):
        while len(hi) >= 2 and cross(hi[-2], hi[-1], p) <= 0:
            hi.pop()
        hi.append(p)
    return lo[:-1] + hi[:-1]


def clip(pts, nx, ny, c):
    """Keeps the part of a polygon where nx*x + ny*y <= c."""
    out = []
    for i, p in enumerate(pts):
        q = pts[(i + 1) % len(pts)]
        dp, dq = nx * p[0] + ny * p[1] - c, nx * q[0] + ny * q[1] - c
        if dp <= 0:
            out.append(p)
        if (dp < 0 < dq) or (dq < 0 < dp):
            t = dp / (dp - dq)
            out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    return out


def band(pts, lo, hi, angle=0.0):
    """The strip of a polygon between two parallel lines; angle tilts them (degrees)."""
    a = math.radians(angle)
    nx, ny = -math.sin(a), math.cos(a)
    return clip(clip(pts, nx, ny, hi), -nx, -ny, -lo)


def below(pts, y):
    return clip(pts, 0, 1, y)


def above(pts, y):
    return clip(pts, 0, -1, -y)


def behind(pts, x):
    return clip(pts, 1, 0, x)


def ahead(pts, x):
    return clip(pts, -1, 0, -x)


def rot_pts(pts, deg, cx=0.0, cy=0.0):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in pts]


def move(pts, dx, dy):
    return [(x + dx, y + dy) for x, y in pts]


def rrect(x0, y0, x1, y1, r):
    r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)
    return (arc(x1 - r, y1 - r, r, 0, 90) + arc(x0 + r, y1 - r, r, 90, 180)
            + arc(x0 + r, y0 + r, r, 180, 270) + arc(x1 - r, y0 + r, r, 270, 360))


def star(cx, cy, ro, ri, n=4, rot=90.0):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + 180.0 * i / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def num(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


# ---------------------------------------------------------------- sprite writer


class Sprite:
    """One SVG in a part's frame. rect = (x0, y0, x1, y1) in units, snapped to whole pixels."""

    def __init__(self, rect, far=False, axis=None):
        x0, y0, x1, y1 = rect
        self.x0 = math.floor(x0 * PPU) / PPU
        self.y0 = math.floor(y0 * PPU) / PPU
        self.x1 = math.ceil(x1 * PPU) / PPU
        self.y1 = math.ceil(y1 * PPU) / PPU
        self.w = round((self.x1 - self.x0) * PPU)
        self.h = round((self.y1 - self.y0) * PPU)
        self.far = far
        self.axis = axis or ((self.x0, self.y1), (self.x1, self.y0))
        self.defs = []
        self.els = []
        self.grads = {}
        self.bb = [math.inf, math.inf, -math.inf, -math.inf]  # extent of what is drawn, units

    def grow(self, pts, pad_px=0.0):
        pad = pad_px / PPU
        for x, y in pts:
            self.bb = [min(self.bb[0], x - pad), min(self.bb[1], y - pad),
                       max(self.bb[2], x + pad), max(self.bb[3], y + pad)]

    def overflow(self, spare=1.0):
        """How far the drawing comes nearer than `spare` pixels to the picture's edge (0: it fits)."""
        return max(0.0, (self.x0 - self.bb[0]) * PPU + spare, (self.y0 - self.bb[1]) * PPU + spare,
                   (self.bb[2] - self.x1) * PPU + spare, (self.bb[3] - self.y1) * PPU + spare)

    @property
    def rect(self):
        return (self.x0, self.y0, self.x1, self.y1)

    def X(self, x):
        return num((x - self.x0) * PPU)

    def Y(self, y):
        return num((self.y1 - y) * PPU)

    def col(self, c):
        return darken(c, FAR_DARKEN) if self.far else c

    def paint(self, c, axis=None, soft=0.08, at=0.58, light=True):
        """Two-tone fill: the colour with a lit edge, turning darker past `at` along the axis."""
        (ax, ay), (bx, by) = axis or self.axis
        key = (c, ax, ay, bx, by, soft, at, light)
        if key not in self.grads:
            gid = f"g{len(self.grads)}"
            self.grads[key] = gid
            base = self.col(c)
            stops = [(0, lighten(base, LIGHT) if light else base), (0.22, base), (at, base),
                     (at + soft, darken(base, SHADE)), (1, darken(base, SHADE))]
            s = "".join(f'<stop offset="{num(o * 100)}%" stop-color="{sc}"/>' for o, sc in stops)
            self.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{self.X(ax)}" '
                             f'y1="{self.Y(ay)}" x2="{self.X(bx)}" y2="{self.Y(by)}">{s}</linearGradient>')
        return f"url(#{self.grads[key]})"

    def _attrs(self, fill=None, stroke=None, sw=None, opacity=None, cap=None):
        a = f' fill="{fill}"' if fill else ' fill="none"'
        if stroke:
            a += f' stroke="{stroke}" stroke-width="{num(sw)}" stroke-linejoin="round"'
            if cap:
                a += f' stroke-linecap="{cap}"'
        if opacity is not None and opacity < 1:
            a += f' opacity="{num(opacity)}"'
        return a

    def _shape(self, sh, attrs, pad_px=0.0):
        kind = sh[0]
        if kind == "circle":
            self.grow([(sh[1] - sh[3], sh[2] - sh[3]), (sh[1] + sh[3], sh[2] + sh[3])], pad_px)
        elif kind == "ellipse":
            a = math.radians(sh[5] if len(sh) > 5 else 0)
            ex = math.hypot(sh[3] * math.cos(a), sh[4] * math.sin(a))
            ey = math.hypot(sh[3] * math.sin(a), sh[4] * math.cos(a))
            self.grow([(sh[1] - ex, sh[2] - ey), (sh[1] + ex, sh[2] + ey)], pad_px)
        elif kind == "poly":
            self.grow(sh[1], pad_px)
        if kind == "circle":
            _, cx, cy, r = sh
            return f'<circle cx="{self.X(cx)}" cy="{self.Y(cy)}" r="{num(r * PPU)}"{attrs}/>'
        if kind == "ellipse":
            _, cx, cy, rx, ry = sh[:5]
            rot = sh[5] if len(sh) > 5 else 0
            t = f' transform="rotate({num(-rot)} {self.X(cx)} {self.Y(cy)})"' if rot else ""
            return f'<ellipse cx="{self.X(cx)}" cy="{self.Y(cy)}" rx="{num(rx * PPU)}" ry="{num(ry * PPU)}"{t}{attrs}/>'
        if kind == "poly":
            pts = sh[1]
            if len(pts) < 3:
                return ""
            d = "M" + " L".join(f"{self.X(x)} {self.Y(y)}" for x, y in pts) + " Z"
            return f'<path d="{d}"{attrs}/>'
        raise ValueError(kind)

    def solid(self, shapes, color, axis=None, flat=False, opacity=None):
        """A silhouette: outline stroke under all shapes, then their fill on top."""
        shapes = [s if isinstance(s, tuple) else ("poly", s) for s in shapes]
        for s in shapes:
            self.els.append(self._shape(s, self._attrs(INK, INK, 2 * OW, opacity), OW))
        self.fill(shapes, color, axis, flat, opacity)

    def fill(self, shapes, color, axis=None, flat=False, opacity=None):
        """Shapes inside a silhouette: fill only."""
        paint = self.col(color) if flat else self.paint(color, axis)
        for s in shapes:
            s = s if isinstance(s, tuple) else ("poly", s)
            self.els.append(self._shape(s, self._attrs(paint, None, None, opacity)))

    def flat(self, shapes, color, opacity=None):
        self.fill(shapes, color, flat=True, opacity=opacity)

    def line(self, pts, width=FACE_W, color=INK, opacity=None, cap="round"):
        self.grow(pts, width / 2)
        d = "M" + " L".join(f"{self.X(x)} {self.Y(y)}" for x, y in pts)
        self.els.append(f'<path d="{d}"{self._attrs(None, self.col(color) if color != INK else INK, width, opacity, cap)}/>')

    def outline(self, shapes, width=OW):
        """An ink stroke along shapes' edges, drawn over what is already there."""
        for s in shapes:
            s = s if isinstance(s, tuple) else ("poly", s)
            self.els.append(self._shape(s, self._attrs(None, INK, width), width / 2))

    def shine(self, cx, cy, rx, ry, rot=0, opacity=0.55):
        self.els.append(self._shape(("ellipse", cx, cy, rx, ry, rot), self._attrs(WHITE, None, None, opacity)))

    def svg(self):
        defs = f"<defs>{''.join(self.defs)}</defs>\n" if self.defs else ""
        body = "\n".join(e for e in self.els if e)
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">\n{defs}{body}\n</svg>\n')


# ---------------------------------------------------------------- body shapes (part frames)

SEG_TOP = {"spine1": Y_WAIST - Y_PELVIS, "spine2": Y_CHEST - Y_WAIST, "spine3": Y_NECK - Y_CHEST}
PELVIS_BOTTOM = -0.12
LIMB_LEN = {"armU": L_ARM_U, "armL": L_ARM_L, "legU": L_LEG_U, "legL": L_LEG_L}
MARGIN = 0.075  # room around the fill for the outline and bulkier outfits


def part_rect(part):
    k = kind_of(part)
    m = MARGIN
    if k == "head":
        return (-0.25, -0.08, 0.27, HEAD_C + HEAD_R + 0.09)
    if k == "spine1":
        return (-TORSO_HW - m, PELVIS_BOTTOM - m, TORSO_HW + m, SEG_TOP[k] + TORSO_HW + 0.05)
    if k in ("spine2", "spine3"):
        return (-TORSO_HW - m, -m - 0.015, TORSO_HW + m, SEG_TOP[k] + TORSO_HW + 0.05)
    if k == "foot":
        return (-0.16, FOOT_SOLE - 0.07, 0.32, 0.14)
    tip = LIMB_LEN[k] + (HAND_R if k == "armL" else LIMB_R)
    return (-LIMB_R - m, -tip - m, LIMB_R + m, LIMB_R + m)


def torso_pts(part, bulk=0.0):
    """A torso segment. Its bottom is flat on its joint line (the pelvis is rounded instead) and
    no wider than TORSO_HW, and its top is a round cap of TORSO_HW about the next joint, hidden
    under the segment above until the spine bends: a bent spine then never opens a gap."""
    top = SEG_TOP[part]
    hw = TORSO_HW
    if part == "spine1":
        return hull(circle_pts(-0.055, -0.035, 0.085 + bulk) + circle_pts(0.045, -0.04, 0.075 + bulk)
                    + circle_pts(0, top, hw))
    if part == "spine2":
        pts = hull(circle_pts(0.0, 0.0, hw) + circle_pts(0.012, 0.085, hw + 0.008 + bulk) + circle_pts(0, top, hw))
    else:
        pts = hull(circle_pts(0.0, 0.0, hw) + circle_pts(0.03, 0.1, 0.13 + bulk) + circle_pts(-0.01, 0.12, 0.125 + bulk)
                   + circle_pts(0, top, hw))
    return above(pts, 0.0)


def limb_pts(kind, r=None, r_end=None):
    r = LIMB_R if r is None else r
    return stadium(0, 0, -LIMB_LEN[kind], r, r_end)


def foot_pts(heel=0.044, toe_x=0.16, toe_r=0.034, ankle_r=0.05, top=0.0):
    s = FOOT_SOLE
    return hull(circle_pts(-0.015, s + heel, heel) + circle_pts(toe_x, s + toe_r, toe_r)
                + circle_pts(0.0, top, ankle_r))


def limb_axis(r):
    return ((-r - 0.01, 0.02), (r + 0.01, -0.02))


def seam(sp, pts, y, colour=None, width=FACE_W, angle=0.0, upper=False):
    """Fills the part of a silhouette below (or above) a line with colour and inks the line."""
    a = math.radians(angle)
    nx, ny = -math.sin(a), math.cos(a)
    c = nx * 0 + ny * y
    part = clip(pts, -nx, -ny, -c) if upper else clip(pts, nx, ny, c)
    if colour:
        sp.fill([part], colour)
    ends = [p for p in part if abs(nx * p[0] + ny * p[1] - c) < 1e-7]
    if len(ends) >= 2:
        ends.sort(key=lambda p: p[0] * ny - p[1] * nx)
        sp.line([ends[0], ends[-1]], width)


# ---------------------------------------------------------------- faces


def eye_positions(cx, cy):
    return (cx + 0.036, cy + 0.008, 0.04, 0.052), (cx + 0.1, cy + 0.008, 0.024, 0.047)


def light(c):
    r, g, b = rgb(c)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b > 232


def face(sp, cx, cy, eyes="round", brows="worried", mouth="grin", pupil=INK, white=WHITE,
         look=(0.012, -0.002), brow_color=INK, far_eye=True, ring=0):
    """Eyes, brows and mouth on a head centred at (cx, cy). ring: eye outline width in pixels,
    needed only where the whites would vanish into a pale face."""
    near, far = eye_positions(cx, cy)
    pairs = [near, far] if far_eye else [near]
    for i, (ex, ey, rx, ry) in enumerate(pairs):
        pr = 0.023 if i == 0 else 0.019
        if eyes == "round":
            sp.flat([("ellipse", ex, ey, rx, ry)], white)
            if ring:
                sp.outline([("ellipse", ex, ey, rx, ry)], ring)
            sp.flat([("circle", ex + look[0], ey + look[1], pr)], pupil)
            sp.flat([("circle", ex + look[0] + 0.006, ey + look[1] + 0.007, pr * 0.38)], WHITE)
        elif eyes == "narrow":  # lids half down: determined
            lid = band(ellipse_pts(ex, ey, rx, ry), ey - ry, ey + ry * 0.25)
            sp.flat([lid], white)
            if ring:
                sp.outline([lid], ring)
            dot = below(circle_pts(ex + look[0], ey - 0.006, pr), ey + ry * 0.2)
            sp.flat([dot], pupil)
        elif eyes == "wide":  # tiny pupils in big whites: terror
            sp.flat([("ellipse", ex, ey + 0.004, rx * 1.12, ry * 1.12)], white)
            if ring:
                sp.outline([("ellipse", ex, ey + 0.004, rx * 1.12, ry * 1.12)], ring)
            sp.flat([("circle", ex + look[0] * 0.8, ey + look[1], pr * 0.62)], pupil)
        elif eyes == "happy":  # closed arcs
            sp.line(arc(ex, ey - 0.012, rx * 0.95, 20, 160), FACE_W + 1)
    if brows != "none":
        for i, (ex, ey, rx, ry) in enumerate(pairs):
            by = ey + ry + 0.018
            w = rx * 1.0
            # inner end of a brow: toward the other eye
            inner = 1 if i == 0 else -1
            tilt = {"worried": 0.022, "angry": -0.024, "raised": 0.01, "flat": 0.0}[brows]
            x_in, x_out = ex + inner * w, ex - inner * w
            if brows == "raised":
                sp.line(arc(ex, by - 0.018, w, 40, 140), BROW_W, brow_color)
            else:
                sp.line([(x_out, by - tilt * 0.3), (x_in, by + tilt)], BROW_W, brow_color)
    mx, my = cx + 0.07, cy - 0.07
    if mouth == "grin":
        top_l, top_r = (mx - 0.046, my + 0.016), (mx + 0.044, my + 0.024)
        pts = [top_r, top_l] + arc(mx - 0.001, my + 0.02, 0.045, 185, 355)
        pts = [(x, y if y >= my + 0.01 else my + 0.01 + (y - my - 0.01) * 1.05) for x, y in pts]
        sp.flat([pts], MOUTH)
        sp.flat([above(pts, my + 0.0)], WHITE)
        sp.flat([below(pts, my - 0.022)], TONGUE)
        sp.outline([pts], FACE_W)
    elif mouth == "shout":
        o = ("ellipse", mx + 0.005, my - 0.002, 0.028, 0.036)
        sp.flat([o], MOUTH)
        sp.flat([below(ellipse_pts(mx + 0.005, my - 0.002, 0.028, 0.036), my - 0.018)], TONGUE)
        sp.outline([o], FACE_W)
    elif mouth == "smile":
        sp.line(arc(mx, my + 0.045, 0.05, 235, 315), FACE_W + 1)
    elif mouth == "smirk":
        sp.line([(mx - 0.035, my + 0.0), (mx + 0.01, my - 0.01), (mx + 0.045, my + 0.012)], FACE_W + 1)
    elif mouth == "grit":
        g = rrect(mx - 0.042, my - 0.022, mx + 0.045, my + 0.022, 0.014)
        sp.flat([g], WHITE)
        sp.line([(mx - 0.042, my), (mx + 0.045, my)], 2)
        for dx in (-0.015, 0.012):
            sp.line([(mx + dx, my - 0.02), (mx + dx, my + 0.02)], 2)
        sp.outline([g], FACE_W)
    elif mouth == "frown":
        sp.line(arc(mx, my - 0.04, 0.042, 55, 125), FACE_W + 1)


def ellipse_pts(cx, cy, rx, ry, rot=0.0, step=12):
    pts = [(cx + rx * math.cos(math.radians(d)), cy + ry * math.sin(math.radians(d))) for d in range(0, 360, step)]
    return rot_pts(pts, rot, cx, cy) if rot else pts


# ---------------------------------------------------------------- skins


class Detail:
    """A sprite of a skin that sits on a part and flashes with it (a hat, a belt, a glove)."""

    def __init__(self, part, name, rect, draw, order=1):
        self.part, self.name, self.rect, self.draw, self.order = part, name, rect, draw, order


class Look:
    """A skin's outfit. The base draws a plain human in the skin's colours; each skin overrides
    colours in setup() and adds its own touches in the deco_* hooks and details()."""

    face_style = {"eyes": "round", "brows": "worried", "mouth": "grin"}
    nose = True
    ear = True

    def __init__(self, name):
        self.name = name
        pal = THEME["skins"][name]
        self.body, self.trim, self.detail = pal["body"], pal["trim"], pal["detail"]
        self.skin = SKIN_TONE
        self.head_col = None
        self.shirt = self.body
        self.belly = None
        self.pants = self.body
        self.sleeve = None
        self.forearm = None
        self.hand = None
        self.thigh = None
        self.shin = None
        self.shoe = INK
        self.sole = None
        self.limb_r = LIMB_R
        self.hand_r = HAND_R
        self.setup()
        self.head_col = self.head_col or self.skin
        self.sleeve = self.sleeve or self.shirt
        self.forearm = self.forearm or self.sleeve
        self.hand = self.hand or self.skin
        self.thigh = self.thigh or self.pants
        self.shin = self.shin or self.thigh
        self.belly = self.belly or self.shirt

    def setup(self):
        pass

    # parts -------------------------------------------------------------
    def sprite(self, part):
        sp = Sprite(part_rect(part), far=is_far(part))
        k = kind_of(part)
        if k == "head":
            self.draw_head(sp)
        elif k.startswith("spine"):
            self.draw_torso(sp, k)
        elif k == "foot":
            self.draw_foot(sp, part)
        else:
            self.draw_limb(sp, part, k)
        return sp

    def head_shapes(self):
        shapes = [("circle", 0, HEAD_C, HEAD_R), rrect(-0.05, -0.03, 0.05, 0.1, 0.02)]
        if self.nose:
            shapes.append(("circle", 0.132, HEAD_C - 0.012, 0.028))
        return shapes

    def head_axis(self):
        return ((-0.1, HEAD_C + 0.14), (0.11, HEAD_C - 0.12))

    def draw_head(self, sp):
        sp.axis = self.head_axis()
        sp.solid(self.head_shapes(), self.head_col)
        if self.ear:
            sp.fill([("ellipse", -0.035, HEAD_C - 0.01, 0.024, 0.034)], darken(self.head_col, 0.1))
            sp.line(arc(-0.035, HEAD_C - 0.01, 0.024, 110, 290), 2)
        sp.shine(-0.065, HEAD_C + 0.075, 0.042, 0.02, 40, 0.3)
        self.deco_head(sp)
        self.draw_face(sp)
        self.deco_face(sp)

    def draw_face(self, sp):
        face(sp, 0, HEAD_C, ring=self.ring(), **self.face_style)

    def ring(self):
        return 2 if light(self.head_col) else 0

    def torso_colour(self, part):
        return {"spine1": self.pants, "spine2": self.belly, "spine3": self.shirt}[part]

    def draw_torso(self, sp, part):
        sp.axis = ((-TORSO_HW - 0.02, 0.16), (TORSO_HW + 0.02, 0.06))
        sp.solid([self.torso_shape(part)], self.torso_colour(part))
        self.deco_torso(sp, part)

    def torso_shape(self, part):
        return torso_pts(part)

    def limb_colour(self, k):
        return {"armU": self.sleeve, "armL": self.forearm, "legU": self.thigh, "legL": self.shin}[k]

    def limb_shapes(self, k):
        shapes = [limb_pts(k, self.limb_r)]
        if k == "armL":
            shapes.append(("circle", 0, -L_ARM_L, self.hand_r))
        return shapes

    def draw_limb(self, sp, part, k):
        sp.axis = limb_axis(self.limb_r)
        sp.solid(self.limb_shapes(k), self.limb_colour(k))
        if k == "armL":
            self.draw_hand(sp, part)
        self.deco_limb(sp, part, k)

    def draw_hand(self, sp, part):
        if self.hand != self.forearm:
            h = ("circle", 0, -L_ARM_L, self.hand_r)
            sp.fill([h], self.hand)
            sp.line(arc(0, -L_ARM_L, self.hand_r, 15, 165), FACE_W)

    def foot_shape(self):
        return foot_pts()

    def draw_foot(self, sp, part):
        sp.axis = ((-0.06, 0.04), (0.14, -0.1))
        pts = self.foot_shape()
        sp.solid([pts], self.shoe)
        if self.sole:
            seam(sp, pts, FOOT_SOLE + 0.022, self.sole)
        self.deco_foot(sp, part)

    # hooks --------------------------------------------------------------
    def deco_head(self, sp):
        pass

    def deco_face(self, sp):
        pass

    def deco_torso(self, sp, part):
        pass

    def deco_limb(self, sp, part, k):
        pass

    def deco_foot(self, sp, part):
        pass

    def details(self):
        return []

    # shared detail builders ----------------------------------------------
    def belt(self, colour, buckle=None, y=0.02, h=0.05, name="belt"):
        def draw(sp):
            sp.axis = ((-TORSO_HW, y + h), (TORSO_HW, y - h))
            b = band(torso_pts("spine1"), y - h / 2, y + h / 2)
            sp.solid([b], colour)
            if buckle:
                bk = rrect(0.03, y - h / 2 - 0.008, 0.085, y + h / 2 + 0.008, 0.01)
                sp.solid([bk], buckle)
                sp.flat([rrect(0.045, y - h / 2 + 0.006, 0.07, y + h / 2 - 0.006, 0.004)], darken(buckle, 0.35))
        r = (-TORSO_HW - 0.06, y - h / 2 - 0.05, TORSO_HW + 0.06, y + h / 2 + 0.05)
        return Detail("spine1", name, r, draw, 1)

    def shoes(self, draw, name="shoe", rect=(-0.18, FOOT_SOLE - 0.07, 0.36, 0.12)):
        return [Detail(p, name, rect, draw, 1) for p in ("footL", "footR")]

    def gloves(self, colour, name="glove", cuff=None):
        def draw(sp):
            sp.axis = limb_axis(self.hand_r)
            g = [("circle", 0, -L_ARM_L, self.hand_r + 0.008)]
            c = rrect(-self.limb_r - 0.012, -L_ARM_L + 0.03, self.limb_r + 0.012, -L_ARM_L + 0.085, 0.02)
            sp.solid([c] + g, colour)
            if cuff:
                sp.fill([c], cuff)
            sp.line([(-self.limb_r - 0.004, -L_ARM_L + 0.03), (self.limb_r + 0.004, -L_ARM_L + 0.03)], FACE_W)
            sp.line(arc(0.02, -L_ARM_L - 0.01, 0.035, 200, 300), 2)
        rect = (-0.15, -L_ARM_L - 0.15, 0.15, -L_ARM_L + 0.16)
        return [Detail(p, name, rect, draw, 1) for p in ("armLL", "armRL")]


def dome(cut, tilt=-8.0, grow=0.012, lift=0.0, cx=0.0):
    """The top of the head above a tilted line: the crown that hats and hair sit on."""
    return band(circle_pts(cx, HEAD_C + lift, HEAD_R + grow), cut, HEAD_C + 1.0, tilt)


HAT_RECT = (-0.25, HEAD_C - 0.06, 0.3, HEAD_C + HEAD_R + 0.16)


def cap_detail(name, colour, stripe=None):
    """A peaked cap sitting high on the head, bill forward."""
    def draw(sp):
        sp.axis = ((-0.1, HEAD_C + 0.18), (0.1, HEAD_C + 0.05))
        crown = dome(HEAD_C + 0.1, 4, 0.004, 0.03)
        bill = rot_pts(rrect(0.05, HEAD_C + 0.1, 0.24, HEAD_C + 0.127, 0.013), 14, 0.05, HEAD_C + 0.113)
        sp.solid([bill, crown], colour)
        sp.fill([bill], darken(colour, 0.15))
        if stripe:
            sp.fill([band(crown, HEAD_C + 0.1, HEAD_C + 0.12, 4)], stripe)
            seam(sp, crown, HEAD_C + 0.12, None, 2, 4)
        sp.solid([("circle", -0.012, HEAD_C + HEAD_R + 0.035, 0.014)], colour)
        sp.shine(-0.05, HEAD_C + 0.15, 0.04, 0.014, 25, 0.45)
    return Detail("head", name, HAT_RECT, draw)


class Stickman(Look):
    """The starter: a white crash doll in green shorts, sweatband and trainers."""

    def setup(self):
        self.skin = self.body
        self.pants = self.trim
        self.shin = self.body
        self.thigh = self.body
        self.shoe = self.trim
        self.sole = WHITE

    def deco_limb(self, sp, part, k):
        if k == "legU":
            seam(sp, limb_pts(k, self.limb_r), -0.17, self.trim, upper=True)

    def details(self):
        return [cap_detail("cap", self.trim, WHITE)]


def stripe(sp, pts, lo, hi, colour, angle=0.0, width=FACE_W):
    """A coloured band across a silhouette with inked edges."""
    sp.fill([band(pts, lo, hi, angle)], colour)
    seam(sp, pts, lo, None, width, angle)
    seam(sp, pts, hi, None, width, angle)


def within(poly, convex):
    """A polygon cut to the inside of a convex one (counter-clockwise)."""
    for i in range(len(convex)):
        (ax, ay), (bx, by) = convex[i], convex[(i + 1) % len(convex)]
        nx, ny = by - ay, -(bx - ax)
        poly = clip(poly, nx, ny, nx * ax + ny * ay)
        if len(poly) < 3:
            return []
    return poly


def dots(sp, pts, colour, spots, r=0.022):
    """Polka dots kept inside a convex silhouette."""
    for x, y in spots:
        d = within(circle_pts(x, y, r, 30), pts)
        if d:
            sp.fill([d], colour, flat=True)


def rivets(sp, spots, colour, r=0.011):
    for x, y in spots:
        sp.flat([("circle", x, y, r)], darken(colour, 0.25))
        sp.flat([("circle", x - r * 0.3, y + r * 0.3, r * 0.45)], lighten(colour, 0.5))


def torn_hem(sp, pts, y, cloth, under, teeth=4, depth=0.03, up=True):
    """Cloth over a silhouette ending in a torn zig-zag: above y when up, else below."""
    xs = [x for x, _ in pts]
    x0, x1 = min(xs), max(xs)
    sp.fill([above(pts, y - depth) if up else below(pts, y + depth)], cloth)
    step = (x1 - x0) / teeth
    zig = []
    for i in range(teeth):
        xa = x0 + i * step
        tri = [(xa, y - depth), (xa + step / 2, y), (xa + step, y - depth)] if up else \
              [(xa, y + depth), (xa + step, y + depth), (xa + step / 2, y)]
        t = within(tri, pts)
        if t:
            sp.fill([t], under)
        zig += [(xa, y - depth if up else y + depth), (xa + step / 2, y)]
    zig.append((x1, y - depth if up else y + depth))
    inner = [(x, yy) for x, yy in zig if within(circle_pts(x, yy, 0.004, 60), pts)]
    if len(inner) >= 2:
        sp.line(inner, FACE_W)


class Ninja(Look):
    face_style = {"eyes": "narrow", "brows": "angry", "mouth": "none", "white": WHITE}
    nose = False
    ear = False

    def setup(self):
        self.head_col = self.body
        self.hand = self.body
        self.shoe = darken(self.body, 0.15)
        self.skin = self.body

    def draw_face(self, sp):
        slit = ahead(band(circle_pts(0, HEAD_C, HEAD_R), HEAD_C - 0.045, HEAD_C + 0.062, -4), -0.035)
        sp.fill([slit], SKIN_TONE)
        seam(sp, slit, HEAD_C - 0.045, None, FACE_W, -4)
        seam(sp, slit, HEAD_C + 0.062, None, FACE_W, -4)
        sp.line([(-0.035, HEAD_C - 0.043), (-0.035, HEAD_C + 0.06)], FACE_W)
        face(sp, 0, HEAD_C, eyes="narrow", brows="angry", mouth="none", look=(0.014, 0))
        sp.line([(0.03, HEAD_C - 0.1), (0.1, HEAD_C - 0.085)], 2, lighten(self.body, 0.3), 0.8)

    def deco_torso(self, sp, part):
        if part == "spine3":
            sp.line([(0.1, 0.2), (0.02, 0.05), (-0.04, 0.0)], FACE_W, lighten(self.body, 0.3))
            sp.line([(0.02, 0.05), (0.11, 0.08)], FACE_W, lighten(self.body, 0.3))

    def deco_limb(self, sp, part, k):
        pts = limb_pts(k, self.limb_r)
        if k == "armL":
            for y in (-0.14, -0.185):
                stripe(sp, pts, y - 0.018, y + 0.018, self.detail, 12)
        if k == "legL":
            for y in (-0.28, -0.33):
                stripe(sp, pts, y - 0.02, y + 0.02, self.detail, -12)

    def deco_foot(self, sp, part):
        sp.line([(0.11, FOOT_SOLE + 0.01), (0.13, FOOT_SOLE + 0.055)], FACE_W)

    def details(self):
        red = self.trim

        def band_draw(sp):
            sp.axis = ((-0.1, HEAD_C + 0.14), (0.1, HEAD_C + 0.04))
            tails = [rot_pts(rrect(-0.27, HEAD_C + 0.05, -0.11, HEAD_C + 0.085, 0.017), 18, -0.11, HEAD_C + 0.07),
                     rot_pts(rrect(-0.24, HEAD_C + 0.02, -0.11, HEAD_C + 0.052, 0.016), 38, -0.11, HEAD_C + 0.05)]
            sp.solid(tails, darken(red, 0.12))
            b = band(circle_pts(0, HEAD_C, HEAD_R + 0.008), HEAD_C + 0.066, HEAD_C + 0.108, -6)
            sp.solid([b, ("circle", -0.13, HEAD_C + 0.075, 0.027)], red)
            sp.line([(-0.08, HEAD_C + 0.1), (0.1, HEAD_C + 0.082)], 2, WHITE, 0.5)

        def sash_draw(sp):
            sp.axis = ((-0.12, 0.1), (0.12, -0.05))
            tails = [rot_pts(rrect(-0.19, -0.12, -0.14, 0.06, 0.02), -18, -0.15, 0.05),
                     rot_pts(rrect(-0.17, -0.1, -0.125, 0.06, 0.02), -4, -0.14, 0.05)]
            sp.solid(tails, darken(red, 0.12))
            b = band(torso_pts("spine1"), 0.02, 0.075, -5)
            sp.solid([b, ("circle", -0.13, 0.05, 0.03)], red)

        def sword_draw(sp):
            sp.axis = ((-0.05, 0.4), (0.05, -0.1))
            blade = rot_pts(rrect(-0.022, -0.06, 0.022, 0.33, 0.02), 28, 0, 0.1)
            grip = rot_pts(rrect(-0.02, 0.34, 0.02, 0.5, 0.015), 28, 0, 0.1)
            guard = rot_pts(rrect(-0.045, 0.325, 0.045, 0.345, 0.008), 28, 0, 0.1)
            sp.solid([blade], INK)
            sp.solid([grip], red)
            sp.solid([guard], GOLD)
        return [Detail("head", "band", (-0.34, HEAD_C - 0.1, 0.2, HEAD_C + 0.18), band_draw),
                Detail("spine1", "belt", (-0.27, -0.19, 0.2, 0.14), sash_draw),
                Detail("spine3", "sword", (-0.36, -0.16, 0.12, 0.54), sword_draw, -1)]


class Robot(Look):
    nose = False
    ear = False

    def setup(self):
        self.head_col = self.body
        self.hand = darken(self.body, 0.25)
        self.shoe = darken(self.body, 0.2)
        self.skin = self.body
        self.sole = self.detail

    def head_shapes(self):
        return [rrect(-0.135, HEAD_C - 0.125, 0.138, HEAD_C + 0.13, 0.05), rrect(-0.04, -0.03, 0.04, 0.08, 0.01)]

    def draw_face(self, sp):
        screen = rrect(-0.01, HEAD_C - 0.1, 0.128, HEAD_C + 0.075, 0.03)
        sp.solid([screen], "#20283A", flat=True)
        for ex, w in ((0.03, 0.035), (0.098, 0.026)):
            eye = [(ex - w / 2, HEAD_C - 0.01), (ex + w / 2, HEAD_C - 0.01), (ex + w / 2, HEAD_C + 0.04),
                   (ex - w / 2, HEAD_C + 0.028)]
            sp.flat([eye], self.trim)
            sp.flat([rrect(ex - w / 4, HEAD_C + 0.0, ex + w / 6, HEAD_C + 0.02, 0.004)], WHITE, 0.8)
        wave = [(0.015 + i * 0.013, HEAD_C - 0.065 + (0.012 if i % 2 else -0.004)) for i in range(8)]
        sp.line(wave, FACE_W, self.trim)
        sp.shine(0.03, HEAD_C + 0.058, 0.03, 0.008, 0, 0.35)
        sp.solid([("circle", -0.06, HEAD_C, 0.035)], self.trim)
        sp.flat([("circle", -0.06, HEAD_C, 0.014)], darken(self.trim, 0.4))
        rivets(sp, [(-0.11, HEAD_C + 0.1), (-0.11, HEAD_C - 0.1), (0.0, HEAD_C + 0.105)], self.body)

    def deco_torso(self, sp, part):
        if part == "spine2":
            for y in (0.05, 0.1, 0.15):
                seam(sp, self.torso_shape(part), y, None, 2)
        if part == "spine1":
            rivets(sp, [(-0.08, 0.05), (0.08, 0.05)], self.body)
            sp.fill([band(torso_pts(part), -0.02, 0.03)], darken(self.body, 0.12))
        if part == "spine3":
            rivets(sp, [(-0.09, 0.03), (-0.09, 0.17)], self.body)

    def deco_limb(self, sp, part, k):
        pts = limb_pts(k, self.limb_r)
        length = LIMB_LEN[k]
        seam(sp, pts, -length * 0.5, None, 2)
        sp.line([(-0.022, -0.05), (-0.022, -length + 0.06)], 2, lighten(self.body, 0.4), 0.7)
        if k in ("armL", "legL"):
            sp.solid([("circle", 0, 0, 0.04)], self.trim)
            sp.flat([("circle", 0, 0, 0.015)], darken(self.trim, 0.45))
        if k == "armL":
            sp.line([(-0.03, -L_ARM_L - 0.035), (0.0, -L_ARM_L - 0.01), (0.03, -L_ARM_L - 0.035)], FACE_W)

    def foot_shape(self):
        return rrect(-0.075, FOOT_SOLE, 0.2, 0.03, 0.025)

    def details(self):
        def antenna(sp):
            sp.axis = ((-0.03, 0.5), (0.03, 0.3))
            sp.solid([rrect(-0.012, HEAD_C + 0.12, 0.012, HEAD_C + 0.23, 0.01),
                      ("circle", 0, HEAD_C + 0.245, 0.03)], darken(self.body, 0.2))
            sp.fill([("circle", 0, HEAD_C + 0.245, 0.03)], self.detail)
            sp.shine(-0.01, HEAD_C + 0.255, 0.012, 0.008, 0, 0.8)
            sp.solid([rrect(-0.04, HEAD_C + 0.115, 0.04, HEAD_C + 0.145, 0.012)], self.body)

        def panel(sp):
            sp.axis = ((0, 0.2), (0.1, 0.0))
            pan = rrect(-0.02, 0.04, 0.11, 0.17, 0.02)
            sp.solid([pan], darken(self.body, 0.3), flat=True)
            for i, c in enumerate((self.detail, self.trim, COL["danger"])):
                sp.solid([("circle", 0.012 + i * 0.033, 0.135, 0.012)], c, flat=True)
            for i in range(3):
                sp.line([(0.005, 0.09 - i * 0.022), (0.09, 0.09 - i * 0.022)], 2, self.trim)

        def belt(sp):
            sp.axis = ((-0.12, 0.1), (0.12, -0.05))
            b = band(torso_pts("spine1"), 0.035, 0.085, 0)
            sp.solid([b], self.detail)
            for i in range(6):
                x = -0.14 + i * 0.055
                sp.fill([band(b, x, x + 0.025, 90 - 35)], INK, flat=True)
        return [Detail("head", "antenna", (-0.08, HEAD_C + 0.08, 0.08, HEAD_C + 0.3), antenna),
                Detail("spine3", "panel", (-0.06, 0.0, 0.16, 0.21), panel),
                Detail("spine1", "belt", (-0.19, -0.04, 0.19, 0.14), belt)]


class Pirate(Look):
    face_style = {"eyes": "round", "brows": "angry", "mouth": "grin"}

    def setup(self):
        self.shirt = COL["panel"]
        self.forearm = self.skin
        self.pants = self.detail
        self.shoe = darken(HZ["wood"], 0.45)
        self.sole = darken(HZ["wood"], 0.7)

    def deco_face(self, sp):
        goatee = hull(circle_pts(0.085, HEAD_C - 0.118, 0.022) + circle_pts(0.05, HEAD_C - 0.115, 0.02))
        sp.solid([goatee], self.detail)
        sp.line([(0.04, HEAD_C - 0.035), (0.08, HEAD_C - 0.028), (0.128, HEAD_C - 0.045)], 5, self.detail)

    def draw_face(self, sp):
        face(sp, 0, HEAD_C, eyes="round", brows="angry", mouth="grin", far_eye=False, ring=self.ring())
        sp.flat([rrect(0.083, HEAD_C - 0.058, 0.1, HEAD_C - 0.042, 0.003)], GOLD)

    def deco_torso(self, sp, part):
        pts = self.torso_shape(part)
        if part in ("spine2", "spine3"):
            for y in (0.035, 0.115, 0.195):
                stripe(sp, pts, y, y + 0.04, self.trim, 0, 2)

    def deco_limb(self, sp, part, k):
        pts = limb_pts(k, self.limb_r)
        if k == "armU":
            for y in (-0.06, -0.16, -0.26):
                stripe(sp, pts, y - 0.02, y + 0.02, self.trim, 0, 2)
        if k == "armL":
            seam(sp, pts, -0.06, COL["panel"], FACE_W, 0, upper=True)
        if k == "legL":
            seam(sp, pts, -0.17, self.shoe, FACE_W, 0)
            sp.fill([band(pts, -0.2, -0.17)], darken(self.shoe, 0.15))
            seam(sp, pts, -0.2, None, FACE_W)

    def sprite(self, part):
        if part == "armRL":  # the hook hand: no hand, a wooden cup takes its place
            sp = Sprite(part_rect(part), far=False)
            sp.axis = limb_axis(self.limb_r)
            pts = stadium(0, 0, -L_ARM_L + 0.04, self.limb_r)
            sp.solid([pts], self.skin)
            seam(sp, pts, -0.06, COL["panel"], FACE_W, 0, upper=True)
            return sp
        return super().sprite(part)

    def details(self):
        dark = self.detail

        def hat(sp):
            sp.axis = ((-0.1, HEAD_C + 0.3), (0.1, HEAD_C + 0.08))
            crown = dome(HEAD_C + 0.08, -5, 0.01, 0.035)
            brim = [(-0.25, HEAD_C + 0.16), (-0.19, HEAD_C + 0.095), (0.0, HEAD_C + 0.07), (0.17, HEAD_C + 0.085),
                    (0.27, HEAD_C + 0.2), (0.17, HEAD_C + 0.13), (0.0, HEAD_C + 0.12), (-0.16, HEAD_C + 0.135)]
            sp.solid([crown, brim], dark)
            sp.fill([brim], lighten(dark, 0.08))
            sp.line(brim[:5], FACE_W, GOLD)
            sp.flat([("circle", 0.0, HEAD_C + 0.19, 0.03)], WHITE)
            sp.flat([("circle", -0.01, HEAD_C + 0.195, 0.008), ("circle", 0.012, HEAD_C + 0.195, 0.008)], dark)
            sp.line([(-0.03, HEAD_C + 0.145), (0.03, HEAD_C + 0.165)], 3, WHITE)
            sp.line([(-0.03, HEAD_C + 0.165), (0.03, HEAD_C + 0.145)], 3, WHITE)

        def patch(sp):
            sp.axis = ((0, 0.3), (0.1, 0.1))
            strap = band(circle_pts(0, HEAD_C, HEAD_R + 0.006), HEAD_C + 0.03, HEAD_C + 0.05, 24)
            sp.solid([strap], dark)
            sp.solid([("ellipse", 0.108, HEAD_C + 0.01, 0.03, 0.042)], dark)
            sp.shine(0.1, HEAD_C + 0.025, 0.012, 0.008, 20, 0.4)

        def hook(sp):
            sp.axis = ((-0.05, -0.2), (0.05, -0.3))
            cup = [(-0.055, -L_ARM_L + 0.06), (0.055, -L_ARM_L + 0.06), (0.04, -L_ARM_L - 0.02), (-0.04, -L_ARM_L - 0.02)]
            sp.solid([cup], HZ["wood"])
            pts = [(0.0, -L_ARM_L - 0.02), (0.0, -L_ARM_L - 0.07)] + arc(0.04, -L_ARM_L - 0.08, 0.04, 180, 350)
            sp.line(pts, 2 * OW + 6, INK)
            sp.line(pts, 6, HZ["metal"])
            sp.line(pts[:3], 2, WHITE, 0.6)
        return [Detail("head", "hat", HAT_RECT, hat, 2), Detail("head", "patch", (-0.18, HEAD_C - 0.08, 0.14, HEAD_C + 0.18), patch),
                self.belt(dark, GOLD), Detail("armRL", "hook", (-0.12, -L_ARM_L - 0.18, 0.14, -L_ARM_L + 0.12), hook)]


class Zombie(Look):
    face_style = {"eyes": "wide", "brows": "none", "mouth": "none"}
    ear = True

    def setup(self):
        self.skin = self.body
        self.shirt = self.trim
        self.belly = self.body
        self.forearm = self.body
        self.pants = COL["neutral"]
        self.shin = self.body
        self.shoe = darken(HZ["wood"], 0.5)

    def draw_face(self, sp):
        (ex, ey, rx, ry), (fx, fy, frx, fry) = eye_positions(0, HEAD_C)
        sp.flat([("ellipse", ex, ey, rx * 1.15, ry * 1.1)], lighten(self.detail, 0.85))
        sp.outline([("ellipse", ex, ey, rx * 1.15, ry * 1.1)], FACE_W)
        sp.flat([("circle", ex + 0.01, ey - 0.012, 0.012)], INK)
        sp.line([(fx - 0.02, fy + 0.005), (fx + 0.02, fy - 0.004)], BROW_W)
        sp.line([(ex - 0.04, ey + 0.075), (ex + 0.03, ey + 0.06)], BROW_W)
        mouth = [(0.03, HEAD_C - 0.045), (0.125, HEAD_C - 0.05), (0.115, HEAD_C - 0.1), (0.045, HEAD_C - 0.095)]
        sp.flat([mouth], MOUTH)
        for i in range(3):
            x = 0.045 + i * 0.027
            sp.flat([[(x, HEAD_C - 0.047), (x + 0.018, HEAD_C - 0.048), (x + 0.009, HEAD_C - 0.066)]], lighten(self.body, 0.7))
        sp.outline([mouth], FACE_W)
        sp.flat([rrect(0.105, HEAD_C - 0.14, 0.118, HEAD_C - 0.095, 0.006)], self.detail)
        for i in range(4):  # stitched scar over the crown
            x = -0.09 + i * 0.04
            sp.line([(x, HEAD_C + 0.085 + i * 0.008), (x + 0.012, HEAD_C + 0.115 + i * 0.008)], 2)
        sp.line([(-0.1, HEAD_C + 0.1), (0.04, HEAD_C + 0.125)], 2)

    def deco_torso(self, sp, part):
        pts = self.torso_shape(part)
        if part == "spine2":
            torn_hem(sp, pts, 0.1, self.trim, self.body, 4, 0.035)
            sp.line([(0.03, 0.02), (0.06, 0.05)], 2)
            sp.line([(0.07, 0.02), (0.04, 0.05)], 2)
        if part == "spine3":
            sp.flat([("ellipse", 0.06, 0.08, 0.03, 0.022)], darken(self.trim, 0.3))
            sp.line([(-0.05, 0.15), (-0.02, 0.05)], 2, darken(self.trim, 0.35))

    def deco_limb(self, sp, part, k):
        pts = limb_pts(k, self.limb_r)
        if k == "armU":
            torn_hem(sp, pts, -0.2, self.trim, self.body, 3, 0.04)
        if k == "legL":
            torn_hem(sp, pts, -0.1, self.pants, self.body, 3, 0.04, up=True)
        if k == "armL":
            sp.line([(-0.02, -0.08), (0.02, -0.12)], 2)
            sp.line([(0.02, -0.08), (-0.02, -0.12)], 2)

    def details(self):
        def hair(sp):
            sp.axis = ((-0.1, HEAD_C + 0.2), (0.1, HEAD_C + 0.05))
            tufts = [[(-0.15, HEAD_C + 0.02), (-0.2, HEAD_C + 0.09), (-0.12, HEAD_C + 0.08), (-0.16, HEAD_C + 0.16),
                      (-0.07, HEAD_C + 0.13), (-0.06, HEAD_C + 0.2), (0.0, HEAD_C + 0.14), (0.05, HEAD_C + 0.19),
                      (0.07, HEAD_C + 0.12), (0.13, HEAD_C + 0.14), (0.1, HEAD_C + 0.085)]]
            crown = dome(HEAD_C + 0.075, -12, 0.008)
            sp.solid([hull(crown), tufts[0]], darken(self.trim, 0.35))
            sp.line([(-0.06, HEAD_C + 0.1), (-0.02, HEAD_C + 0.14)], 2, lighten(self.trim, 0.2))
            sp.line([(0.02, HEAD_C + 0.1), (0.05, HEAD_C + 0.14)], 2, lighten(self.trim, 0.2))
        return [Detail("head", "hair", HAT_RECT, hair, 2), self.belt(darken(HZ["wood"], 0.3), HZ["metal"], 0.035, 0.035)]
class Clown(Look):
    face_style = {"eyes": "round", "brows": "raised", "mouth": "grin"}
    nose = False

    def setup(self):
        self.skin = self.body
        self.shirt = self.trim
        self.sleeve = self.detail
        self.pants = self.trim
        self.thigh = self.detail
        self.shin = self.detail
        self.hand = WHITE
        self.shoe = self.trim
        self.limb_r = LIMB_R + 0.008

    def deco_face(self, sp):
        for ex, ey in ((0.042, HEAD_C + 0.008), (0.108, HEAD_C + 0.008)):
            sp.flat([[(ex, ey + 0.095), (ex + 0.012, ey + 0.07), (ex, ey + 0.06), (ex - 0.012, ey + 0.07)]], self.trim)
        sp.line(arc(0.075, HEAD_C - 0.03, 0.062, 215, 330), 3, COL["danger"])

    def deco_torso(self, sp, part):
        pts = self.torso_shape(part)
        spots = [(-0.06, -0.05), (0.05, 0.02)] if part == "spine1" else [(-0.06, 0.04), (0.05, 0.12), (-0.04, 0.17)]
        dots(sp, pts, self.detail, spots, 0.022)
        if part in ("spine2", "spine3"):
            for y in (0.06, 0.15):
                sp.solid([("circle", 0.118, y, 0.02)], WHITE, flat=True)

    def deco_limb(self, sp, part, k):
        pts = limb_pts(k, self.limb_r)
        dots(sp, pts, self.trim, [(0.02, -0.08), (-0.03, -0.2), (0.035, -0.31)], 0.02)
        if k == "armL":
            stripe(sp, pts, -0.2, -0.165, self.trim, 0, 2)

    def details(self):
        def hair(sp):
            sp.axis = ((-0.15, HEAD_C + 0.15), (0.05, HEAD_C - 0.05))
            puffs = []
            for cx, cy, r in ((-0.13, HEAD_C + 0.07, 0.055), (-0.16, HEAD_C - 0.0, 0.05), (-0.12, HEAD_C - 0.07, 0.045),
                              (-0.07, HEAD_C + 0.12, 0.045), (0.0, HEAD_C + 0.13, 0.035)):
                puffs.append(("circle", cx, cy, r))
            sp.solid(puffs, self.trim)
            for cx, cy, r in ((-0.14, HEAD_C + 0.09, 0.02), (-0.17, HEAD_C + 0.02, 0.018), (-0.075, HEAD_C + 0.14, 0.016)):
                sp.shine(cx, cy, r, r * 0.6, 30, 0.45)

        def nose(sp):
            sp.axis = ((0.1, HEAD_C + 0.04), (0.2, HEAD_C - 0.05))
            sp.solid([("circle", 0.14, HEAD_C - 0.012, 0.038)], COL["danger"])
            sp.shine(0.128, HEAD_C + 0.002, 0.013, 0.009, 30, 0.8)

        def collar(sp):
            sp.axis = ((-0.15, 0.3), (0.15, 0.15))
            pts = []
            for i in range(10):
                a0 = 180 - i * 18
                pts.append(("ellipse", 0.17 * math.cos(math.radians(a0)) * 0.9, 0.215 + 0.035 * math.sin(math.radians(a0)) - 0.01,
                            0.04, 0.035))
            sp.solid(pts, WHITE)
            sp.fill(pts[::2], self.detail)

        def shoe(sp):
            sp.axis = ((-0.05, 0.05), (0.2, -0.1))
            pts = hull(circle_pts(-0.02, FOOT_SOLE + 0.05, 0.05) + circle_pts(0.22, FOOT_SOLE + 0.05, 0.05)
                       + circle_pts(0.0, 0.0, 0.045))
            sp.solid([pts], self.trim)
            seam(sp, pts, FOOT_SOLE + 0.02, self.detail, 2)
            sp.shine(0.2, FOOT_SOLE + 0.075, 0.025, 0.012, 10, 0.6)
        return [Detail("head", "hair", (-0.26, HEAD_C - 0.16, 0.08, HEAD_C + 0.2), hair, -1),
                Detail("head", "nose", (0.06, HEAD_C - 0.09, 0.22, HEAD_C + 0.07), nose, 2),
                Detail("spine3", "collar", (-0.25, 0.12, 0.25, 0.3), collar, 8),
                *self.shoes(shoe, rect=(-0.14, FOOT_SOLE - 0.06, 0.32, 0.1)),
                *self.gloves(WHITE)]


class Knight(Look):
    face_style = {"eyes": "round", "brows": "angry", "mouth": "grit"}

    def setup(self):
        self.shirt = self.body
        self.belly = self.trim
        self.pants = self.body
        self.hand = darken(self.body, 0.12)
        self.shoe = self.body
        self.limb_r = LIMB_R + 0.006

    def deco_torso(self, sp, part):
        pts = self.torso_shape(part)
        if part == "spine2":
            c = [(0.065, 0.03), (0.095, 0.03), (0.095, 0.08), (0.125, 0.08), (0.125, 0.11), (0.095, 0.11),
                 (0.095, 0.155), (0.065, 0.155), (0.065, 0.11), (0.035, 0.11), (0.035, 0.08), (0.065, 0.08)]
            sp.fill([within(c, pts) or c], self.detail, flat=True)
        if part == "spine3":
            seam(sp, pts, 0.11, None, 2)
            sp.line(arc(0.0, 0.21, 0.1, 20, 160), FACE_W, self.detail)
            sp.shine(-0.04, 0.14, 0.05, 0.02, 80, 0.5)
        if part == "spine1":
            for y in (-0.04, 0.03):
                seam(sp, pts, y, None, 2)

    def deco_limb(self, sp, part, k):
        pts = limb_pts(k, self.limb_r)
        length = LIMB_LEN[k]
        seam(sp, pts, -length * 0.55, None, 2)
        sp.line([(-0.025, -0.04), (-0.025, -length + 0.06)], 2, WHITE, 0.55)
        if k in ("armL", "legL"):
            sp.solid([("circle", 0, 0, 0.05)], self.body)
            sp.flat([("circle", 0.0, 0.0, 0.022)], self.detail)

    def deco_foot(self, sp, part):
        pts = self.foot_shape()
        for x in (0.07, 0.13):
            seam(sp, pts, x, None, 2, 80)

    def details(self):
        def helmet(sp):
            sp.axis = ((-0.1, HEAD_C + 0.15), (0.12, HEAD_C - 0.1))
            c = circle_pts(0, HEAD_C, HEAD_R + 0.014)
            crown = band(c, HEAD_C + 0.092, HEAD_C + 1, 0)
            back = behind(c, -0.03)
            chin = band(ahead(c, -0.04), HEAD_C - 0.2, HEAD_C - 0.112, 10)
            sp.solid([crown, back, chin], self.body)
            sp.line(arc(0, HEAD_C, HEAD_R - 0.01, 100, 160), 2, WHITE, 0.6)
            rivets(sp, [(-0.09, HEAD_C - 0.05), (-0.06, HEAD_C + 0.12), (0.05, HEAD_C + 0.13)], self.body)
            sp.fill([band(crown, HEAD_C + 0.092, HEAD_C + 0.115, 0)], self.detail)
            sp.fill([band(back, -0.06, -0.03, 90)], self.detail)

        def plume(sp):
            sp.axis = ((-0.2, HEAD_C + 0.3), (0.0, HEAD_C + 0.1))
            feathers = []
            for i, (ang, ln) in enumerate(((100, 0.16), (125, 0.19), (150, 0.18), (172, 0.15))):
                base = (-0.01, HEAD_C + HEAD_R - 0.0)
                tip = (base[0] + ln * math.cos(math.radians(ang)), base[1] + ln * math.sin(math.radians(ang)) * 0.9)
                mid = ((base[0] + tip[0]) / 2, (base[1] + tip[1]) / 2)
                feathers.append(("ellipse", mid[0], mid[1], ln / 2 + 0.02, 0.03, ang))
            sp.solid(feathers, self.trim)
            for f in feathers[1::2]:
                sp.fill([f], lighten(self.trim, 0.2))
            sp.solid([rrect(-0.04, HEAD_C + HEAD_R - 0.01, 0.03, HEAD_C + HEAD_R + 0.03, 0.01)], self.detail)
        return [Detail("head", "helmet", HAT_RECT, helmet, 2),
                Detail("head", "plume", (-0.3, HEAD_C + 0.05, 0.12, HEAD_C + 0.36), plume, 1),
                self.belt(darken(HZ["wood"], 0.35), self.detail)]


class Astronaut(Look):
    face_style = {"eyes": "wide", "brows": "raised", "mouth": "shout"}

    def setup(self):
        self.shirt = self.body
        self.pants = self.body
        self.shoe = self.body
        self.sole = self.trim
        self.limb_r = LIMB_R + 0.012
        self.hand = self.trim

    def deco_torso(self, sp, part):
        pts = self.torso_shape(part)
        if part == "spine3":
            pan = rrect(0.02, 0.04, 0.12, 0.12, 0.015)
            sp.solid([within(pan, pts) or pan], darken(self.body, 0.12), flat=True)
            sp.flat([("circle", 0.045, 0.08, 0.013)], self.trim)
            sp.flat([("circle", 0.085, 0.08, 0.013)], self.detail)
        if part == "spine2":
            stripe(sp, pts, 0.05, 0.08, self.trim, 0, 2)
        if part == "spine1":
            seam(sp, pts, 0.045, None, 2)

    def deco_limb(self, sp, part, k):
        pts = limb_pts(k, self.limb_r)
        length = LIMB_LEN[k]
        if k in ("armU", "legU"):
            stripe(sp, pts, -length * 0.55, -length * 0.4, self.trim, 0, 2)
        for y in (-length * 0.75, -length * 0.25):
            seam(sp, pts, y, None, 2)

    def foot_shape(self):
        return foot_pts(0.05, 0.155, 0.045, 0.07, 0.01)

    def details(self):
        r = HEAD_R + 0.045

        def shell(sp):
            sp.axis = ((-0.15, HEAD_C + 0.15), (0.15, HEAD_C - 0.15))
            c = circle_pts(0.01, HEAD_C + 0.005, r)
            sp.solid([c], self.body)
            sp.fill([band(c, HEAD_C - r, HEAD_C - r + 0.045)], darken(self.body, 0.12))
            stripe(sp, c, HEAD_C + 0.09, HEAD_C + 0.12, self.trim, -30, 2)
            sp.solid([("circle", -0.17, HEAD_C + 0.0, 0.03)], self.trim)

        def visor(sp):
            c = circle_pts(0.01, HEAD_C + 0.005, r)
            front = ahead(c, -0.04)
            sp.axis = ((-0.05, HEAD_C + 0.2), (0.2, HEAD_C - 0.2))
            sp.fill([front], self.detail, opacity=0.22)
            sp.outline([c], OW)
            sp.line(arc(0.01, HEAD_C + 0.005, r - 0.03, 38, 72), 5, WHITE, 0.85)
            sp.line(arc(0.01, HEAD_C + 0.005, r - 0.03, 79, 88), 5, WHITE, 0.85)

        def pack(sp):
            sp.axis = ((-0.3, 0.3), (-0.1, 0.0))
            box = rrect(-0.27, -0.06, -0.06, 0.31, 0.04)
            sp.solid([box], darken(self.body, 0.05))
            stripe(sp, box, 0.18, 0.21, self.trim, 0, 2)
            sp.solid([rrect(-0.25, 0.28, -0.21, 0.36, 0.012)], HZ["metal"])
        return [Detail("head", "shell", (-0.28, HEAD_C - 0.26, 0.28, HEAD_C + 0.26), shell, -1),
                Detail("head", "visor", (-0.28, HEAD_C - 0.26, 0.28, HEAD_C + 0.26), visor, 3),
                Detail("spine3", "pack", (-0.33, -0.12, 0.0, 0.42), pack, -2),
                *self.gloves(self.trim, cuff=self.body)]


class Skeleton(Look):
    nose = False
    ear = False

    def setup(self):
        self.skin = self.body
        self.shoe = self.body
        self.hand = self.body
        self.limb_r = 0.03

    def head_shapes(self):
        jaw = hull(circle_pts(0.075, HEAD_C - 0.1, 0.045) + circle_pts(-0.01, HEAD_C - 0.08, 0.05))
        return [("circle", 0, HEAD_C + 0.012, HEAD_R - 0.004), jaw, rrect(-0.035, -0.03, 0.035, 0.06, 0.015)]

    def draw_face(self, sp):
        (ex, ey, rx, ry), (fx, fy, frx, fry) = eye_positions(0, HEAD_C)
        sock = [("ellipse", ex - 0.002, ey + 0.002, rx * 1.1, ry * 1.0, 8), ("ellipse", fx, fy, frx * 1.1, fry * 0.95)]
        sp.flat(sock, self.trim)
        sp.flat([("circle", ex + 0.01, ey - 0.005, 0.012), ("circle", fx + 0.006, fy - 0.005, 0.01)], WHITE)
        sp.flat([[(0.12, HEAD_C - 0.03), (0.135, HEAD_C - 0.055), (0.11, HEAD_C - 0.055)]], self.trim)
        teeth = rrect(0.03, HEAD_C - 0.1, 0.13, HEAD_C - 0.065, 0.01)
        sp.flat([teeth], lighten(self.body, 0.5))
        sp.line([(0.03, HEAD_C - 0.082), (0.128, HEAD_C - 0.082)], 2)
        for x in (0.055, 0.08, 0.105):
            sp.line([(x, HEAD_C - 0.1), (x, HEAD_C - 0.065)], 2)
        sp.outline([teeth], FACE_W)
        sp.line([(ex - 0.04, ey + 0.07), (ex + 0.03, ey + 0.06)], BROW_W, darken(self.body, 0.35))
        sp.line(arc(-0.04, HEAD_C - 0.03, 0.05, 200, 260), 2, darken(self.body, 0.3))

    def draw_torso(self, sp, part):
        sp.axis = ((-0.12, 0.15), (0.12, 0.05))
        top = SEG_TOP[part]
        if part == "spine3":
            cage = torso_pts(part)
            sp.solid([cage], self.body)
            for i, y in enumerate((0.03, 0.085, 0.14)):
                sp.line(arc(-0.1, y - 0.14, 0.22, 58 - i * 4, 28), FACE_W + 1, self.trim)
            sp.line([(-0.09, 0.0), (-0.09, top + 0.05)], 2, darken(self.body, 0.3))
        elif part == "spine2":
            col = [rrect(-0.125, 0.0, -0.035, top + 0.0, 0.03), ("circle", -0.08, 0.0, 0.045), ("circle", -0.08, top, 0.045)]
            sp.solid(col, self.body)
            for y in (0.06, 0.12):
                sp.line([(-0.125, y), (-0.035, y)], FACE_W, self.trim)
        else:
            pelvis = hull(circle_pts(-0.06, -0.03, 0.075) + circle_pts(0.05, -0.02, 0.055) + circle_pts(-0.07, 0.08, 0.04)
                          + circle_pts(0.0, 0.03, 0.05))
            sp.solid([pelvis], self.body)
            sp.flat([("ellipse", -0.005, -0.04, 0.03, 0.025)], self.trim)

    def limb_shapes(self, k):
        length = LIMB_LEN[k]
        kr = LIMB_R - 0.004
        shapes = [rrect(-0.03, -length, 0.03, 0.0, 0.02), ("circle", 0, 0, kr), ("circle", 0, -length, kr * 0.9)]
        if k == "armL":
            shapes[-1] = ("circle", 0, -L_ARM_L, 0.05)
            shapes.append(rrect(-0.015, -L_ARM_L - 0.085, 0.025, -L_ARM_L, 0.015))
            shapes.append(rrect(0.01, -L_ARM_L - 0.075, 0.05, -L_ARM_L - 0.01, 0.015))
        return shapes

    def draw_limb(self, sp, part, k):
        sp.axis = limb_axis(0.04)
        sp.solid(self.limb_shapes(k), self.body)
        length = LIMB_LEN[k]
        sp.line([(-0.012, -0.05), (-0.012, -length + 0.05)], 2, WHITE, 0.6)
        sp.flat([("circle", 0.012, 0.005, 0.012)], darken(self.body, 0.25))

    def foot_shape(self):
        return hull(circle_pts(-0.02, FOOT_SOLE + 0.035, 0.035) + circle_pts(0.16, FOOT_SOLE + 0.022, 0.022)
                    + circle_pts(0.0, 0.0, 0.045))

    def deco_foot(self, sp, part):
        for x in (0.08, 0.12):
            sp.line([(x, FOOT_SOLE + 0.005), (x + 0.01, FOOT_SOLE + 0.04)], 2, self.trim)

    def details(self):
        def hat(sp):  # a battered top hat: the dapper dead
            sp.axis = ((-0.1, HEAD_C + 0.35), (0.1, HEAD_C + 0.1))
            tube = rot_pts(rrect(-0.1, HEAD_C + 0.1, 0.085, HEAD_C + 0.32, 0.02), -8, 0, HEAD_C + 0.1)
            brim = rot_pts(rrect(-0.17, HEAD_C + 0.09, 0.16, HEAD_C + 0.125, 0.017), -8, 0, HEAD_C + 0.1)
            sp.solid([tube, brim], self.trim)
            sp.fill([band(tube, HEAD_C + 0.13, HEAD_C + 0.165, -8)], self.detail)
            sp.shine(-0.06, HEAD_C + 0.24, 0.012, 0.06, -8, 0.25)
        return [Detail("head", "hat", (-0.26, HEAD_C - 0.0, 0.24, HEAD_C + 0.4), hat, 2)]


class Firefighter(Look):
    face_style = {"eyes": "round", "brows": "angry", "mouth": "grin"}

    def setup(self):
        self.shirt = self.body
        self.pants = self.body
        self.shoe = HZ["rubber"]
        self.sole = darken(HZ["rubber"], 0.4)
        self.limb_r = LIMB_R + 0.006

    def deco_face(self, sp):
        stache = [("ellipse", 0.065, HEAD_C - 0.036, 0.03, 0.013, 12), ("ellipse", 0.108, HEAD_C - 0.036, 0.026, 0.012, -15)]
        sp.fill(stache, darken(HZ["wood"], 0.35))
        sp.outline(stache, 2)

    def reflect(self, sp, pts, lo, hi, angle=0.0):
        sp.fill([band(pts, lo - 0.012, hi + 0.012, angle)], COL["moneyLight"])
        sp.fill([band(pts, lo, hi, angle)], self.detail)
        seam(sp, pts, lo - 0.012, None, 2, angle)
        seam(sp, pts, hi + 0.012, None, 2, angle)

    def deco_torso(self, sp, part):
        pts = self.torso_shape(part)
        if part == "spine2":
            self.reflect(sp, pts, 0.07, 0.1)
        if part == "spine3":
            sp.line([(0.1, 0.02), (0.1, 0.19)], FACE_W, darken(self.body, 0.35))
            for y in (0.06, 0.14):
                sp.flat([rrect(0.085, y - 0.012, 0.115, y + 0.012, 0.005)], HZ["metal"])
        if part == "spine1":
            self.reflect(sp, pts, -0.07, -0.045)

    def deco_limb(self, sp, part, k):
        pts = limb_pts(k, self.limb_r)
        if k == "armL":
            self.reflect(sp, pts, -0.13, -0.1)
        if k == "legL":
            self.reflect(sp, pts, -0.13, -0.1)
            seam(sp, pts, -0.22, HZ["rubber"])

    def details(self):
        red = self.trim

        def helmet(sp):
            sp.axis = ((-0.1, HEAD_C + 0.22), (0.12, HEAD_C + 0.05))
            crown = dome(HEAD_C + 0.095, 2, 0.008, 0.04)
            brim = [(-0.27, HEAD_C + 0.0), (-0.19, HEAD_C + 0.09), (0.0, HEAD_C + 0.11), (0.19, HEAD_C + 0.12),
                    (0.2, HEAD_C + 0.095), (0.0, HEAD_C + 0.085), (-0.17, HEAD_C + 0.04)]
            sp.solid([brim, crown], red)
            sp.fill([brim], darken(red, 0.12))
            sp.line([(-0.05, HEAD_C + 0.115), (-0.04, HEAD_C + HEAD_R + 0.06)], FACE_W, darken(red, 0.3))
            shield = [(0.075, HEAD_C + 0.11), (0.145, HEAD_C + 0.118), (0.15, HEAD_C + 0.19), (0.11, HEAD_C + 0.22),
                      (0.08, HEAD_C + 0.18)]
            sp.solid([shield], COL["money"])
            sp.flat([("circle", 0.112, HEAD_C + 0.16, 0.017)], red)
            sp.shine(-0.05, HEAD_C + 0.17, 0.05, 0.016, 25, 0.45)

        def tank(sp):
            sp.axis = ((-0.28, 0.2), (-0.1, 0.2))
            t = rrect(-0.25, -0.08, -0.1, 0.3, 0.07)
            sp.solid([t, rrect(-0.2, 0.28, -0.15, 0.35, 0.01)], self.detail)
            stripe(sp, t, 0.0, 0.03, red, 0, 2)
        return [Detail("head", "helmet", HAT_RECT, helmet, 2),
                Detail("spine3", "tank", (-0.3, -0.13, 0.0, 0.4), tank, -2),
                *self.gloves(HZ["rubber"], cuff=darken(self.body, 0.1))]


class Mummy(Look):
    nose = False
    ear = False

    def setup(self):
        self.skin = self.body
        self.shoe = self.body

    def wraps(self, sp, pts, y0, y1, n, seed):
        for i in range(n):
            y = y0 + (y1 - y0) * (i + 0.5) / n
            ang = (18 if (i + seed) % 2 else -14)
            seam(sp, pts, y, None, FACE_W, ang)
            if (i + seed) % 3 == 0:
                sp.fill([band(pts, y, y + (y1 - y0) / n * 0.55, ang)], darken(self.body, 0.07))

    def draw_face(self, sp):
        c = circle_pts(0, HEAD_C, HEAD_R)
        gap = ahead(band(c, HEAD_C - 0.02, HEAD_C + 0.045, -6), -0.01)
        sp.fill([gap], INK, flat=True)
        sp.flat([("circle", 0.045, HEAD_C + 0.013, 0.026)], self.detail)
        sp.flat([("circle", 0.045, HEAD_C + 0.013, 0.011)], lighten(self.detail, 0.7))
        sp.flat([("ellipse", 0.108, HEAD_C + 0.01, 0.016, 0.008)], darken(self.detail, 0.2))
        for y, a in ((HEAD_C + 0.08, 12), (HEAD_C + 0.12, -10), (HEAD_C - 0.06, -12), (HEAD_C - 0.1, 15)):
            seam(sp, c, y, None, FACE_W, a)
        sp.line([(0.05, HEAD_C - 0.08), (0.12, HEAD_C - 0.085)], FACE_W + 1)

    def deco_torso(self, sp, part):
        self.wraps(sp, self.torso_shape(part), -0.1 if part == "spine1" else 0.0, SEG_TOP[part] + 0.02, 4,
                   {"spine1": 0, "spine2": 1, "spine3": 2}[part])

    def deco_limb(self, sp, part, k):
        self.wraps(sp, limb_pts(k, self.limb_r), -LIMB_LEN[k] - 0.03, 0.02, 5, len(part))

    def deco_foot(self, sp, part):
        pts = self.foot_shape()
        for x, a in ((0.02, 70), (0.09, 100)):
            seam(sp, pts, x, None, FACE_W, a)

    def details(self):
        def strip(sp, base, length, angle):
            sp.axis = ((-0.1, 0.1), (0.1, -0.1))
            pts = rot_pts(rrect(base[0] - 0.022, base[1] - length, base[0] + 0.022, base[1], 0.02), angle, base[0], base[1])
            sp.solid([pts], self.body)
            sp.line(rot_pts([(base[0], base[1] - length * 0.3), (base[0], base[1] - length * 0.55)], angle, base[0], base[1]),
                    2, self.trim)

        def tail(sp):
            strip(sp, (-0.1, HEAD_C + 0.05), 0.16, -62)
            strip(sp, (-0.09, HEAD_C + 0.0), 0.12, -40)

        def arm_strip(sp):
            strip(sp, (-0.05, -0.15), 0.17, -48)

        def amulet(sp):
            sp.axis = ((0.0, 0.15), (0.12, 0.05))
            sp.line([(-0.02, 0.22), (0.08, 0.1)], 2, self.trim)
            sp.solid([("ellipse", 0.09, 0.09, 0.028, 0.035, 15)], self.detail)
            sp.shine(0.083, 0.1, 0.01, 0.007, 0, 0.8)
        return [Detail("head", "tail", (-0.28, HEAD_C - 0.15, 0.0, HEAD_C + 0.1), tail, -1),
                Detail("armRL", "strip", (-0.2, -0.33, 0.05, -0.09), arm_strip, 1),
                Detail("spine3", "amulet", (-0.06, 0.03, 0.16, 0.26), amulet, 1)]


class Alien(Look):
    nose = False
    ear = False

    def setup(self):
        self.shirt = self.trim
        self.pants = self.trim
        self.skin = self.body
        self.shoe = self.detail
        self.sole = self.body

    def head_shapes(self):
        egg = hull(circle_pts(-0.005, HEAD_C + 0.03, HEAD_R + 0.012) + circle_pts(0.06, HEAD_C - 0.1, 0.05))
        return [egg, rrect(-0.04, -0.03, 0.04, 0.08, 0.015)]

    def draw_face(self, sp):
        for ex, ey, rx, ry, rot in ((0.05, HEAD_C + 0.0, 0.044, 0.03, -35), (0.118, HEAD_C + 0.003, 0.02, 0.028, -25)):
            sp.flat([("ellipse", ex, ey, rx, ry, rot)], self.detail)
            sp.flat([("circle", ex + rx * 0.2, ey + ry * 0.35, 0.009)], WHITE)
        sp.line(arc(0.08, HEAD_C - 0.06, 0.025, 230, 320), FACE_W)
        sp.line([(0.02, HEAD_C + 0.06), (0.07, HEAD_C + 0.045)], BROW_W - 1, darken(self.body, 0.4))

    def deco_torso(self, sp, part):
        pts = self.torso_shape(part)
        if part == "spine2":
            emblem = star(0.07, 0.1, 0.04, 0.018, 4)
            sp.solid([within(emblem, pts) or emblem], self.body, flat=True)
        if part == "spine3":
            seam(sp, pts, 0.05, None, 2, 20)

    def deco_limb(self, sp, part, k):
        pts = limb_pts(k, self.limb_r)
        if k == "armL":
            seam(sp, pts, -0.2, self.body, FACE_W)
        if k == "legL":
            seam(sp, pts, -0.27, self.detail, FACE_W)

    def details(self):
        def antennae(sp):
            sp.axis = ((-0.1, HEAD_C + 0.35), (0.1, HEAD_C + 0.2))
            for base, tip in (((-0.05, HEAD_C + 0.12), (-0.13, HEAD_C + 0.28)), ((0.03, HEAD_C + 0.13), (0.07, HEAD_C + 0.3))):
                mid = ((base[0] + tip[0]) / 2 + 0.02, (base[1] + tip[1]) / 2)
                sp.line([base, mid, tip], 2 * OW + 4, INK)
                sp.line([base, mid, tip], 4, darken(self.body, 0.1))
                sp.solid([("circle", tip[0], tip[1], 0.03)], self.trim)
                sp.shine(tip[0] - 0.01, tip[1] + 0.01, 0.01, 0.007, 0, 0.8)

        def collar(sp):
            sp.axis = ((-0.15, 0.3), (0.15, 0.1))
            c = [(-0.14, 0.34), (-0.1, 0.19), (0.1, 0.18), (0.13, 0.24), (0.0, 0.23), (-0.09, 0.25)]
            sp.solid([c], darken(self.trim, 0.2))
        return [Detail("head", "antennae", (-0.2, HEAD_C + 0.05, 0.14, HEAD_C + 0.36), antennae, -1),
                Detail("spine3", "collar", (-0.2, 0.12, 0.19, 0.4), collar, 1),
                self.belt(self.detail, self.body)]


class Samurai(Look):
    face_style = {"eyes": "round", "brows": "angry", "mouth": "none"}

    def setup(self):
        self.shirt = self.body
        self.sleeve = self.trim
        self.forearm = self.trim
        self.pants = self.body
        self.thigh = self.trim
        self.shin = self.body
        self.shoe = self.trim
        self.sole = HZ["wood"]

    def lace(self, sp, pts, ys):
        for y in ys:
            seam(sp, pts, y, None, 2)
        for y in ys:
            for x in (-0.06, 0.0, 0.06):
                if within(circle_pts(x, y + 0.018, 0.008, 60), pts):
                    sp.flat([("circle", x, y + 0.018, 0.007)], self.detail)

    def deco_torso(self, sp, part):
        pts = self.torso_shape(part)
        if part == "spine1":
            for x in (-0.06, 0.0, 0.06):
                seam(sp, pts, x, None, 2, 90)
            sp.fill([below(pts, -0.07)], darken(self.body, 0.1))
        else:
            self.lace(sp, pts, (0.05, 0.11, 0.17))

    def deco_limb(self, sp, part, k):
        pts = limb_pts(k, self.limb_r)
        if k == "armL":
            guard = band(pts, -0.22, -0.04)
            sp.fill([guard], self.body)
            seam(sp, pts, -0.22, None, 2)
            seam(sp, pts, -0.04, None, 2)
            for y in (-0.1, -0.16):
                sp.flat([("circle", 0.0, y, 0.009)], self.detail)
        if k == "legL":
            self.lace(sp, pts, (-0.12, -0.22))

    def details(self):
        def helmet(sp):
            sp.axis = ((-0.1, HEAD_C + 0.22), (0.12, HEAD_C + 0.0))
            bowl = dome(HEAD_C + 0.098, 0, 0.01, 0.035)
            guard = [(-0.06, HEAD_C + 0.12), (-0.15, HEAD_C + 0.14), (-0.25, HEAD_C - 0.01), (-0.2, HEAD_C - 0.04),
                     (-0.1, HEAD_C + 0.05)]
            sp.solid([guard], self.body)
            seam(sp, guard, -0.15, None, 2, 60)
            seam(sp, guard, -0.08, None, 2, 60)
            peak = rot_pts(rrect(0.02, HEAD_C + 0.095, 0.2, HEAD_C + 0.118, 0.011), 12, 0.02, HEAD_C + 0.105)
            sp.solid([bowl, peak], self.trim)
            for x in (-0.06, 0.0, 0.06):
                sp.line([(x, HEAD_C + 0.09), (x * 0.6, HEAD_C + HEAD_R + 0.03)], 2, lighten(self.trim, 0.25))

        def crest(sp):
            sp.axis = ((0.0, HEAD_C + 0.35), (0.2, HEAD_C + 0.1))
            horn_l = [(0.04, HEAD_C + 0.13), (0.07, HEAD_C + 0.13), (0.03, HEAD_C + 0.34), (0.0, HEAD_C + 0.31)]
            horn_r = [(0.06, HEAD_C + 0.13), (0.09, HEAD_C + 0.13), (0.2, HEAD_C + 0.31), (0.17, HEAD_C + 0.33)]
            sp.solid([horn_l, horn_r, ("circle", 0.065, HEAD_C + 0.135, 0.025)], self.detail)
            sp.flat([("circle", 0.065, HEAD_C + 0.135, 0.01)], COL["danger"])

        def mask(sp):
            sp.axis = ((0.0, HEAD_C), (0.15, HEAD_C - 0.15))
            m = hull(circle_pts(0.085, HEAD_C - 0.112, 0.046) + circle_pts(0.03, HEAD_C - 0.11, 0.036))
            sp.solid([m], self.body)
            sp.fill([rrect(0.05, HEAD_C - 0.125, 0.128, HEAD_C - 0.098, 0.008)], WHITE)
            for x in (0.07, 0.09, 0.11):
                sp.line([(x, HEAD_C - 0.125), (x, HEAD_C - 0.098)], 2)

        def pad(sp):
            sp.axis = ((-0.1, 0.05), (0.1, -0.2))
            p = rrect(-0.11, -0.2, 0.1, 0.06, 0.025)
            p = rot_pts(p, 6, 0, 0.05)
            sp.solid([p], self.body)
            for y in (-0.03, -0.09, -0.15):
                seam(sp, p, y, None, 2, 6)
                for x in (-0.06, 0.0, 0.06):
                    sp.flat([("circle", x, y + 0.03 + x * 0.1, 0.008)], self.detail)

        def sword(sp):
            sp.axis = ((0.0, 0.1), (0.0, -0.05))
            scab = rot_pts(rrect(-0.42, -0.02, 0.1, 0.02, 0.02), 18, 0, 0)
            grip = rot_pts(rrect(0.12, -0.018, 0.3, 0.018, 0.015), 18, 0, 0)
            tsuba = rot_pts(rrect(0.1, -0.04, 0.125, 0.04, 0.01), 18, 0, 0)
            sp.solid([scab], INK)
            sp.solid([grip], WHITE)
            for i in range(4):
                x = 0.14 + i * 0.04
                sp.line(rot_pts([(x, -0.016), (x + 0.02, 0.016)], 18, 0, 0), 2, self.trim)
            sp.solid([tsuba], self.detail)
        return [Detail("head", "helmet", (-0.33, HEAD_C - 0.12, 0.25, HEAD_C + 0.24), helmet, 2),
                Detail("head", "crest", (-0.04, HEAD_C + 0.05, 0.26, HEAD_C + 0.38), crest, 3),
                Detail("head", "mask", (-0.04, HEAD_C - 0.2, 0.2, HEAD_C + 0.0), mask, 1),
                Detail("armLU", "pad", (-0.17, -0.26, 0.16, 0.13), pad, 1),
                Detail("armRU", "pad", (-0.17, -0.26, 0.16, 0.13), pad, 1),
                Detail("spine1", "sword", (-0.5, -0.2, 0.34, 0.17), sword, 1)]


class Golden(Look):
    face_style = {"eyes": "narrow", "brows": "raised", "mouth": "smirk", "white": THEME["skins"]["Golden"]["detail"]}

    def setup(self):
        self.skin = self.body
        self.shoe = self.trim
        self.hand = self.body

    def sparkle(self, sp, x, y, r):
        sp.flat([star(x, y, r, r * 0.3, 4)], self.detail)

    def draw_head(self, sp):
        super().draw_head(sp)
        sp.shine(-0.05, HEAD_C + 0.08, 0.05, 0.025, 40, 0.55)
        self.sparkle(sp, -0.07, HEAD_C + 0.06, 0.025)

    def deco_torso(self, sp, part):
        sp.shine(-0.06, SEG_TOP[part] * 0.55, 0.02, 0.06, 0, 0.55)
        if part == "spine2":
            self.sparkle(sp, -0.04, 0.12, 0.028)

    def deco_limb(self, sp, part, k):
        length = LIMB_LEN[k]
        sp.shine(-0.025, -length * 0.45, 0.012, length * 0.3, 0, 0.6)
        if k in ("armU", "legL"):
            self.sparkle(sp, -0.015, -length * 0.2, 0.02)

    def details(self):
        def crown(sp):
            sp.axis = ((-0.1, HEAD_C + 0.3), (0.12, HEAD_C + 0.1))
            base = HEAD_C + 0.105
            c = [(-0.11, base - 0.01), (0.11, base + 0.01), (0.13, base + 0.12), (0.075, base + 0.065), (0.04, base + 0.14),
                 (0.0, base + 0.07), (-0.04, base + 0.135), (-0.075, base + 0.06), (-0.13, base + 0.1)]
            sp.solid([c], self.body)
            stripe(sp, c, base + 0.005, base + 0.035, self.trim, 5, 2)
            for x, y in ((0.13, base + 0.12), (0.04, base + 0.14), (-0.04, base + 0.135), (-0.13, base + 0.1)):
                sp.solid([("circle", x, y, 0.017)], self.detail, flat=True)
            sp.flat([("circle", 0.0, base + 0.022, 0.014)], COL["danger"])
            sp.shine(-0.05, base + 0.07, 0.012, 0.03, -10, 0.6)

        def medal(sp):
            sp.axis = ((0.05, 0.15), (0.16, 0.0))
            sp.line([(-0.1, 0.25), (0.02, 0.1), (0.1, 0.08)], 5, self.trim)
            sp.solid([("circle", 0.11, 0.06, 0.045)], self.body)
            sp.flat([star(0.11, 0.06, 0.03, 0.013, 5)], self.trim)
            sp.shine(0.1, 0.075, 0.012, 0.008, 0, 0.8)
        return [Detail("head", "crown", (-0.2, HEAD_C + 0.03, 0.2, HEAD_C + 0.3), crown, 2),
                Detail("spine3", "medal", (-0.15, -0.03, 0.2, 0.3), medal, 12)]


SKINS = {c.__name__: c for c in (Stickman, Ninja, Robot, Pirate, Zombie, Clown, Knight, Astronaut, Skeleton,
                                 Firefighter, Mummy, Alien, Samurai, Golden)}


# ---------------------------------------------------------------- writing


def res(path):
    """Resource path of an asset: relative to assets/, no extension."""
    return str(path.relative_to(ASSETS).with_suffix(""))


def sprite_entry(path, sp, order):
    w, h = sp.x1 - sp.x0, sp.y1 - sp.y0
    return {"file": res(path), "size": [r3(w), r3(h)], "pivot": [r3(-sp.x0 / w), r3(-sp.y0 / h)],
            "rect": [r3(sp.x0), r3(sp.y0), r3(sp.x1), r3(sp.y1)], "sortingOrder": order}


class Writer:
    def __init__(self):
        self.written = set()

    def put(self, path, text):
        path.parent.mkdir(parents=True, exist_ok=True)
        old = path.read_text(encoding="utf-8") if path.exists() else None
        if old != text:
            path.write_text(text, encoding="utf-8")
        self.written.add(path)

    def clean(self, root):
        stale = [p for p in sorted(root.rglob("*.svg")) if p not in self.written]
        for p in stale:
            p.unlink()
            print(f"removed stale {p.relative_to(ROOT)}")


def fitted(make, draw, rect):
    """Draws once to measure, then again on a picture cut to what was drawn (2 px spare)."""
    sp = make(rect)
    draw(sp)
    pad = 2.0 / PPU
    x0, y0, x1, y1 = sp.bb
    sp = make((x0 - pad, y0 - pad, x1 + pad, y1 + pad))
    draw(sp)
    return sp


def write_skin(w, look):
    folder = OUT_DIR / look.name
    parts, details = {}, []
    for part in PART_NAMES:
        sp = look.sprite(part)
        if sp.overflow() > 0:
            sys.exit(f"make_characters: {look.name} {part} is drawn {sp.overflow():.1f} px outside its picture")
        path = folder / f"{part}.svg"
        w.put(path, sp.svg())
        parts[part] = sprite_entry(path, sp, RIG[part][2])
    for d in look.details():
        sp = fitted(lambda rect: Sprite(rect, far=is_far(d.part)), d.draw, d.rect)
        path = folder / f"{d.part}_{d.name}.svg"
        w.put(path, sp.svg())
        e = sprite_entry(path, sp, RIG[d.part][2] + d.order)
        e = {"part": d.part, "name": d.name, **e}
        details.append(e)
    return parts, details


# ---------------------------------------------------------------- bone overlays (shared)

BONE = FX["bone"]
BLOOD = FX["blood"]
BLOOD_DARK = FX["bloodDark"]


def splat(sp, cx, cy, r, seed=0.0):
    """A small wound: an uneven red blot with a darker core, no outline (it is wet, not solid)."""
    pts = []
    for i in range(16):
        k = 1.0 + 0.3 * math.sin(i * 2.3 + seed) * math.cos(i * 1.7 + seed * 0.5)
        a = math.radians(i * 360 / 16)
        pts.append((cx + r * k * math.cos(a), cy + r * 0.85 * k * math.sin(a)))
    sp.flat([pts], BLOOD, 0.92)
    sp.flat([("ellipse", cx + r * 0.1, cy - r * 0.1, r * 0.5, r * 0.38)], BLOOD_DARK)


def crack(sp, x0, x1, y, amp=0.018, teeth=4, angle=-12, width=FACE_W + 1):
    pts = []
    for i in range(teeth + 1):
        t = i / teeth
        pts.append((x0 + (x1 - x0) * t, y + (amp if i % 2 else -amp)))
    pts = rot_pts(pts, angle, (x0 + x1) / 2, y)
    sp.line(pts, width)
    return pts


def tube(sp, pts, width, colour):
    """A round-capped bar with the outline around it (ribs, hooks, stalks)."""
    sp.line(pts, 2 * OW + width, INK)
    sp.line(pts, width, colour)


def knuckle_bone(y_top, y_bot, knob, shaft, mid, gap, upper):
    """One half of a broken limb bone: a shaft with a knobbed end and a jagged broken end."""
    if upper:
        jag = [(-shaft, mid + gap), (-shaft * 0.3, mid + gap + 0.02), (shaft * 0.4, mid + gap - 0.004), (shaft, mid + gap + 0.016)]
        body = [(-shaft, y_top)] + jag + [(shaft, y_top)]
        end = y_top
    else:
        jag = [(-shaft, mid - gap + 0.012), (-shaft * 0.2, mid - gap - 0.012), (shaft * 0.5, mid - gap + 0.006), (shaft, mid - gap - 0.01)]
        body = [(-shaft, y_bot), (shaft, y_bot)] + jag[::-1]
        end = y_bot
    return [body, ("circle", -knob * 0.72, end, knob), ("circle", knob * 0.72, end, knob)]


def long_bone(sp, y_top, y_bot, knob=0.034, shaft=0.026):
    """A limb bone along the part's axis, snapped in the middle: two halves slightly apart."""
    mid = (y_top + y_bot) / 2
    splat(sp, 0.0, mid, 0.09, seed=y_top * 10)
    gap = 0.014
    sp.axis = ((-knob * 1.6, 0), (knob * 1.6, 0))
    sp.solid(knuckle_bone(y_top, y_bot, knob, shaft, mid, gap, True), BONE)
    sp.solid(knuckle_bone(y_top, y_bot, knob, shaft, mid, gap, False), BONE)
    sp.line([(-shaft * 0.35, y_top - knob * 0.4), (-shaft * 0.35, mid + gap + 0.035)], 2.5, WHITE, 0.8)


def bone_sprite(part, sp):
    k = kind_of(part)
    if k in LIMB_LEN:
        length = LIMB_LEN[k]
        long_bone(sp, -0.035, -length + 0.035)
        return
    if k == "foot":
        splat(sp, 0.07, -0.035, 0.06, 3)
        sp.axis = ((0, 0), (0, -0.07))
        shaft = rot_pts(rrect(-0.01, -0.058, 0.17, -0.02, 0.014), -6, 0.0, -0.03)
        sp.solid([shaft, ("circle", -0.015, -0.03, 0.034), ("circle", 0.165, -0.055, 0.026)], BONE)
        crack(sp, 0.055, 0.095, -0.04, 0.012, 3, 75)
        return
    if k == "head":
        splat(sp, -0.05, HEAD_C + 0.08, 0.09, 5)
        patch = [(-0.13, HEAD_C + 0.08), (-0.09, HEAD_C + 0.16), (-0.01, HEAD_C + 0.175), (0.05, HEAD_C + 0.12),
                 (0.0, HEAD_C + 0.06), (-0.08, HEAD_C + 0.035)]
        sp.axis = ((-0.12, HEAD_C + 0.17), (0.04, HEAD_C + 0.04))
        sp.solid([patch], BONE)
        crack(sp, -0.11, 0.03, HEAD_C + 0.1, 0.018, 4, -22)
        sp.line([(-0.045, HEAD_C + 0.115), (-0.02, HEAD_C + 0.16)], FACE_W + 1)
        sp.line([(-0.1, HEAD_C + 0.12), (-0.07, HEAD_C + 0.15)], 2.5, WHITE, 0.8)
        return
    if k == "spine1":
        splat(sp, 0.0, -0.01, 0.09, 1)
        sp.axis = ((-0.12, 0.08), (0.12, -0.1))
        wing = [(-0.12, 0.08), (0.02, 0.1), (0.11, 0.05), (0.08, -0.04), (0.03, -0.09), (-0.06, -0.1), (-0.12, -0.03)]
        sp.solid([wing], BONE)
        sp.solid([("circle", 0.025, -0.045, 0.026)], darken(BONE, 0.25), flat=True)
        crack(sp, -0.09, 0.03, 0.035, 0.016, 4, -30)
        return
    if k in ("spine2", "spine3"):
        top = SEG_TOP[k]
        splat(sp, -0.01, top / 2, 0.095, 2 if k == "spine2" else 4)
        sp.axis = ((-0.05, top), (0.05, 0))
        if k == "spine3":
            for i, yy in enumerate((0.04, 0.1, 0.16)):
                tube(sp, arc(-0.07, yy - 0.12, 0.16, 97 - i * 4, 50), 7, BONE)
        n = 3
        for i in range(n):
            y0 = 0.005 + i * top / n
            sp.solid([rrect(-0.115, y0, -0.035, y0 + top / n - 0.016, 0.014)], BONE)
        crack(sp, -0.12, 0.05, top / 2 + 0.005, 0.018, 4, -15)
        return
    raise ValueError(part)


def write_bones(w):
    out = {}
    for part in PART_NAMES:
        sp = fitted(Sprite, lambda s: bone_sprite(part, s), (-0.5, -0.6, 0.5, 0.6))
        path = OUT_DIR / "common" / f"{part}_bone.svg"
        w.put(path, sp.svg())
        out[part] = sprite_entry(path, sp, RIG[part][2] + BONE_ORDER)
    return out


# ---------------------------------------------------------------- launch arrow

ARROW_ANGLE = 35.0  # degrees above the horizontal: a launch sends the body forward and up
ARROW_LENGTH = 1.0  # the launch impulse scales with the arrow's length
ARROW_TIP = (-0.19, 1.16 - Y_WAIST)  # in spine2's frame: just behind and below its centre
ARROW_OVERSHOOT = 0.03  # drawn tip past the arrow's end point, so it visibly touches the back
ARROW_ORDER = 150  # over the whole figure and whatever it sits on


def write_arrow(w):
    """The arrow in its own frame: origin at its tip (the arrow's end point), pointing +x."""
    sp = fitted(Sprite, draw_arrow, (-ARROW_LENGTH - 0.2, -0.3, 0.2, 0.3))
    path = OUT_DIR / "common" / "launch_arrow.svg"
    w.put(path, sp.svg())
    return sprite_entry(path, sp, ARROW_ORDER)


def draw_arrow(sp):
    L = ARROW_LENGTH
    tip = ARROW_OVERSHOOT
    head_len, head_hw, shaft_hw = 0.3, 0.14, 0.055
    shaft = rrect(-L, -shaft_hw, tip - head_len + 0.03, shaft_hw, shaft_hw)
    head = [(tip, 0.0), (tip - head_len - 0.02, head_hw), (tip - head_len + 0.02, shaft_hw),
            (tip - head_len + 0.02, -shaft_hw), (tip - head_len - 0.02, -head_hw)]
    gid = "a0"
    sp.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{sp.X(-L)}" y1="0" '
                   f'x2="{sp.X(tip - head_len)}" y2="0"><stop offset="0%" stop-color="{COL["moneyLight"]}"/>'
                   f'<stop offset="55%" stop-color="{COL["money"]}"/><stop offset="100%" stop-color="{COL["danger"]}"/>'
                   f'</linearGradient>')
    for s in (shaft, head):
        sp.els.append(sp._shape(("poly", s), sp._attrs(INK, INK, 2 * OW), OW))
    sp.els.append(sp._shape(("poly", shaft), sp._attrs(f"url(#{gid})")))
    sp.axis = ((0, head_hw), (0, -head_hw))
    sp.fill([head], COL["danger"])
    for i in range(3):  # speed chevrons along the shaft
        x = -L + 0.2 + i * 0.17
        sp.line([(x - 0.035, 0.032), (x + 0.005, 0.0), (x - 0.035, -0.032)], FACE_W + 1, WHITE, 0.85)
    sp.line([(-L + 0.05, shaft_hw * 0.45), (tip - head_len - 0.02, shaft_hw * 0.45)], 2, WHITE, 0.45)


# ---------------------------------------------------------------- rig points and checks


def world_poses(angles=None, root=(0.0, 0.0)):
    """World position and angle of every part's origin for local angles (degrees)."""
    angles = angles or {}
    poses = {}

    def get(p):
        if p not in poses:
            parent, (lx, ly), _ = RIG[p]
            a = angles.get(p, 0.0)
            if parent is None:
                poses[p] = (root[0] + lx, root[1] + ly, a)
            else:
                px, py, pa = get(parent)
                c, s = math.cos(math.radians(pa)), math.sin(math.radians(pa))
                poses[p] = (px + lx * c - ly * s, py + lx * s + ly * c, pa + a)
        return poses[p]

    for p in PART_NAMES:
        get(p)
    return poses


def arrow_points():
    a = math.radians(ARROW_ANGLE)
    end = ARROW_TIP
    start = (end[0] - ARROW_LENGTH * math.cos(a), end[1] - ARROW_LENGTH * math.sin(a))
    return start, end


def distance_to_collider(part, x, y):
    """Distance from a point in the part's frame to its suggested collider's surface."""
    c = collider(part)
    cx, cy = c["center"]
    dx, dy = x - cx, y - cy
    if c["type"] == "circle":
        return math.hypot(dx, dy) - c["radius"]
    if c["type"] == "box":
        hx, hy = c["size"][0] / 2, c["size"][1] / 2
        ox, oy = max(abs(dx) - hx, 0), max(abs(dy) - hy, 0)
        return math.hypot(ox, oy) if (ox or oy) else -min(hx - abs(dx), hy - abs(dy))
    half = c["height"] / 2 - c["radius"]
    return math.hypot(dx, max(abs(dy) - half, 0)) - c["radius"]


def check_arrow():
    """The launch finds the colliders within 0.1 of the arrow's end: that must be spine2 alone."""
    poses = world_poses()
    sx, sy, _ = poses["spine2"]
    tx, ty = sx + ARROW_TIP[0], sy + ARROW_TIP[1]
    near = []
    for p in PART_NAMES:
        px, py, _ = poses[p]
        d = distance_to_collider(p, tx - px, ty - py)
        if d <= 0.1:
            near.append((p, round(d, 3)))
    if [p for p, _ in near] != ["spine2"]:
        sys.exit(f"make_characters: the arrow's end touches {near}, not spine2 alone")
    return near[0][1]


# ---------------------------------------------------------------- composing whole figures

SHOP_POSE = {"armLU": -35, "armLL": 30, "armRU": 38, "armRL": 78, "legLU": -8, "legLL": -6,
             "footL": 14, "legRU": 10, "legRL": -8, "footR": -2, "head": 6, "spine3": 2}


def compose(entries, poses, view, out_ppu, under=""):
    """One SVG of many sprite files placed by the rig: each file's content in a transformed
    group, its ids made unique. entries: dicts with part, file, rect and sortingOrder."""
    vx0, vy0, vx1, vy1 = view
    width, height = round((vx1 - vx0) * out_ppu), round((vy1 - vy0) * out_ppu)
    scale = out_ppu / PPU
    body = [under] if under else []
    order = sorted(range(len(entries)), key=lambda i: (entries[i]["sortingOrder"], i))
    for n, i in enumerate(order):
        e = entries[i]
        text = (ASSETS / (e["file"] + ".svg")).read_text(encoding="utf-8")
        inner = text[text.index(">", text.index("<svg")) + 1: text.rindex("</svg>")].strip()
        inner = re.sub(r'id="([^"]+)"', lambda m: f'id="s{n}{m.group(1)}"', inner)
        inner = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#s{n}{m.group(1)})", inner)
        x, y, a = poses[e["part"]]
        x0, _, _, y1 = e["rect"]
        t = (f"translate({num((x - vx0) * out_ppu)} {num((vy1 - y) * out_ppu)}) rotate({num(-a)}) "
             f"scale({scale:.5f}) translate({num(x0 * PPU)} {num(-y1 * PPU)})")
        body.append(f'<g transform="{t}">\n{inner}\n</g>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n' + "\n".join(body) + "\n</svg>\n")


def figure_entries(rig, skin, bones=False):
    s = rig["skins"][skin]
    out = []
    for part in PART_NAMES:
        e = dict(rig["parts"][part]["sprite"])
        e["file"] = f'{s["folder"]}/{part}'
        out.append({"part": part, **e})
    out += [dict(d) for d in s["details"]]
    if bones:
        out += [{"part": p, **rig["parts"][p]["bone"]} for p in PART_NAMES]
    return out


SHOP_VIEW = (-1.08, -0.14, 1.08, 2.02)  # square, a little room above for hats and plumes
SHOP_PIXELS = 512


def write_shop(w, rig, skin):
    out_ppu = SHOP_PIXELS / (SHOP_VIEW[2] - SHOP_VIEW[0])
    vx0, _, _, vy1 = SHOP_VIEW
    shadow = (f'<ellipse cx="{num((0.05 - vx0) * out_ppu)}" cy="{num((vy1 - 0.0) * out_ppu)}" '
              f'rx="{num(0.42 * out_ppu)}" ry="{num(0.06 * out_ppu)}" fill="#000000" opacity="0.22"/>')
    text = compose(figure_entries(rig, skin), world_poses(SHOP_POSE), SHOP_VIEW, out_ppu, shadow)
    w.put(OUT_DIR / "shop" / f"{skin}.svg", text)


# ---------------------------------------------------------------- rig.json


def pt(part, x, y):
    return {"part": part, "position": [r3(x), r3(y)]}


def build_rig(parts_sprite, bones, arrow, skins):
    start, end = arrow_points()
    parts = {}
    for p in PART_NAMES:
        parent, pos, order = RIG[p]
        k = kind_of(p)
        entry = {
            "parent": parent,
            "desc": DESC.get(p, "Arm" if k.startswith("arm") else "Leg"),
            "position": [r3(pos[0]), r3(pos[1])],
            "anchor": [0, 0],
            "mass": MASS[p],
            "collider": collider(p),
            "sortingOrder": order,
            "sprite": parts_sprite[p],
            "bone": bones[p],
            "dmgMultiplier": DMG_MULT.get(p, DMG_MULT.get(k[:3] if k[:3] in ("arm", "leg") else k, 1.0)),
            "ccd": p in CCD,
        }
        if parent:
            lo, hi = LIMITS[p]
            st, dm, tg = SPRINGS[p]
            entry["hinge"] = {"connectedAnchor": [r3(pos[0]), r3(pos[1])], "lower": lo, "upper": hi}
            entry["spring"] = {"stiffness": st, "damper": dm, "targetAngle": tg}
        else:
            entry["hinge"] = None
        del entry["sprite"]["file"]
        parts[p] = entry
    a = math.radians(ARROW_ANGLE)
    return {
        "about": ("Rag-doll rig shared by every skin, written by tools/make_characters.py (do not edit by hand). "
                  "World units (about metres), y up, the character facing +x; angles in degrees, counter-clockwise "
                  "positive, 0 = standing. Every part's origin is its hinge on its parent, so anchor is [0, 0] and "
                  "connectedAnchor equals position (in the parent's frame). Sprites: rect = [x0, y0, x1, y1] of the "
                  "picture in the part's frame; pivot = the part's origin as a fraction of size from the bottom-left "
                  "(details may lie outside 0..1; draw them at the part's origin with that pivot, or centred on the "
                  "rect). Side L is the far side (behind the torso), R the near side. Colliders are suggestions: "
                  "capsule height is end to end along y; box size is full width and height."),
        "pixelsPerUnit": PPU,
        "height": HEIGHT,
        "totalMass": round(sum(MASS.values()), 3),
        "selfCollision": False,
        "partOrder": PART_NAMES,
        "parts": parts,
        "points": {
            "_Holder": [pt("armLL", 0, -L_ARM_L), pt("armRL", 0, -L_ARM_L)],
            "_HolderFoot": [pt("footL", 0.06, FOOT_SOLE + 0.02), pt("footR", 0.06, FOOT_SOLE + 0.02)],
            "_ArrowStart": pt("spine2", *start),
            "_ArrowEnd": pt("spine2", *end),
            "_TargetFollowCam": pt("spine2", 0, 0.09),
        },
        "arrow": {"about": ("Launch arrow sprite, origin at its end point, pointing along +x; put it on the "
                            "_ArrowEnd node turned by rotation so it hides when the launch deactivates that node."),
                  "rotation": ARROW_ANGLE, "length": ARROW_LENGTH,
                  "direction": [r3(math.cos(a)), r3(math.sin(a))], **arrow},
        "shopPose": SHOP_POSE,
        "skins": skins,
    }


def dump_json(obj):
    text = json.dumps(obj, indent=2, ensure_ascii=False)
    # keep number pairs and short lists on one line
    text = re.sub(r"\[\s+([-0-9.e,\s]+?)\s+\]", lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    text = re.sub(r'\[\s+((?:"[^"]*",\s*)+"[^"]*")\s+\]', lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    return text + "\n"


def main():
    w = Writer()
    touch = check_arrow()
    missing = [e["NameDoll"] for e in SHOP if e["NameDoll"] not in SKINS]
    if missing:
        sys.exit(f"make_characters: no look for skins {missing}: add a Look subclass to SKINS")
    parts_sprite, skins = None, {}
    for e in SHOP:
        name = e["NameDoll"]
        parts, details = write_skin(w, SKINS[name](name))
        parts_sprite = parts_sprite or parts
        skins[name] = {"ID": e["ID"], "folder": res(OUT_DIR / name), "shop": res(OUT_DIR / "shop" / name),
                       "colors": THEME["skins"][name], "details": details}
    bones = write_bones(w)
    arrow = write_arrow(w)
    rig = build_rig({p: dict(v) for p, v in parts_sprite.items()}, bones, arrow, skins)
    for name in skins:
        write_shop(w, rig, name)
    for p in rig["parts"].values():
        p["bone"] = dict(p["bone"])
    w.clean(OUT_DIR)
    text = dump_json(rig)
    if not RIG_FILE.exists() or RIG_FILE.read_text(encoding="utf-8") != text:
        RIG_FILE.write_text(text, encoding="utf-8")
    print(f"make_characters: {len(skins)} skins, {len(w.written)} sprites, mass {rig['totalMass']} kg, "
          f"height {HEIGHT}, arrow end {touch} from spine2")


if __name__ == "__main__":
    main()
