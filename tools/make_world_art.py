#!/usr/bin/env python3
"""Writes the world art of Wreckdoll as SVG: map grounds, ramps and backdrops, hazards, props,
vehicles (parts and shop pictures), particles and the map preview pictures, plus
assets/settings/vehicle_art.json and assets/settings/world_art.json (sizes, pivots, anchors).

Run: python3 tools/make_world_art.py. Same input, same bytes: randomness is seeded per picture.
Palette and sizes come from assets/settings/theme.json; names from assets/Data/*.json.
Every world sprite is drawn at pixelsPerUnit pixels per world unit with its pivot at the
centre of its canvas; see tools/art.md.
"""
import json
import math
import random
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from svgart import (  # noqa: E402
    ASSETS,
    Drawing,
    P,
    clip_convex,
    darken,
    half_plane,
    lighten,
    load_data,
    load_theme,
    mix,
    remove_stale,
    rrect_pts,
    star_points,
    write_text,
)

THEME = load_theme()
PPU = THEME["sprites"]["pixelsPerUnit"]
U = PPU  # pixels per world unit, short for geometry below
INK = THEME["outline"]["color"]
OW = THEME["outline"]["spritePixels"]
UI_OW = THEME["outline"]["ui"]
SHADE = THEME["shading"]["shadeDarken"]
LIGHT = THEME["shading"]["highlightLighten"]
HZ = THEME["hazard"]
FX = THEME["effects"]
COL = THEME["colors"]
MAPS = THEME["mapThemes"]
VCOL = THEME["vehicles"]

SPRITES = ASSETS / "sprites"
WRITTEN = set()
WORLD_MANIFEST = {}
OWNED = ["level", "hazards", "props", "vehicles", "maps"]


def rel(path):
    return "sprites/" + path


def sprite(path, fn, size=None, anchors=None, note=None, pad=3, ow=OW, manifest=WORLD_MANIFEST, **kw):
    """Draws fn around the origin (the pivot) and writes sprites/<path>.svg.

    size: canvas in world units (centred on the origin); otherwise the canvas is the tight box
    of the drawing made symmetric about the origin. anchors: named points in pixels of the
    drawing (y down), written to the manifest in units relative to the pivot (y up)."""
    d = Drawing(INK, ow)
    fn(d, **kw)
    if size:
        w, h = size[0] * PPU, size[1] * PPU
    else:
        x0, y0, x1, y1 = d.bbox()
        w = 2 * math.ceil(max(-x0, x1) + pad)
        h = 2 * math.ceil(max(-y0, y1) + pad)
    write_text(SPRITES / f"{path}.svg", d.svg(w, h, -w / 2, -h / 2), WRITTEN)
    entry = {"px": [round(w, 2), round(h, 2)], "size": [round(w / PPU, 3), round(h / PPU, 3)], "pivot": [0.5, 0.5]}
    if anchors:
        entry["anchors"] = {k: [round(x / PPU, 3), round(-y / PPU, 3)] for k, (x, y) in anchors.items()}
    if note:
        entry["note"] = note
    if manifest is not None:
        manifest[rel(path)] = entry
    return d, w, h


def picture(path, fn, w, h, ow, **kw):
    """A picture with its own fixed canvas (0, 0)-(w, h): shop pictures and map previews."""
    d = Drawing(INK, ow)
    fn(d, w, h, **kw)
    write_text(SPRITES / f"{path}.svg", d.svg(w, h), WRITTEN)


# ---------------------------------------------------------------- shared shapes


def stripes(d, clip, x0, x1, band, c1=HZ["stripeYellow"], c2=HZ["stripeBlack"], slant=1.0):
    """Yellow-and-black diagonal stripes filling a convex polygon, outlined."""
    ys = [p[1] for p in clip]
    top, bot = min(ys), max(ys)
    hgt = bot - top
    d.poly(clip, c1, stroke=False)
    k = -2
    x = x0 - hgt * slant - band * 2
    while x < x1 + band * 2:
        if k % 2 == 0:
            q = [(x, bot), (x + band, bot), (x + band + hgt * slant, top), (x + hgt * slant, top)]
            part = clip_convex(q, clip)
            if len(part) >= 3:
                d.poly(part, c2, stroke=False)
        x += band
        k += 1
    lower = half_plane(clip, top + hgt * 0.62)
    if len(lower) >= 3:
        d.poly(lower, "#0000002E", stroke=False)
    upper = half_plane(clip, top + hgt * 0.16, below=False)
    if len(upper) >= 3:
        d.poly(upper, "#FFFFFF2A", stroke=False)
    d.poly(clip, "none")


def bolt(d, x, y, r=0.035 * U, color=None):
    c = color or HZ["metal"]
    d.circle(x, y, r, d.shade(c, "d", 0.5), sw=d.ow * 0.75)
    d.line([(x - r * 0.55, y - r * 0.55), (x + r * 0.55, y + r * 0.55)], darken(c, 0.45), r * 0.35)


def gloss(d, cx, cy, rx, ry, rot=-35, alpha=0.55):
    d.push(cx, cy, rot=rot)
    d.ellipse(0, 0, rx, ry, "#FFFFFF", stroke=False, opacity=alpha)
    d.pop()


def metal_plate(d, x, y, w, h, color=HZ["metal"], r=0.06 * U, bolts=True):
    d.rect(x, y, w, h, d.shade(color, "v", 0.62, SHADE, LIGHT), rx=r)
    if bolts and w > 0.3 * U and h > 0.25 * U:
        m = min(0.08 * U, h * 0.22)
        for bx, by in ((x + m, y + m), (x + w - m, y + m), (x + m, y + h - m), (x + w - m, y + h - m)):
            bolt(d, bx, by, min(0.03 * U, h * 0.08))


# ---------------------------------------------------------------- hazards


def saw_blade(d, R=0.8 * U, teeth=18):
    step = 2 * math.pi / teeth
    rin, rout = R * 0.76, R
    pts = []
    for i in range(teeth):
        a = i * step
        pts.append((rin * math.cos(a), rin * math.sin(a)))
        pts.append((rout * math.cos(a + step * 0.55), rout * math.sin(a + step * 0.55)))
        pts.append((rout * 0.94 * math.cos(a + step * 0.72), rout * 0.94 * math.sin(a + step * 0.72)))
        pts.append((rin * math.cos(a + step * 0.96), rin * math.sin(a + step * 0.96)))
    d.poly(pts, d.shade(HZ["sawTeeth"], "d", 0.55, SHADE, LIGHT))
    disc = HZ["sawDisc"]
    d.circle(0, 0, R * 0.8, d.shade(disc, "d", 0.58, SHADE, LIGHT))
    d.circle(0, 0, R * 0.6, "none", stroke=darken(disc, 0.18), sw=d.ow * 0.8)
    for i in range(6):
        a = math.radians(i * 60 + 15)
        p1 = (R * 0.36 * math.cos(a), R * 0.36 * math.sin(a))
        p2 = (R * 0.56 * math.cos(a + 0.25), R * 0.56 * math.sin(a + 0.25))
        d.line([p1, p2], darken(disc, 0.3), R * 0.05)
    # sheen on the upper left of the disc, the lit side
    p = P().M(*[R * 0.74 * math.cos(math.radians(200)), R * 0.74 * math.sin(math.radians(200))])
    p.A(R * 0.74, R * 0.74 * math.cos(math.radians(255)), R * 0.74 * math.sin(math.radians(255)), 0, 1)
    d.curve(p, "#FFFFFF", R * 0.07, opacity=0.7)
    d.circle(0, 0, R * 0.24, d.shade(HZ["sawHub"], "d", 0.55, SHADE, LIGHT))
    for i in range(4):
        a = math.radians(45 + i * 90)
        bolt(d, R * 0.14 * math.cos(a), R * 0.14 * math.sin(a), R * 0.035)
    d.circle(0, 0, R * 0.06, darken(HZ["sawHub"], 0.45), sw=d.ow * 0.7)


def saw_arm(d, L=1.4 * U, W=0.3 * U):
    # a striped post; the blade's hub sits on the round end at the top
    x0 = -W / 2
    body = rrect_pts(x0, -L / 2, W, L, W / 2)
    stripes(d, body, x0, W / 2, 0.12 * U)
    d.circle(0, -L / 2 + W / 2, W * 0.32, d.shade(HZ["metal"], "d"), sw=d.ow)
    metal_plate(d, -W * 0.9, L / 2 - 0.16 * U, W * 1.8, 0.16 * U, HZ["metal"], 0.03 * U, bolts=False)
    bolt(d, -W * 0.6, L / 2 - 0.08 * U)
    bolt(d, W * 0.6, L / 2 - 0.08 * U)


def lever_arm(d, L=2.2 * U):
    # hub at the left end, a striped paddle at the right; drawn around the arm's middle
    hx = -L / 2 + 0.2 * U
    px = L / 2 - 0.34 * U
    arm = [(hx, -0.09 * U), (px, -0.07 * U), (px, 0.07 * U), (hx, 0.09 * U)]
    d.poly(arm, d.shade(HZ["metal"], "v", 0.55, SHADE, LIGHT))
    d.line([(hx + 0.2 * U, -0.035 * U), (px - 0.1 * U, -0.03 * U)], "#FFFFFF", 0.025 * U, opacity=0.5)
    paddle = rrect_pts(px - 0.34 * U, -0.3 * U, 0.68 * U, 0.6 * U, 0.12 * U)
    stripes(d, paddle, px - 0.34 * U, px + 0.34 * U, 0.13 * U)
    for by in (-0.18 * U, 0.18 * U):
        bolt(d, px - 0.22 * U, by)
    d.circle(hx, 0, 0.2 * U, d.shade(HZ["sawHub"], "d", 0.55, SHADE, LIGHT))
    d.circle(hx, 0, 0.08 * U, d.shade(HZ["metal"], "d"), sw=d.ow * 0.8)


def lever_base(d):
    w, h = 0.76 * U, 0.55 * U
    body = [(-w / 2, h / 2), (-w * 0.32, -h / 2), (w * 0.32, -h / 2), (w / 2, h / 2)]
    d.poly(body, d.shade(darken(HZ["metal"], 0.2), "d", 0.6, SHADE, LIGHT))
    band = [(-w * 0.47, h * 0.3), (w * 0.47, h * 0.3), (w / 2, h / 2), (-w / 2, h / 2)]
    stripes(d, band, -w / 2, w / 2, 0.09 * U)
    d.circle(0, -h / 2 + 0.05 * U, 0.13 * U, d.shade(HZ["metal"], "d"))
    bolt(d, 0, -h / 2 + 0.05 * U, 0.045 * U)


def spring_coil(d, x, y0, y1, w, turns=4):
    pts = [(x, y0)]
    n = turns * 2
    for i in range(1, n):
        pts.append((x + (w / 2 if i % 2 else -w / 2), y0 + (y1 - y0) * i / n))
    pts.append((x, y1))
    d.line(pts, INK, 0.07 * U + 2 * d.ow)
    d.line(pts, HZ["metal"], 0.07 * U)
    d.line([(px - 0.01 * U, py - 0.01 * U) for px, py in pts], "#FFFFFF", 0.018 * U, opacity=0.6)


def bouncy_base(d, W=1.6 * U):
    # tray and springs only, the pad sits on top (bouncy_top)
    d.rect(-W / 2, 0.1 * U, W, 0.16 * U, d.shade(darken(HZ["metal"], 0.35), "v", 0.5), rx=0.05 * U)
    band = rrect_pts(-W / 2 + 0.04 * U, 0.14 * U, W - 0.08 * U, 0.08 * U, 0.02 * U)
    stripes(d, band, -W / 2, W / 2, 0.09 * U)
    for x in (-W * 0.33, 0, W * 0.33):
        spring_coil(d, x, -0.14 * U, 0.12 * U, 0.2 * U, 3)


def bouncy_top(d, W=1.7 * U):
    c = HZ["springPad"]
    d.rect(-W / 2, -0.11 * U, W, 0.22 * U, d.shade(c, "v", 0.55, SHADE, LIGHT), rx=0.11 * U)
    d.rect(-W / 2 + 0.12 * U, -0.075 * U, W - 0.24 * U, 0.045 * U, "#FFFFFF", rx=0.02 * U, stroke=False, opacity=0.55)
    for i in range(5):
        x = -W / 2 + W * (i + 1) / 6
        d.circle(x, 0.03 * U, 0.022 * U, darken(c, 0.35), stroke=False)


def bouncy(d):
    d.place(bouncy_base, 0, 0.17 * U)
    d.place(bouncy_top, 0, -0.08 * U)


def steam_vent(d, W=1.2 * U, H=0.42 * U):
    d.rect(-W / 2, -H / 2, W, H, d.shade(darken(HZ["metal"], 0.15), "v", 0.6, SHADE, LIGHT), rx=0.06 * U)
    # glowing grate on top
    gl = HZ["steamGlow"]
    d.rect(-W / 2 + 0.1 * U, -H / 2 - 0.06 * U, W - 0.2 * U, 0.12 * U, d.lin([(0, lighten(gl, 0.5)), (1, gl)]), rx=0.04 * U)
    for i in range(6):
        x = -W / 2 + 0.2 * U + i * (W - 0.4 * U) / 5
        d.line([(x, -H / 2 - 0.03 * U), (x, -H / 2 + 0.04 * U)], darken(HZ["metal"], 0.45), 0.035 * U, cap="butt")
    band = rrect_pts(-W / 2 + 0.06 * U, -H / 2 + 0.14 * U, W - 0.12 * U, 0.12 * U, 0.02 * U)
    stripes(d, band, -W / 2, W / 2, 0.09 * U)
    bolt(d, -W / 2 + 0.09 * U, H / 2 - 0.08 * U)
    bolt(d, W / 2 - 0.09 * U, H / 2 - 0.08 * U)


def steam_jet(d, W=1.0 * U, H=3.2 * U):
    """The glowing stream above a vent: a column of soft puffs, brightest at the mouth."""
    rng = random.Random(7)
    steam, glow = HZ["steam"], HZ["steamGlow"]
    d.ellipse(0, H * 0.38, W * 0.34, H * 0.14, d.rad([(0, glow, 0.8), (1, glow, 0)]), stroke=False)
    for i in range(9):
        t = i / 8
        y = H / 2 - 0.1 * U - t * (H - 0.5 * U)
        r = W * (0.16 + 0.28 * t)
        x = (rng.random() - 0.5) * W * 0.16 * t
        a = 0.85 * (1 - t * 0.75)
        d.circle(x, y, r, d.rad([(0, steam, a), (0.6, steam, a * 0.7), (1, steam, 0)]), stroke=False)
    d.ellipse(0, H / 2 - 0.12 * U, W * 0.22, 0.1 * U, d.rad([(0, "#FFFFFF", 0.9), (1, glow, 0)]), stroke=False)


def speed_pad(d, W=2.0 * U, H=0.24 * U):
    c = HZ["speedPad"]
    d.rect(-W / 2, -H / 2, W, H, d.shade("#2B2E36", "v", 0.55), rx=H / 2)
    d.rect(-W / 2 + 0.06 * U, -H / 2 + 0.05 * U, W - 0.12 * U, H - 0.1 * U, "#3A3F4A", rx=H / 2 - 0.05 * U, stroke=False)
    for i in range(4):
        x = -W / 2 + 0.35 * U + i * 0.44 * U
        ch = [(x - 0.1 * U, -H * 0.34), (x + 0.03 * U, -H * 0.34), (x + 0.16 * U, 0), (x + 0.03 * U, H * 0.34),
              (x - 0.1 * U, H * 0.34), (x + 0.03 * U, 0)]
        d.poly(ch, d.shade(mix(c, HZ["stripeYellow"], 0.22 * i), "v", 0.55, 0.18, 0.25), sw=d.ow * 0.8)


def speed_marker(d):
    c = HZ["speedPad"]
    d.ellipse(0, 0, 0.34 * U, 0.2 * U, d.rad([(0, lighten(c, 0.6), 0.9), (1, c, 0)]), stroke=False)
    ch = [(-0.16 * U, -0.13 * U), (0.0, -0.13 * U), (0.16 * U, 0), (0.0, 0.13 * U), (-0.16 * U, 0.13 * U), (0, 0)]
    d.poly(ch, d.shade(lighten(c, 0.3), "v", 0.5, 0.2, 0.3))


def conveyor_roller(d, r=0.2 * U):
    d.circle(0, 0, r, d.shade(HZ["metal"], "d", 0.55, SHADE, LIGHT))
    d.circle(0, 0, r * 0.55, "none", stroke=darken(HZ["metal"], 0.3), sw=d.ow * 0.7)
    for i in range(3):
        a = math.radians(i * 120 - 90)
        d.line([(0, 0), (r * 0.75 * math.cos(a), r * 0.75 * math.sin(a))], darken(HZ["metal"], 0.4), r * 0.14)
    d.circle(0, 0, r * 0.18, HZ["sawHub"], sw=d.ow * 0.7)


def conveyor_belt(d, W, H=0.5 * U, ends=True, arrows=True):
    rub = HZ["rubber"]
    r = H / 2
    if ends:
        d.rect(-W / 2, -H / 2, W, H, d.shade(rub, "v", 0.5, 0.3, 0.12), rx=r)
    else:
        d.rect(-W / 2, -H / 2, W, H, d.shade(rub, "v", 0.5, 0.3, 0.12), stroke=False)
        d.line([(-W / 2, -H / 2), (W / 2, -H / 2)], INK, d.ow, cap="butt")
        d.line([(-W / 2, H / 2), (W / 2, H / 2)], INK, d.ow, cap="butt")
    # cleats on the top run
    n = max(1, round(W / (0.25 * U)))
    for i in range(n):
        x = -W / 2 + (i + 0.5) * W / n
        if ends and abs(x) > W / 2 - r * 0.9:
            continue
        d.line([(x, -H / 2 + 0.01 * U), (x, -H / 2 + 0.07 * U)], lighten(rub, 0.25), 0.035 * U, cap="butt")
    # frame side with rollers showing through
    fx0 = -W / 2 + (r if ends else 0)
    fw = W - (2 * r if ends else 0)
    d.rect(fx0, -H * 0.26, fw, H * 0.52, d.shade(darken(HZ["metal"], 0.1), "v", 0.55, SHADE, LIGHT),
           stroke=True if ends else False)
    if not ends:
        d.line([(-W / 2, -H * 0.26), (W / 2, -H * 0.26)], INK, d.ow * 0.8, cap="butt")
        d.line([(-W / 2, H * 0.26), (W / 2, H * 0.26)], INK, d.ow * 0.8, cap="butt")
    if arrows:
        m = max(1, round(fw / (0.5 * U)))
        for i in range(m):
            x = fx0 + (i + 0.5) * fw / m
            ch = [(x - 0.07 * U, -0.08 * U), (x + 0.02 * U, -0.08 * U), (x + 0.11 * U, 0), (x + 0.02 * U, 0.08 * U),
                  (x - 0.07 * U, 0.08 * U), (x + 0.02 * U, 0)]
            d.poly(ch, HZ["stripeYellow"], sw=d.ow * 0.7)
    if ends:
        for x in (-W / 2 + r, W / 2 - r):
            d.place(conveyor_roller, x, 0, r=r * 0.72)


def piston_head(d, W=1.2 * U, H=0.34 * U):
    body = rrect_pts(-W / 2, -H / 2, W, H, 0.06 * U)
    stripes(d, body, -W / 2, W / 2, 0.14 * U)
    d.rect(-0.18 * U, -H / 2 - 0.1 * U, 0.36 * U, 0.1 * U, d.shade(HZ["metal"], "v"), rx=0.02 * U)


def piston_rod(d, L=1.4 * U, W=0.2 * U):
    c = lighten(HZ["metal"], 0.25)
    d.rect(-W / 2, -L / 2, W, L, d.lin([(0, darken(c, 0.1)), (0.25, lighten(c, 0.5)), (0.45, c), (0.75, darken(c, 0.25)), (1, darken(c, 0.35))], 0, 0, 100, 0), rx=0.03 * U)


def piston_housing(d, W=0.8 * U, H=1.0 * U):
    c = darken(HZ["metal"], 0.12)
    d.rect(-W / 2, -H / 2, W, H, d.lin([(0, lighten(c, 0.15)), (0.3, lighten(c, 0.25)), (0.55, c), (0.56, darken(c, SHADE)), (1, darken(c, SHADE))], 0, 0, 100, 0), rx=0.08 * U)
    for y in (-H / 2 + 0.12 * U, H / 2 - 0.12 * U):
        d.rect(-W / 2 - 0.05 * U, y - 0.06 * U, W + 0.1 * U, 0.12 * U, d.shade(darken(c, 0.2), "v"), rx=0.03 * U)
        for x in (-W / 2 + 0.08 * U, 0, W / 2 - 0.08 * U):
            bolt(d, x, y, 0.028 * U)
    d.rect(-W * 0.22, -H * 0.18, W * 0.44, H * 0.3, HZ["stripeYellow"], rx=0.03 * U)
    d.poly([(0, -H * 0.13), (W * 0.14, H * 0.08), (-W * 0.14, H * 0.08)], HZ["stripeBlack"], stroke=False)
    d.rect(-0.012 * U, -H * 0.07, 0.024 * U, H * 0.08, HZ["stripeYellow"], stroke=False)


def wrecking_ball(d, R=0.5 * U):
    iron = HZ["ballIron"]
    d.rect(-0.12 * U, -R - 0.1 * U, 0.24 * U, 0.16 * U, d.shade(iron, "v"), rx=0.03 * U)
    d.path(P().M(-0.08 * U, -R - 0.1 * U).A(0.09 * U, 0.08 * U, -R - 0.1 * U, 1, 1), "none", stroke=True, sw=0.05 * U + 2 * d.ow)
    d.path(P().M(-0.08 * U, -R - 0.1 * U).A(0.09 * U, 0.08 * U, -R - 0.1 * U, 1, 1), "none", stroke=HZ["chain"], sw=0.05 * U)
    d.circle(0, 0, R, d.shade(iron, "d", 0.55, 0.3, 0.22))
    d.path(P().M(-R * 0.62, -R * 0.1).A(R * 0.66, -R * 0.1, -R * 0.64, 0, 1), "none", stroke="#FFFFFF", sw=R * 0.08)
    gloss(d, -R * 0.38, -R * 0.42, R * 0.16, R * 0.09, -40, 0.75)


def spike_ball(d, R=0.42 * U):
    iron = HZ["ballIron"]
    pts = star_points(0, 0, R * 1.38, R * 0.9, 10, -90)
    d.poly(pts, d.shade(HZ["metal"], "d", 0.55, SHADE, LIGHT))
    d.circle(0, 0, R, d.shade(iron, "d", 0.55, 0.3, 0.22))
    d.circle(0, -R * 0.98, 0.07 * U, "none", stroke=HZ["chain"], sw=0.04 * U)
    gloss(d, -R * 0.36, -R * 0.4, R * 0.18, R * 0.1, -40, 0.75)


def chain_link(d, L=0.3 * U, W=0.15 * U, t=0.045 * U):
    c = HZ["chain"]
    p = P()
    r = W / 2
    p.M(-L / 2 + r, -r).L(L / 2 - r, -r).A(r, L / 2 - r, r, 0, 1).L(-L / 2 + r, r).A(r, -L / 2 + r, -r, 0, 1).Z()
    ri = r - t
    p.M(-L / 2 + r, -ri).A(ri, -L / 2 + r, ri, 0, 0).L(L / 2 - r, ri).A(ri, L / 2 - r, -ri, 0, 0).Z()
    d.path(p, d.shade(c, "v", 0.55, SHADE, LIGHT), evenodd=True)
    d.line([(-L / 2 + r, -r + t * 0.45), (L / 2 - r, -r + t * 0.45)], "#FFFFFF", t * 0.3, opacity=0.55)


def chain_link_side(d, L=0.3 * U, t=0.05 * U):
    d.rect(-L / 2, -t / 2, L, t, d.shade(darken(HZ["chain"], 0.1), "v"), rx=t / 2)


def chain_anchor(d, W=0.7 * U, H=0.3 * U):
    plate = rrect_pts(-W / 2, -H / 2, W, H * 0.6, 0.04 * U)
    stripes(d, plate, -W / 2, W / 2, 0.1 * U)
    d.rect(-0.1 * U, -H / 2 + H * 0.55, 0.2 * U, H * 0.2, d.shade(HZ["metal"], "v"), rx=0.02 * U)
    d.circle(0, H / 2 - 0.03 * U, 0.07 * U, "none", stroke=True, sw=0.045 * U + 2 * d.ow)
    d.circle(0, H / 2 - 0.03 * U, 0.07 * U, "none", stroke=HZ["chain"], sw=0.045 * U)
    bolt(d, -W / 2 + 0.08 * U, -H / 2 + H * 0.3)
    bolt(d, W / 2 - 0.08 * U, -H / 2 + H * 0.3)


def fuse_spark(d, s=1.0):
    sp = HZ["spark"]
    d.circle(0, 0, 0.14 * U * s, d.rad([(0, "#FFFFFF", 1), (0.35, sp, 0.9), (1, HZ["fuse"], 0)]), stroke=False)
    d.poly(star_points(0, 0, 0.12 * U * s, 0.035 * U * s, 6, -90), sp, sw=d.ow * 0.6)
    d.circle(0, 0, 0.03 * U * s, "#FFFFFF", stroke=False)


def bomb(d, R=0.34 * U):
    body = HZ["bombBody"]
    # fuse first so the cap covers its root
    fuse = P().M(0.12 * U, -R - 0.05 * U).C(0.2 * U, -R - 0.2 * U, 0.34 * U, -R - 0.12 * U, 0.32 * U, -R - 0.28 * U)
    d.curve(fuse, INK, 0.045 * U + 2 * d.ow)
    d.curve(fuse, HZ["fuse"], 0.045 * U)
    d.place(fuse_spark, 0.32 * U, -R - 0.3 * U, s=0.9)
    d.push(0.1 * U, -R * 0.9, rot=30)
    d.rect(-0.11 * U, -0.1 * U, 0.22 * U, 0.16 * U, d.shade(HZ["metal"], "h", 0.5), rx=0.03 * U)
    d.pop()
    d.circle(0, 0, R, d.shade(body, "d", 0.56, 0.3, LIGHT))
    d.path(P().M(-R * 0.64, -R * 0.18).A(R * 0.7, -R * 0.2, -R * 0.66, 0, 1), "none", stroke=HZ["bombShine"], sw=R * 0.11)
    gloss(d, -R * 0.36, -R * 0.44, R * 0.15, R * 0.08, -40, 0.9)
    # a skull-free warning: a black stripe band on the belly
    d.path(P().M(-R * 0.95, R * 0.25).Q(0, R * 0.55, R * 0.95, R * 0.25), "none", stroke=darken(body, 0.45), sw=R * 0.1)


def dynamite(d):
    red = HZ["bombBody"]
    sw, sh = 0.16 * U, 0.56 * U
    xs = (-0.16 * U, 0.0, 0.16 * U)
    fuse = P().M(0, -sh / 2).C(0.02 * U, -sh / 2 - 0.14 * U, 0.18 * U, -sh / 2 - 0.1 * U, 0.2 * U, -sh / 2 - 0.24 * U)
    d.curve(fuse, INK, 0.04 * U + 2 * d.ow)
    d.curve(fuse, HZ["fuse"], 0.04 * U)
    d.place(fuse_spark, 0.2 * U, -sh / 2 - 0.26 * U, s=0.8)
    for i, x in enumerate(xs):
        y = -sh / 2 + (0.04 * U if i != 1 else 0)
        d.rect(x - sw / 2, y, sw, sh - (0.04 * U if i != 1 else 0),
               d.lin([(0, lighten(red, 0.2)), (0.3, red), (0.65, red), (0.7, darken(red, 0.25)), (1, darken(red, 0.3))], 0, 0, 100, 0),
               rx=0.03 * U)
        d.ellipse(x, y + 0.015 * U, sw / 2 - 0.01 * U, 0.025 * U, lighten(red, 0.35), sw=d.ow * 0.6)
    band = rrect_pts(-0.26 * U, 0.02 * U, 0.52 * U, 0.13 * U, 0.02 * U)
    stripes(d, band, -0.26 * U, 0.26 * U, 0.07 * U)
    d.rect(-0.26 * U, -0.16 * U, 0.52 * U, 0.05 * U, "#2B2E36", rx=0.02 * U, sw=d.ow * 0.7)


def rocket(d, L=0.8 * U, W=0.2 * U):
    red, white = HZ["bombBody"], "#F6F2E9"
    # drawn pointing up: nose at the top
    d.poly([(-W * 0.5, L * 0.25), (-W * 0.95, L * 0.42), (-W * 0.5, L * 0.36)], d.shade(HZ["fuse"], "d"))
    d.poly([(W * 0.5, L * 0.25), (W * 0.95, L * 0.42), (W * 0.5, L * 0.36)], d.shade(HZ["fuse"], "d"))
    d.line([(0, L * 0.36), (0, L * 0.5)], INK, 0.03 * U + 2 * d.ow)
    d.line([(0, L * 0.36), (0, L * 0.5)], HZ["wood"], 0.03 * U)
    d.rect(-W / 2, -L * 0.22, W, L * 0.6, d.lin([(0, lighten(white, 0.2)), (0.6, white), (0.65, darken(white, 0.18)), (1, darken(white, 0.2))], 0, 0, 100, 0))
    for k in range(3):
        y = -L * 0.16 + k * L * 0.18
        d.rect(-W / 2, y, W, L * 0.08, red, stroke=False)
    d.rect(-W / 2, -L * 0.22, W, L * 0.6, "none")
    d.path(P().M(-W / 2, -L * 0.22).Q(-W / 2, -L * 0.45, 0, -L * 0.5).Q(W / 2, -L * 0.45, W / 2, -L * 0.22).Z(), d.shade(red, "h", 0.55))


def arrow(d, L=1.0 * U):
    # points to local -x (left): arrows fly along their own -x
    shaft = HZ["arrowShaft"]
    d.rect(-L / 2 + 0.14 * U, -0.022 * U, L - 0.2 * U, 0.044 * U, d.shade(shaft, "v", 0.5), rx=0.02 * U)
    fl = HZ["arrowFletch"]
    for sgn in (-1, 1):
        d.poly([(L / 2 - 0.3 * U, 0), (L / 2 - 0.04 * U, sgn * 0.12 * U), (L / 2 + 0.02 * U, sgn * 0.1 * U), (L / 2 - 0.1 * U, 0)],
               d.shade(fl, "v" if sgn < 0 else "u", 0.55))
    head = [(-L / 2, 0), (-L / 2 + 0.2 * U, -0.075 * U), (-L / 2 + 0.16 * U, 0), (-L / 2 + 0.2 * U, 0.075 * U)]
    d.poly(head, d.shade(HZ["metal"], "v", 0.45, SHADE, 0.3))


def bow_turret(d):
    # aims toward the top of the picture: the turret's local +y faces the target
    wood, metal = HZ["wood"], HZ["metal"]
    limb = P().M(-0.52 * U, 0.02 * U).Q(-0.3 * U, -0.38 * U, 0, -0.3 * U).Q(0.3 * U, -0.38 * U, 0.52 * U, 0.02 * U)
    d.line([(-0.5 * U, 0.02 * U), (0, 0.22 * U), (0.5 * U, 0.02 * U)], INK, 0.02 * U + 2 * d.ow)
    d.line([(-0.5 * U, 0.02 * U), (0, 0.22 * U), (0.5 * U, 0.02 * U)], "#F6F2E9", 0.02 * U)
    d.curve(limb, INK, 0.1 * U + 2 * d.ow)
    d.curve(limb, darken(wood, 0.15), 0.1 * U)
    d.curve(P().M(-0.45 * U, -0.06 * U).Q(-0.27 * U, -0.36 * U, 0, -0.3 * U), lighten(wood, 0.3), 0.025 * U)
    d.rect(-0.1 * U, -0.5 * U, 0.2 * U, 0.95 * U, d.shade(wood, "h", 0.55, SHADE, LIGHT), rx=0.05 * U)
    d.rect(-0.14 * U, -0.36 * U, 0.28 * U, 0.18 * U, d.shade(metal, "v"), rx=0.03 * U)
    d.rect(-0.16 * U, 0.14 * U, 0.32 * U, 0.2 * U, d.shade(HZ["sawHub"], "v", 0.55, SHADE, LIGHT), rx=0.05 * U)
    d.circle(0, 0.24 * U, 0.05 * U, d.shade(metal, "d"), sw=d.ow * 0.8)


def bow_turret_base(d):
    metal = darken(HZ["metal"], 0.2)
    d.poly([(-0.42 * U, 0.36 * U), (-0.16 * U, -0.2 * U), (0.16 * U, -0.2 * U), (0.42 * U, 0.36 * U)], d.shade(metal, "d", 0.6, SHADE, LIGHT))
    band = [(-0.36 * U, 0.22 * U), (0.36 * U, 0.22 * U), (0.42 * U, 0.36 * U), (-0.42 * U, 0.36 * U)]
    stripes(d, band, -0.42 * U, 0.42 * U, 0.08 * U)
    d.circle(0, -0.22 * U, 0.16 * U, d.shade(HZ["metal"], "d", 0.55, SHADE, LIGHT))
    bolt(d, 0, -0.22 * U, 0.05 * U)


def brick(d, w=0.5 * U, h=0.25 * U, color=HZ["brick"], speck=True, seed=1):
    d.rect(-w / 2, -h / 2, w, h, d.shade(color, "d", 0.62, SHADE, LIGHT), rx=0.025 * U)
    d.line([(-w / 2 + 0.05 * U, -h / 2 + 0.035 * U), (w / 2 - 0.06 * U, -h / 2 + 0.035 * U)], lighten(color, 0.3), 0.02 * U)
    if speck:
        rng = random.Random(seed)
        for _ in range(3):
            d.circle((rng.random() - 0.5) * w * 0.7, (rng.random() - 0.3) * h * 0.5, 0.012 * U + rng.random() * 0.01 * U,
                     darken(color, 0.3), stroke=False)


def ice_block(d, w=0.5 * U, h=0.25 * U):
    c = "#BFE6F7"
    d.rect(-w / 2, -h / 2, w, h, d.shade(c, "d", 0.6, 0.16, 0.3), rx=0.03 * U)
    d.line([(-w * 0.32, -h * 0.18), (-w * 0.1, -h * 0.3)], "#FFFFFF", 0.022 * U, opacity=0.9)
    d.line([(w * 0.05, h * 0.2), (w * 0.3, -h * 0.05)], "#FFFFFF", 0.016 * U, opacity=0.6)


def warning_sign(d):
    d.rect(-0.035 * U, 0.0, 0.07 * U, 0.62 * U, d.shade(HZ["metal"], "h"), rx=0.02 * U)
    tri = [(0, -0.42 * U), (0.4 * U, 0.22 * U), (-0.4 * U, 0.22 * U)]
    d.rpoly(tri, 0.06 * U, d.shade(HZ["stripeYellow"], "d", 0.6, 0.15, 0.2))
    d.rpoly([(0, -0.3 * U), (0.3 * U, 0.16 * U), (-0.3 * U, 0.16 * U)], 0.03 * U, "none", stroke=HZ["stripeBlack"], sw=0.03 * U)
    d.rect(-0.028 * U, -0.17 * U, 0.056 * U, 0.2 * U, HZ["stripeBlack"], rx=0.025 * U, stroke=False)
    d.circle(0, 0.09 * U, 0.032 * U, HZ["stripeBlack"], stroke=False)


def hazard_beam(d, w=2.0 * U, h=0.25 * U):
    # tiles end to end: stripes repeat every 0.5 unit and the ends carry no outline
    clip = [(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)]
    band = HZ["stripeWidth"] * U / 2
    d.poly(clip, HZ["stripeYellow"], stroke=False)
    x = -w / 2 - 2 * band
    k = 0
    while x < w / 2 + band:
        if k % 2 == 0:
            part = clip_convex([(x, h / 2), (x + band, h / 2), (x + band + h, -h / 2), (x + h, -h / 2)], clip)
            if len(part) >= 3:
                d.poly(part, HZ["stripeBlack"], stroke=False)
        x += band
        k += 1
    d.rect(-w / 2, h * 0.12, w, h * 0.38, "#00000030", stroke=False)
    e = h / 2 - d.ow / 2
    d.line([(-w / 2, -e), (w / 2, -e)], INK, d.ow, cap="butt")
    d.line([(-w / 2, e), (w / 2, e)], INK, d.ow, cap="butt")


def write_hazards():
    hz = "hazards/"
    sprite(hz + "saw", saw_blade, note="circular blade, radius 0.8; spins about its centre",
           anchors={"hub": (0, 0)})
    sprite(hz + "saw_arm", saw_arm, anchors={"hub": (0, -0.7 * U + 0.15 * U), "foot": (0, 0.7 * U)},
           note="post that holds a saw; the blade's hub goes on 'hub'")
    sprite(hz + "lever", lever_arm, anchors={"hinge": (-1.1 * U + 0.2 * U, 0), "paddle": (1.1 * U - 0.34 * U, 0)},
           note="swatting arm lying along +x; it turns about 'hinge'")
    sprite(hz + "lever_base", lever_base, anchors={"hinge": (0, -0.55 * U / 2 + 0.05 * U)})
    sprite(hz + "bouncy", bouncy, note="whole bouncy pad: tray, springs and pad",
           anchors={"top": (0, -0.19 * U)})
    sprite(hz + "bouncy_top", bouncy_top, note="the pad cushion alone, for squash tweens")
    sprite(hz + "bouncy_base", bouncy_base)
    sprite(hz + "steam_vent", steam_vent, anchors={"mouth": (0, -0.27 * U)})
    sprite(hz + "steam_jet", steam_jet, size=(1.0, 3.2), anchors={"mouth": (0, 1.6 * U)},
           note="glowing column that stands on a vent's mouth (its bottom edge)")
    sprite(hz + "speed_pad", speed_pad, note="flat pad laid in the ground, chevrons point +x")
    sprite(hz + "speed_marker", speed_marker, note="glowing chevron that runs along the pad")
    sprite(hz + "conveyor", conveyor_belt, W=4.0 * U, note="4-unit belt with end rollers; arrows point +x")
    sprite(hz + "conveyor_segment", conveyor_belt, size=(1.0, 0.56), W=1.0 * U, ends=False,
           note="1-unit middle piece that tiles along x")
    sprite(hz + "conveyor_end", lambda d: (d.path(P().M(0, -0.25 * U).A(0.25 * U, 0, 0.25 * U, 0, 1).Z(),
                                                   d.shade(HZ["rubber"], "v", 0.5, 0.3, 0.12)),
                                            d.place(conveyor_roller, 0, 0, r=0.18 * U)),
           size=(0.56, 0.56), note="right-hand end cap of a tiled belt (mirror for the left)")
    sprite(hz + "conveyor_roller", conveyor_roller)
    sprite(hz + "piston_head", piston_head, anchors={"rod": (0, -0.27 * U)})
    sprite(hz + "piston_rod", piston_rod)
    sprite(hz + "piston_housing", piston_housing)
    sprite(hz + "wrecking_ball", wrecking_ball, anchors={"ring": (0, -0.6 * U - 0.09 * U)})
    sprite(hz + "spike_ball", spike_ball, anchors={"ring": (0, -0.42 * U - 0.07 * U)})
    sprite(hz + "chain_link", chain_link, note="link seen face on; alternate with chain_link_side")
    sprite(hz + "chain_link_side", chain_link_side)
    sprite(hz + "chain_anchor", chain_anchor, anchors={"ring": (0, 0.12 * U)})
    sprite(hz + "bomb", bomb, anchors={"centre": (0, 0), "fuseTip": (0.32 * U, -0.64 * U)},
           note="round bomb of radius 0.34 around the pivot")
    sprite(hz + "fuse_spark", fuse_spark)
    sprite(hz + "dynamite", dynamite, anchors={"fuseTip": (0.2 * U, -0.54 * U)})
    sprite(hz + "rocket", rocket, note="firework decoration pointing up")
    sprite(hz + "arrow", arrow, note="points to -x: arrows fly along their own -x",
           anchors={"tip": (-0.5 * U, 0)})
    sprite(hz + "bow_turret", bow_turret, anchors={"nock": (0, -0.1 * U), "pivot": (0, 0.24 * U)},
           note="crossbow aiming at local +y (up), as the turret's turn expects")
    sprite(hz + "bow_turret_base", bow_turret_base, anchors={"pivot": (0, -0.22 * U)})
    sprite(hz + "brick", brick, pad=1, note="0.5 x 0.25 brick (the canvas adds the outline)")
    sprite(hz + "brick_half", brick, pad=1, w=0.25 * U, seed=2)
    sprite(hz + "stone_block", brick, pad=1, color="#8E8A95", seed=3)
    sprite(hz + "ice_block", ice_block, pad=1)
    sprite(hz + "warning_sign", warning_sign)
    sprite(hz + "hazard_beam", hazard_beam, size=(2.0, 0.25), note="striped beam that tiles along x")


# ---------------------------------------------------------------- props and dropped objects


def crate(d, S=0.8 * U, seed=1):
    wood = HZ["wood"]
    dark = darken(wood, 0.18)
    b = S * 0.14
    d.rect(-S / 2, -S / 2, S, S, d.shade(dark, "d", 0.6, SHADE, 0.0), rx=0.03 * U)
    # inner boards and the diagonal brace
    for i in range(3):
        y = -S / 2 + b + i * (S - 2 * b) / 3
        d.rect(-S / 2 + b, y, S - 2 * b, (S - 2 * b) / 3, d.shade(lighten(wood, 0.04 * (i % 2)), "v", 0.7, 0.12), sw=d.ow * 0.6)
    br = [(-S / 2 + b, S / 2 - b - b * 0.6), (S / 2 - b - b * 0.6, -S / 2 + b), (S / 2 - b, -S / 2 + b + b * 0.6),
          (-S / 2 + b + b * 0.6, S / 2 - b)]
    d.poly(br, d.shade(wood, "d", 0.55, SHADE, LIGHT))
    for x, y, w, h in ((-S / 2, -S / 2, S, b), (-S / 2, S / 2 - b, S, b), (-S / 2, -S / 2, b, S), (S / 2 - b, -S / 2, b, S)):
        d.rect(x, y, w, h, d.shade(wood, "v", 0.6, SHADE, LIGHT), stroke=False)
    d.rect(-S / 2, -S / 2, S, S, "none", rx=0.03 * U)
    d.rect(-S / 2 + b, -S / 2 + b, S - 2 * b, S - 2 * b, "none", sw=d.ow * 0.7)
    for x in (-S / 2 + b / 2, S / 2 - b / 2):
        for y in (-S / 2 + b / 2, S / 2 - b / 2):
            d.circle(x, y, b * 0.16, darken(wood, 0.5), stroke=False)
    d.line([(-S / 2 + b * 1.2, -S / 2 + b * 0.3), (S / 2 - b * 1.2, -S / 2 + b * 0.3)], lighten(wood, 0.35), b * 0.18)


def barrel(d, W=0.62 * U, H=0.86 * U):
    wood = darken(HZ["wood"], 0.05)
    bulge = W * 0.08
    p = P().M(-W / 2 + bulge, -H / 2).L(W / 2 - bulge, -H / 2).Q(W / 2 + bulge, 0, W / 2 - bulge, H / 2)
    p.L(-W / 2 + bulge, H / 2).Q(-W / 2 - bulge, 0, -W / 2 + bulge, -H / 2).Z()
    d.path(p, d.lin([(0, lighten(wood, 0.12)), (0.35, wood), (0.62, wood), (0.68, darken(wood, SHADE)), (1, darken(wood, 0.3))], 0, 0, 100, 0))
    for k in (-2, -1, 1, 2):
        x = k * W * 0.17
        q = P().M(x * 0.92, -H / 2 + 0.02 * U).Q(x * 1.12, 0, x * 0.92, H / 2 - 0.02 * U)
        d.curve(q, darken(wood, 0.3), 0.012 * U)
    for y in (-H * 0.34, H * 0.34):
        wid = W / 2 + bulge * 0.55
        d.rect(-wid, y - 0.04 * U, 2 * wid, 0.08 * U, d.shade(HZ["metal"], "v", 0.55, SHADE, LIGHT), rx=0.03 * U)
    d.line([(-W * 0.28, -H * 0.15), (-W * 0.3, H * 0.15)], "#FFFFFF", 0.03 * U, opacity=0.3)


def drum(d, W=0.6 * U, H=0.84 * U, color="#2F6FB5"):
    d.rect(-W / 2, -H / 2, W, H, d.lin([(0, lighten(color, 0.12)), (0.3, lighten(color, 0.2)), (0.6, color), (0.66, darken(color, SHADE)), (1, darken(color, 0.3))], 0, 0, 100, 0), rx=0.04 * U)
    for y in (-H * 0.18, H * 0.18):
        d.line([(-W / 2 + 0.02 * U, y), (W / 2 - 0.02 * U, y)], darken(color, 0.35), 0.035 * U)
        d.line([(-W / 2 + 0.02 * U, y - 0.025 * U), (W / 2 - 0.02 * U, y - 0.025 * U)], lighten(color, 0.3), 0.012 * U)
    d.rect(-W / 2 - 0.02 * U, -H / 2, W + 0.04 * U, 0.06 * U, d.shade(darken(color, 0.15), "v"), rx=0.02 * U)
    d.rect(-W / 2 - 0.02 * U, H / 2 - 0.06 * U, W + 0.04 * U, 0.06 * U, d.shade(darken(color, 0.15), "v"), rx=0.02 * U)
    d.rect(-W * 0.26, -H * 0.1, W * 0.52, H * 0.2, HZ["stripeYellow"], rx=0.02 * U, sw=d.ow * 0.7)
    d.poly([(0, -H * 0.07), (W * 0.09, H * 0.06), (-W * 0.09, H * 0.06)], HZ["stripeBlack"], stroke=False)


def tyre(d, R=0.35 * U):
    rub = HZ["rubber"]
    n = 16
    pts = []
    for i in range(2 * n):
        a = math.pi * i / n
        r = R if i % 2 == 0 else R * 0.93
        pts.append((r * math.cos(a), r * math.sin(a)))
    p = P().poly(pts)
    p.circle(0, 0, R * 0.5, ccw=True)
    d.path(p, d.shade(rub, "d", 0.55, 0.3, 0.12), evenodd=True)
    d.circle(0, 0, R * 0.78, "none", stroke=lighten(rub, 0.18), sw=0.03 * U)
    d.path(P().M(-R * 0.66, -R * 0.2).A(R * 0.7, -R * 0.2, -R * 0.67, 0, 1), "none", stroke=lighten(rub, 0.35), sw=0.035 * U)
    d.circle(0, 0, R * 0.5, "none", sw=d.ow)


def tyre_flat(d, W=0.8 * U, H=0.26 * U):
    rub = HZ["rubber"]
    d.rect(-W / 2, -H / 2, W, H, d.shade(rub, "v", 0.55, 0.3, 0.14), rx=H * 0.45)
    for i in range(7):
        x = -W / 2 + W * (i + 1) / 8
        d.line([(x - 0.02 * U, -H * 0.3), (x + 0.02 * U, H * 0.3)], lighten(rub, 0.2), 0.025 * U)
    d.line([(-W * 0.36, -H * 0.3), (W * 0.36, -H * 0.3)], lighten(rub, 0.35), 0.02 * U, opacity=0.8)


def tyre_stack(d):
    for i, y in enumerate((0.3 * U, 0.04 * U, -0.22 * U)):
        d.place(tyre_flat, (-0.02 + 0.03 * i) * U, y)


def anvil(d):
    iron = "#4A505C"
    p = P().M(-0.42 * U, -0.22 * U).L(0.3 * U, -0.22 * U).Q(0.44 * U, -0.2 * U, 0.48 * U, -0.12 * U)
    p.Q(0.3 * U, -0.08 * U, 0.16 * U, -0.04 * U).L(0.12 * U, 0.1 * U).L(0.24 * U, 0.22 * U).L(-0.3 * U, 0.22 * U)
    p.L(-0.18 * U, 0.1 * U).L(-0.2 * U, -0.06 * U).Q(-0.36 * U, -0.08 * U, -0.42 * U, -0.14 * U).Z()
    d.path(p, d.shade(iron, "d", 0.56, 0.28, 0.18))
    d.line([(-0.38 * U, -0.19 * U), (0.28 * U, -0.19 * U)], lighten(iron, 0.45), 0.025 * U)
    d.rect(-0.34 * U, 0.16 * U, 0.62 * U, 0.06 * U, darken(iron, 0.3), stroke=False)


def rock(d, R, seed, color, crack=True, glow=None):
    rng = random.Random(seed)
    n = 9
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n + rng.random() * 0.3
        r = R * (0.82 + rng.random() * 0.22)
        pts.append((r * math.cos(a), r * math.sin(a) * 0.88))
    d.rpoly(pts, R * 0.25, d.shade(color, "d", 0.55, 0.24, LIGHT))
    if glow:
        for k in range(3):
            a = rng.random() * 6.28
            x, y = R * 0.3 * math.cos(a), R * 0.3 * math.sin(a)
            pts2 = [(x, y), (x + R * 0.3 * math.cos(a + 0.5), y + R * 0.3 * math.sin(a + 0.5)),
                    (x + R * 0.5 * math.cos(a + 0.1), y + R * 0.5 * math.sin(a + 0.1))]
            d.line(pts2, glow, 0.03 * U)
    elif crack:
        d.line([(R * 0.1, -R * 0.2), (R * 0.3, R * 0.05), (R * 0.22, R * 0.35)], darken(color, 0.35), 0.025 * U)
    d.path(P().M(-R * 0.6, -R * 0.05).Q(-R * 0.55, -R * 0.55, -R * 0.1, -R * 0.62), "none", stroke=lighten(color, 0.35), sw=0.03 * U)


def boulder(d):
    rock(d, 0.45 * U, 11, "#8C8378")


def meteor(d):
    d.circle(0, 0, 0.42 * U, d.rad([(0, "#FF6A1F", 0.55), (1, "#FF6A1F", 0)]), stroke=False)
    rock(d, 0.3 * U, 5, "#4B3B3A", glow="#FFB347")


def snowball(d, R=0.3 * U):
    d.circle(0, 0, R, d.shade("#F4FBFF", "d", 0.55, 0.16, 0.0))
    d.circle(-R * 0.25, R * 0.3, R * 0.08, "#D0E8F5", stroke=False)
    d.circle(R * 0.3, -R * 0.1, R * 0.06, "#D0E8F5", stroke=False)
    gloss(d, -R * 0.35, -R * 0.4, R * 0.2, R * 0.1, -40, 0.9)


def log(d, L=1.4 * U, H=0.36 * U):
    bark = "#7A5232"
    d.rect(-L / 2, -H / 2, L - H * 0.2, H, d.shade(bark, "v", 0.58, SHADE, LIGHT), rx=H * 0.2)
    rng = random.Random(4)
    for i in range(6):
        x = -L / 2 + 0.12 * U + i * (L - 0.4 * U) / 5
        y = (rng.random() - 0.5) * H * 0.4
        d.line([(x, y), (x + 0.14 * U, y + 0.01 * U)], darken(bark, 0.3), 0.022 * U)
    d.ellipse(L / 2 - H * 0.3, 0, H * 0.22, H / 2, d.shade("#E2B982", "d", 0.6, 0.15))
    d.ellipse(L / 2 - H * 0.3, 0, H * 0.12, H * 0.3, "none", stroke="#B98A55", sw=0.016 * U)
    d.circle(L / 2 - H * 0.3, 0, 0.014 * U, "#B98A55", stroke=False)


def cone(d):
    org = "#FF7A1A"
    d.rect(-0.2 * U, 0.2 * U, 0.4 * U, 0.06 * U, d.shade(darken(org, 0.2), "v"), rx=0.02 * U)
    body = [(-0.05 * U, -0.26 * U), (0.05 * U, -0.26 * U), (0.15 * U, 0.2 * U), (-0.15 * U, 0.2 * U)]
    d.poly(body, d.lin([(0, lighten(org, 0.2)), (0.55, org), (0.6, darken(org, SHADE)), (1, darken(org, SHADE))], 0, 0, 100, 0))
    for y0, y1 in ((-0.12, -0.04), (0.04, 0.12)):
        t0, t1 = (y0 + 0.26) / 0.46, (y1 + 0.26) / 0.46
        w0, w1 = 0.05 + 0.1 * t0, 0.05 + 0.1 * t1
        d.poly([(-w0 * U, y0 * U), (w0 * U, y0 * U), (w1 * U, y1 * U), (-w1 * U, y1 * U)], "#F6F2E9", stroke=False)
    d.poly(body, "none")


def ramp_prop(d, W=2.4 * U, H=0.9 * U):
    wood = HZ["wood"]
    # rises to the right, a striped lip on the top edge
    d.poly([(-W / 2, H / 2), (W / 2, -H / 2), (W / 2, H / 2)], d.shade(darken(wood, 0.2), "d", 0.6, SHADE, 0))
    for k in (0.35, 0.65):
        x = -W / 2 + W * k
        y = H / 2 - H * k
        d.line([(x, y + 0.05 * U), (x, H / 2 - 0.03 * U)], darken(wood, 0.42), 0.07 * U, cap="butt")
    d.line([(-W / 2 + W * 0.3, H / 2 - 0.08 * U), (W / 2 - 0.06 * U, -H / 2 + 0.25 * U)], darken(wood, 0.42), 0.05 * U, cap="butt")
    ang = math.atan2(H, W)
    t = 0.12 * U
    nx, ny = math.sin(ang) * t, math.cos(ang) * t
    top = [(-W / 2, H / 2), (W / 2, -H / 2), (W / 2 + nx * 0.2, -H / 2 - ny * 0.2 + t * 0.0), (-W / 2, H / 2)]
    plank = [(-W / 2, H / 2), (W / 2, -H / 2), (W / 2 - nx, -H / 2 + ny), (-W / 2 + 0.3 * U, H / 2)]
    d.poly(plank, d.shade(wood, "v", 0.5, SHADE, LIGHT))
    for k in range(1, 6):
        x = -W / 2 + W * k / 6
        y = H / 2 - H * k / 6
        d.line([(x, y), (x - nx * 0.9, y + ny * 0.9)], darken(wood, 0.3), 0.018 * U)
    lip = [(W / 2 - 0.35 * U, -H / 2 + 0.35 * U * H / W), (W / 2, -H / 2), (W / 2, -H / 2 + 0.16 * U),
           (W / 2 - 0.35 * U, -H / 2 + 0.35 * U * H / W + 0.16 * U)]
    stripes(d, lip, W / 2 - 0.4 * U, W / 2, 0.07 * U)
    d.poly([(-W / 2, H / 2), (W / 2, -H / 2), (W / 2, H / 2)], "none")
    del top


def trampoline_mat(d, W=1.7 * U):
    d.rect(-W / 2, -0.06 * U, W, 0.12 * U, d.shade("#2B2E36", "v", 0.5, 0.3, 0.15), rx=0.06 * U)
    for i in range(9):
        x = -W / 2 + W * (i + 0.5) / 9
        d.rect(x - 0.05 * U, -0.08 * U, 0.1 * U, 0.05 * U, HZ["springPad"], rx=0.02 * U, sw=d.ow * 0.6)


def trampoline(d, W=1.8 * U):
    frame = HZ["springPad"]
    for x in (-W * 0.38, W * 0.38):
        d.tubes([[(x - 0.05 * U, 0.36 * U), (x + 0.03 * U, 0.02 * U)], [(x + 0.11 * U, 0.36 * U), (x + 0.03 * U, 0.02 * U)]],
                0.06 * U, darken(HZ["metal"], 0.1))
    d.rect(-W / 2, -0.02 * U, W, 0.1 * U, d.shade(frame, "v", 0.5, SHADE, LIGHT), rx=0.05 * U)
    for i in range(8):
        x = -W / 2 + 0.14 * U + i * (W - 0.28 * U) / 7
        d.line([(x, -0.03 * U), (x, 0.0)], HZ["metal"], 0.02 * U)
    d.place(trampoline_mat, 0, -0.1 * U, W=W * 0.9)


def write_props():
    pr = "props/"
    sprite(pr + "crate", crate, pad=1, note="0.8 crate")
    sprite(pr + "crate_small", crate, pad=1, S=0.5 * U, note="0.5 crate")
    sprite(pr + "barrel", barrel, pad=1)
    sprite(pr + "drum", drum, pad=1, note="steel oil drum")
    sprite(pr + "drum_red", drum, pad=1, color=HZ["bombBody"])
    sprite(pr + "tyre", tyre, pad=1, note="tyre standing on its tread, radius 0.35")
    sprite(pr + "tyre_flat", tyre_flat, pad=1, note="one tyre lying flat, seen from the side")
    sprite(pr + "tyre_stack", tyre_stack, pad=1)
    sprite(pr + "anvil", anvil, pad=1)
    sprite(pr + "boulder", boulder, pad=1)
    sprite(pr + "meteor", meteor, pad=1)
    sprite(pr + "snowball", snowball, pad=1)
    sprite(pr + "log", log, pad=1)
    sprite(pr + "cone", cone, pad=1)
    sprite(pr + "ramp", ramp_prop, pad=1, note="wedge 2.4 x 0.9 rising to +x")
    sprite(pr + "trampoline", trampoline, pad=1, anchors={"mat": (0, -0.1 * U)})
    sprite(pr + "trampoline_mat", trampoline_mat, pad=1)


# ---------------------------------------------------------------- shop pictures


SHOP = 256


def fit_picture(path, draw, size=(SHOP, SHOP), margin=22, shadow=True):
    """Shop picture: the drawing scaled to fit a square canvas, outline of the interface width."""
    w, h = size
    probe = Drawing(INK, OW)
    draw(probe)
    x0, y0, x1, y1 = probe.bbox()
    s = min((w - 2 * margin) / (x1 - x0), (h - 2 * margin - (12 if shadow else 0)) / (y1 - y0))
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2

    def fn(d, w, h):
        oy = h / 2 - (6 if shadow else 0)
        if shadow:
            d.ellipse(w / 2, oy + (y1 - cy) * s + 4, (x1 - x0) * s * 0.42, 9, "#00000040", stroke=False)
        d.push(w / 2 - cx * s, oy - cy * s, s)
        draw(d)
        d.pop()

    picture(path, fn, w, h, UI_OW)


def prop_wall(d):
    # running bond: full bricks on even rows, half bricks closing the odd rows
    for row in range(4):
        y = -row * 0.25 * U
        if row % 2 == 0:
            for k in range(4):
                d.place(brick, -0.75 * U + k * 0.5 * U, y, seed=row * 7 + k)
        else:
            d.place(brick, -0.875 * U, y, w=0.25 * U, seed=row)
            for k in range(3):
                d.place(brick, -0.5 * U + k * 0.5 * U, y, seed=row * 7 + k)
            d.place(brick, 0.875 * U, y, w=0.25 * U, seed=row + 1)


def prop_vent(d):
    d.place(steam_jet, 0, -1.0 * U, W=0.9 * U, H=1.6 * U)
    d.place(steam_vent)


def prop_booster(d):
    d.place(speed_pad)
    d.place(speed_marker, 0.55 * U, -0.32 * U)


def prop_lever(d):
    d.place(lever_arm, 0.9 * U, -0.3 * U, rot=-20)
    d.place(lever_base, 0, 0)


def prop_saw(d):
    d.place(saw_arm, 0, 0.4 * U)
    d.place(saw_blade, 0, -0.15 * U)


def prop_wrecker(d):
    d.place(chain_anchor, 0, -1.2 * U)
    for i in range(5):
        y = -1.05 * U + i * 0.22 * U
        if i % 2:
            d.place(chain_link_side, 0, y, rot=90)
        else:
            d.place(chain_link, 0, y, rot=90)
    d.place(wrecking_ball, 0, 0.1 * U)


def prop_crossbow(d):
    d.place(bow_turret_base, 0, 0.35 * U)
    d.place(bow_turret, 0, -0.2 * U, rot=35)


def write_prop_shop():
    draw = {
        "Crate": crate, "Barrel": barrel, "Ramp": ramp_prop, "Tyres": tyre_stack, "Trampoline": trampoline,
        "Bomb": bomb, "Wall": prop_wall, "Vent": prop_vent, "Booster": prop_booster, "Lever": prop_lever,
        "Saw": prop_saw, "Wrecker": prop_wrecker, "Crossbow": prop_crossbow, "Dynamite": dynamite,
    }
    for e in load_data("Props"):
        name = e["Name"]
        if name not in draw:
            raise SystemExit(f"make_world_art: no shop picture for prop {name!r}")
        fit_picture(f"props/shop/{name}", draw[name])


# ---------------------------------------------------------------- map grounds, ramps and backdrops

# How each map's materials look: surface band, body fill, ramp material, and the backdrop it shows
# (names that are shapes in MOTIFS are also written as stand-alone deco sprites).
LOOKS = {
    "Playground": {"surface": "grass", "body": "soil", "ramp": "wood", "far": ["hills", "tree", "cloud"], "near": ["bush", "tree", "swing"]},
    "Quarry": {"surface": "gravel", "body": "strata", "ramp": "stone", "far": ["cliffs", "cloud"], "near": ["rockpile", "crane"]},
    "Harbour": {"surface": "planks", "body": "quay", "ramp": "wood", "far": ["sea", "ship", "lighthouse", "cloud"], "near": ["dockcrane", "containers"]},
    "Sawmill": {"surface": "sawdust", "body": "roots", "ramp": "wood", "far": ["forest", "cloud"], "near": ["pine", "logpile"]},
    "Factory": {"surface": "steel", "body": "panels", "ramp": "metal", "far": ["skyline_factory", "factory", "smoke"], "near": ["tank", "pipes"]},
    "Castle": {"surface": "stonecap", "body": "bricks", "ramp": "wood", "far": ["hills", "tower", "cloud"], "near": ["battlement", "tower"]},
    "Glacier": {"surface": "snow", "body": "ice", "ramp": "ice", "far": ["mountains", "cloud"], "near": ["iceberg", "snowpine"]},
    "Desert": {"surface": "sand", "body": "sandstone", "ramp": "wood", "far": ["dunes", "mesa"], "near": ["cactus", "rock"]},
    "Junkyard": {"surface": "junk", "body": "junkfill", "ramp": "rust", "far": ["junkpiles", "cloud"], "near": ["carwreck", "fence"]},
    "Volcano": {"surface": "crust", "body": "lava", "ramp": "stone", "far": ["volcano", "smoke"], "near": ["spires", "rock"]},
    "Rooftops": {"surface": "roof", "body": "facade", "ramp": "metal", "far": ["skyline_city", "moon"], "near": ["rooftop", "building", "water_tower", "antenna"]},
    "Moonbase": {"surface": "regolith", "body": "craters", "ramp": "metal", "far": ["crater_horizon", "planet"], "near": ["dome", "antenna", "rock"]},
}

GROUND_W, GROUND_H, SURFACE_TOP = 4.0, 2.25, 0.25


def wrapped(d, W, x, margin, fn, *a, **k):
    """Draws fn at x and, near the edges, again one tile width away so tiles join seamlessly."""
    for dx in (-W, 0, W):
        xx = x + dx
        if -W / 2 - margin <= xx <= W / 2 + margin:
            fn(d, xx, *a, **k)


def wave_edge(x0, x1, y, amp, periods, phase=0.0, n=64):
    return [(x0 + (x1 - x0) * i / n, y + amp * math.sin(phase + 2 * math.pi * periods * i / n)) for i in range(n + 1)]


def scallop_edge(x0, x1, y, depth, count):
    """A bumpy edge made of arcs: count arcs across, each bulging down by depth."""
    p = []
    w = (x1 - x0) / count
    for i in range(count):
        for j in range(9):
            t = j / 8
            p.append((x0 + (i + t) * w, y + depth * math.sin(math.pi * t)))
    return p


def body_fill(d, th, look, x0, y0, w, h, seed, tile_w=None):
    """The material under the surface: a calm gradient and a few marks."""
    g, gd, acc = th["ground"], th["groundDark"], th["accent"]
    d.rect(x0, y0, w, h, d.lin([(0, g), (0.55, mix(g, gd, 0.6)), (1, gd)]), stroke=False)
    rng = random.Random(seed)
    W = tile_w or w
    cx = x0 + w / 2
    kind = look["body"]

    def wr(xoff, margin, fn):
        # tiles wrap their marks around the edges; single pieces keep them inside
        if tile_w:
            wrapped(d, W, xoff, margin, fn)
        elif -w / 2 + margin <= xoff <= w / 2 - margin:
            fn(d, xoff)

    def wr_pts(pts, fn):
        if tile_w:
            wrapped(d, W, 0, 0, fn)
        elif all(x0 + 0.03 * U <= px <= x0 + w - 0.03 * U and y0 <= py <= y0 + h - 0.03 * U for px, py in pts):
            fn(d, 0)

    def area(n):
        return [(x0 + rng.random() * w, y0 + 0.15 * U + rng.random() * (h - 0.3 * U)) for _ in range(n)]

    if kind in ("soil", "roots", "junkfill"):
        for x, y in area(int(w * h / (U * U) * 3)):
            r = (0.025 + rng.random() * 0.04) * U
            wr(x - cx, r, lambda d, xx, y=y, r=r: d.ellipse(cx + xx, y, r * 1.3, r, darken(g, 0.2), stroke=False))
        for x, y in area(int(w * h / (U * U) * 1.2)):
            r = (0.05 + rng.random() * 0.05) * U
            wr(x - cx, r * 2, lambda d, xx, y=y, r=r: d.ellipse(cx + xx, y, r * 1.4, r, d.shade(lighten(gd, 0.12), "d", 0.5), sw=d.ow * 0.7))
        if kind == "roots":
            for _ in range(int(w / U)):
                x, y = x0 + rng.random() * w, y0 + 0.05 * U
                pts = [(x, y)]
                for k in range(4):
                    x, y = x + (rng.random() - 0.5) * 0.3 * U, y + 0.12 * U
                    pts.append((x, y))
                wr_pts(pts, lambda d, xx, pts=pts: d.line([(px + xx, py) for px, py in pts], darken(g, 0.3), 0.03 * U))
        if kind == "junkfill":
            for x, y in area(int(w * h / (U * U) * 0.8)):
                what = rng.randrange(3)
                rot = rng.randrange(360)
                if what == 0:
                    wr(x - cx, 0.3 * U, lambda d, xx, y=y, rot=rot: d.place(gear_shape, cx + xx, y, rot=rot, r=0.12 * U, color=darken(HZ["metal"], 0.35)))
                elif what == 1:
                    wr(x - cx, 0.3 * U, lambda d, xx, y=y: d.circle(cx + xx, y, 0.14 * U, "none", stroke=darken(gd, 0.3), sw=0.06 * U))
                else:
                    wr(x - cx, 0.3 * U, lambda d, xx, y=y, rot=rot: d.place(lambda d: d.rect(-0.14 * U, -0.03 * U, 0.28 * U, 0.06 * U, darken(HZ["metal"], 0.4), rx=0.02 * U, stroke=False), cx + xx, y, rot=rot))
    elif kind in ("strata", "sandstone"):
        n = 4
        for i in range(n):
            y = y0 + h * (i + 0.6) / (n + 0.5)
            edge = wave_edge(x0, x0 + w, y, 0.05 * U, round(w / W) * 2 if W else 2, i * 1.7)
            col = darken(mix(g, gd, i / n), 0.06)
            d.poly(edge + [(x0 + w, y0 + h), (x0, y0 + h)], col, stroke=False)
            d.line(edge, darken(col, 0.15), 0.02 * U)
        if kind == "strata":
            for x, y in area(int(w * h / (U * U) * 1.5)):
                r = (0.05 + rng.random() * 0.07) * U
                wr(x - cx, r * 2, lambda d, xx, y=y, r=r, s=rng.randrange(99): d.place(rock, cx + xx, y, R=r, seed=s, color=lighten(gd, 0.2), crack=False))
        else:
            for x, y in area(int(w * h / (U * U) * 4)):
                wr(x - cx, 0.1 * U, lambda d, xx, y=y: d.line([(cx + xx - 0.05 * U, y), (cx + xx + 0.05 * U, y)], darken(g, 0.18), 0.018 * U))
    elif kind in ("quay", "bricks", "facade"):
        bw, bh = ((0.8, 0.4) if kind == "quay" else (1.0, 0.5) if kind == "bricks" else (0.5, 0.25))
        bw, bh = bw * U, bh * U
        rows = int(h / bh) + 1
        for r in range(rows):
            y = y0 + r * bh + (0.06 * U if kind != "facade" else 0.0)
            off = (bw / 2) * (r % 2)
            x = x0 - bw + off
            while x < x0 + w + bw:
                col = mix(mix(g, gd, min(1.0, r / rows * 1.2)), lighten(g, 0.1), rng.random() * 0.35)
                bx0, by0 = max(x + 0.02 * U, x0), max(y + 0.02 * U, y0)
                bx1, by1 = min(x + bw - 0.02 * U, x0 + w), min(y + bh - 0.02 * U, y0 + h)
                if bx1 - bx0 > 0.02 * U and by1 - by0 > 0.02 * U:
                    d.rect(bx0, by0, bx1 - bx0, by1 - by0, d.shade(col, "v", 0.7, 0.12), rx=min(0.04 * U, (bx1 - bx0) / 2), stroke=False)
                x += bw
        if kind == "facade" and h > 1.2 * U:
            for i in range(int(w / U)):
                x = x0 + (i + 0.5) * w / int(w / U)
                y = y0 + 0.5 * U
                lit = (i * 7 + seed) % 3 != 0
                d.rect(x - 0.18 * U, y, 0.36 * U, 0.5 * U, d.lin([(0, lighten(acc, 0.35)), (1, acc)]) if lit else "#1A1F2C", rx=0.03 * U, sw=d.ow * 0.8)
                d.line([(x, y + 0.02 * U), (x, y + 0.48 * U)], INK, d.ow * 0.6, cap="butt")
                d.rect(x - 0.24 * U, y + 0.5 * U, 0.48 * U, 0.06 * U, lighten(g, 0.15), rx=0.02 * U, sw=d.ow * 0.6)
    elif kind == "panels":
        pw = 1.0 * U
        for i in range(int(round(w / pw)) + 1):
            x = x0 + i * pw
            if x0 + 0.02 * U < x < x0 + w - 0.02 * U or tile_w:
                d.line([(x, y0), (x, y0 + h)], darken(g, 0.25), 0.03 * U, cap="butt")
            for y in (y0 + 0.2 * U, y0 + h * 0.5, y0 + h - 0.2 * U):
                for bx in (x - 0.1 * U, x + 0.1 * U):
                    if x0 < bx < x0 + w:
                        d.circle(bx, y, 0.025 * U, lighten(g, 0.2), sw=d.ow * 0.5)
        stripe = [(x0, y0 + 0.04 * U), (x0 + w, y0 + 0.04 * U), (x0 + w, y0 + 0.14 * U), (x0, y0 + 0.14 * U)]
        band = HZ["stripeWidth"] * U / 2
        x = x0 - band * 2
        k = 0
        d.poly(stripe, darken(HZ["stripeYellow"], 0.3), stroke=False)
        while x < x0 + w + band:
            if k % 2 == 0:
                part = clip_convex([(x, y0 + 0.14 * U), (x + band, y0 + 0.14 * U), (x + band + 0.1 * U, y0 + 0.04 * U), (x + 0.1 * U, y0 + 0.04 * U)], stripe)
                if len(part) >= 3:
                    d.poly(part, darken(HZ["stripeBlack"], 0.0), stroke=False)
            x += band
            k += 1
    elif kind == "ice":
        for _ in range(int(w * h / (U * U) * 1.2)):
            x, y = x0 + rng.random() * w, y0 + 0.2 * U + rng.random() * (h - 0.4 * U)
            pts = [(x, y)]
            for k in range(3):
                x, y = x + (rng.random() - 0.3) * 0.25 * U, y + (rng.random() - 0.5) * 0.2 * U
                pts.append((x, y))
            wr_pts(pts, lambda d, xx, pts=pts: d.line([(px + xx, py) for px, py in pts], lighten(g, 0.3), 0.02 * U))
        for x, y in area(int(w / U * 2)):
            wr(x - cx, 0.3 * U, lambda d, xx, y=y: d.line([(cx + xx - 0.12 * U, y + 0.1 * U), (cx + xx + 0.1 * U, y - 0.1 * U)], "#FFFFFF", 0.03 * U, opacity=0.45))
    elif kind == "lava":
        for _ in range(int(w / U * 1.5)):
            x, y = x0 + rng.random() * w, y0 + 0.15 * U + rng.random() * (h - 0.4 * U)
            pts = [(x, y)]
            for k in range(4):
                x, y = x + (rng.random() - 0.5) * 0.35 * U, y + (0.05 + rng.random() * 0.12) * U
                pts.append((x, y))
            wr_pts(pts, lambda d, xx, pts=pts: (d.line([(px + xx, py) for px, py in pts], mix(acc, "#000000", 0.25), 0.07 * U, opacity=0.5),
                                                      d.line([(px + xx, py) for px, py in pts], lighten(acc, 0.2), 0.025 * U)))
        for x, y in area(int(w * h / (U * U) * 1.5)):
            r = (0.05 + rng.random() * 0.06) * U
            wr(x - cx, r * 2, lambda d, xx, y=y, r=r: d.ellipse(cx + xx, y, r * 1.4, r, lighten(g, 0.08), stroke=False))
    elif kind == "craters":
        for x, y in area(int(w * h / (U * U) * 1.6)):
            r = (0.06 + rng.random() * 0.12) * U
            wr(x - cx, r * 2, lambda d, xx, y=y, r=r: (d.ellipse(cx + xx, y, r * 1.3, r, darken(g, 0.12), stroke=False),
                                                                d.path(P().M(cx + xx - r * 1.2, y + r * 0.2).Q(cx + xx, y + r * 1.3, cx + xx + r * 1.2, y + r * 0.2), "none", stroke=lighten(g, 0.15), sw=0.02 * U)))


def surface_band(d, th, look, x0, x1, ys, seed, tile_w=None):
    """The top layer of a ground: its top edge is the walkable surface at ys."""
    g, gd, acc, rp = th["ground"], th["groundDark"], th["accent"], th["ramp"]
    W = tile_w or (x1 - x0)
    cx = (x0 + x1) / 2
    rng = random.Random(seed)
    kind = look["surface"]

    def wr(xoff, margin, fn):
        if tile_w:
            wrapped(d, W, xoff, margin, fn)
        elif -(x1 - x0) / 2 + margin <= xoff <= (x1 - x0) / 2 - margin:
            fn(d, xoff)
    periods = max(1, round((x1 - x0) / (0.5 * U)))
    band = 0.22 * U

    def band_poly(fill, depth, bottom="scallop", count=None):
        count = count or periods
        if bottom == "scallop":
            edge = scallop_edge(x0, x1, ys + band, depth, count)
        elif bottom == "wave":
            edge = wave_edge(x0, x1, ys + band, depth, count)
        elif bottom == "jag":
            edge = []
            for i in range(count * 2 + 1):
                edge.append((x0 + (x1 - x0) * i / (count * 2), ys + band + (depth if i % 2 else -depth * 0.3)))
        else:
            edge = [(x0, ys + band), (x1, ys + band)]
        pts = [(x0, ys)] + [(x1, ys)] + list(reversed(edge))
        d.poly(pts, fill, stroke=False)
        d.line(edge, darken(fill if not fill.startswith("url") else g, 0.3), d.ow * 0.9)

    if kind == "grass":
        top = lighten(g, 0.2)
        band_poly(d.lin([(0, lighten(top, 0.1)), (1, top)]), 0.07 * U)
        for i in range(int((x1 - x0) / (0.16 * U))):
            x = x0 + (i + rng.random()) * 0.16 * U
            h = (0.05 + rng.random() * 0.05) * U
            wr(x - cx, 0.1 * U, lambda d, xx, h=h: d.poly([(cx + xx - 0.04 * U, ys + 0.02 * U), (cx + xx - 0.012 * U, ys - h), (cx + xx + 0.01 * U, ys - h * 0.3),
                                                                   (cx + xx + 0.03 * U, ys - h * 0.8), (cx + xx + 0.045 * U, ys + 0.02 * U)], darken(top, 0.08), stroke=False))
        for i in range(int((x1 - x0) / U)):
            x = x0 + (i + 0.3 + rng.random() * 0.4) * U
            wr(x - cx, 0.1 * U, lambda d, xx: (d.circle(cx + xx, ys + 0.08 * U, 0.035 * U, acc, sw=d.ow * 0.6), d.circle(cx + xx, ys + 0.08 * U, 0.012 * U, "#FFF3B0", stroke=False)))
        d.rect(x0, ys, x1 - x0, 0.035 * U, lighten(top, 0.25), stroke=False, opacity=0.6)
    elif kind in ("gravel", "sawdust", "junk", "regolith", "sand"):
        top = lighten(g, 0.14 if kind != "sand" else 0.18)
        band_poly(d.lin([(0, lighten(top, 0.08)), (1, top)]), 0.05 * U, "wave" if kind in ("sand", "regolith") else "scallop")
        n = int((x1 - x0) / U * 10)
        for _ in range(n):
            x = x0 + rng.random() * (x1 - x0)
            y = ys + 0.05 * U + rng.random() * band * 0.6
            if kind == "gravel":
                r = (0.02 + rng.random() * 0.03) * U
                wr(x - cx, 0.1 * U, lambda d, xx, y=y, r=r, c=rng.choice([lighten(g, 0.35), darken(g, 0.1), lighten(th["ramp"], 0.1)]): d.ellipse(cx + xx, y, r * 1.3, r, c, sw=d.ow * 0.5))
            elif kind == "sawdust":
                wr(x - cx, 0.1 * U, lambda d, xx, y=y, a=rng.randrange(180): d.place(lambda d: d.rect(-0.03 * U, -0.01 * U, 0.06 * U, 0.02 * U, mix(acc, th["ramp"], 0.5), stroke=False), cx + xx, y, rot=a))
            elif kind == "sand":
                wr(x - cx, 0.1 * U, lambda d, xx, y=y: d.line([(cx + xx - 0.06 * U, y), (cx + xx, y - 0.015 * U), (cx + xx + 0.06 * U, y)], lighten(top, 0.25), 0.015 * U))
            elif kind == "regolith":
                r = (0.015 + rng.random() * 0.03) * U
                wr(x - cx, 0.1 * U, lambda d, xx, y=y, r=r: d.ellipse(cx + xx, y, r * 1.5, r * 0.8, darken(top, 0.15), stroke=False))
            else:
                wr(x - cx, 0.1 * U, lambda d, xx, y=y, r=0.02 * U: d.circle(cx + xx, y, r, darken(top, 0.25), stroke=False))
        if kind == "junk":
            for i in range(int((x1 - x0) / U)):
                x = x0 + (i + 0.5) * U
                wr(x - cx, 0.3 * U, lambda d, xx, a=rng.randrange(360): d.place(gear_shape, cx + xx, ys + 0.02 * U, rot=a, r=0.07 * U, color=darken(HZ["metal"], 0.15)))
        d.rect(x0, ys, x1 - x0, 0.03 * U, lighten(top, 0.22), stroke=False, opacity=0.7)
    elif kind == "planks":
        wood = rp
        band_poly(d.lin([(0, lighten(wood, 0.12)), (0.7, wood), (1, darken(wood, 0.18))]), 0, "flat")
        for i in range(int((x1 - x0) / (0.5 * U)) + 1):
            x = x0 + i * 0.5 * U + 0.25 * U
            if x > x1 - 0.1 * U:
                continue
            d.line([(x, ys + 0.02 * U), (x, ys + band - 0.02 * U)], darken(wood, 0.35), 0.02 * U, cap="butt")
            for xx in (x - 0.06 * U, x + 0.06 * U):
                d.circle(xx, ys + band / 2, 0.015 * U, darken(wood, 0.45), stroke=False)
        d.rect(x0, ys + band, x1 - x0, 0.06 * U, darken(g, 0.35), stroke=False)
        d.rect(x0, ys, x1 - x0, 0.03 * U, lighten(wood, 0.3), stroke=False, opacity=0.8)
    elif kind == "steel":
        top = lighten(g, 0.28)
        band_poly(d.lin([(0, lighten(top, 0.12)), (1, top)]), 0, "flat")
        for i in range(int((x1 - x0) / (0.2 * U))):
            x = x0 + (i + 0.5) * 0.2 * U
            for j, y in enumerate((ys + 0.07 * U, ys + 0.15 * U)):
                xx = x + (0.1 * U if j else 0)
                if xx < x1:
                    d.line([(xx - 0.03 * U, y + 0.02 * U), (xx + 0.03 * U, y - 0.02 * U)], darken(top, 0.2), 0.02 * U)
        d.rect(x0, ys, x1 - x0, 0.03 * U, lighten(top, 0.3), stroke=False, opacity=0.8)
    elif kind == "stonecap":
        top = lighten(g, 0.18)
        band_poly(d.lin([(0, lighten(top, 0.1)), (1, top)]), 0, "flat")
        for i in range(int((x1 - x0) / U) + 1):
            x = x0 + i * U + 0.5 * U
            if x > x1 - 0.1 * U:
                continue
            d.line([(x, ys + 0.01 * U), (x, ys + band)], darken(top, 0.3), 0.025 * U, cap="butt")
        d.rect(x0, ys + band, x1 - x0, 0.05 * U, darken(g, 0.3), stroke=False)
        d.rect(x0, ys, x1 - x0, 0.03 * U, lighten(top, 0.25), stroke=False, opacity=0.8)
    elif kind == "snow":
        snow = "#F6FBFF"
        band_poly(d.lin([(0, "#FFFFFF"), (1, "#DDEFF8")]), 0.06 * U)
        for i in range(periods * 2):
            x = x0 + (i + 0.5) * (x1 - x0) / (periods * 2)
            h = (0.06 + 0.08 * ((i * 37 + seed) % 5) / 4) * U
            d.poly([(x - 0.035 * U, ys + band + 0.02 * U), (x + 0.035 * U, ys + band + 0.02 * U), (x, ys + band + h)], "#E3F4FC", sw=d.ow * 0.7)
        d.rect(x0, ys, x1 - x0, 0.035 * U, snow, stroke=False)
    elif kind == "crust":
        top = lighten(g, 0.12)
        band_poly(d.lin([(0, lighten(top, 0.1)), (1, top)]), 0.07 * U, "jag", periods)
        for i in range(periods):
            x = x0 + (i + 0.5) * (x1 - x0) / periods
            d.line([(x - 0.08 * U, ys + 0.1 * U), (x, ys + 0.14 * U), (x + 0.06 * U, ys + 0.1 * U)], acc, 0.02 * U, opacity=0.8)
        d.rect(x0, ys, x1 - x0, 0.03 * U, lighten(top, 0.18), stroke=False, opacity=0.7)
    elif kind == "roof":
        top = lighten(g, 0.3)
        band_poly(d.lin([(0, lighten(top, 0.1)), (0.8, top), (1, darken(top, 0.15))]), 0, "flat")
        for i in range(int((x1 - x0) / U) + 1):
            x = x0 + i * U + 0.5 * U
            if x > x1 - 0.1 * U:
                continue
            d.line([(x, ys + 0.01 * U), (x, ys + band)], darken(top, 0.25), 0.02 * U, cap="butt")
        d.rect(x0, ys + band, x1 - x0, 0.07 * U, "#1A1F2C", stroke=False, opacity=0.7)
        d.rect(x0, ys, x1 - x0, 0.03 * U, lighten(top, 0.3), stroke=False, opacity=0.8)
    d.line([(x0, ys + d.ow / 2), (x1, ys + d.ow / 2)], INK, d.ow, cap="butt")


def ground_tile(d, name):
    th, look = MAPS[name], LOOKS[name]
    W, H = GROUND_W * U, GROUND_H * U
    ys = -H / 2 + SURFACE_TOP * U
    body_fill(d, th, look, -W / 2, ys, W, H / 2 - ys, seed=len(name), tile_w=W)
    surface_band(d, th, look, -W / 2, W / 2, ys, seed=len(name) * 3, tile_w=W)


def block_tile(d, name, S=1.0 * U):
    th, look = MAPS[name], LOOKS[name]
    inner = S - d.ow
    body_fill(d, th, look, -inner / 2, -inner / 2, inner, inner, seed=len(name) + 5)
    d.rect(-inner / 2, -inner / 2, inner, inner, "none", rx=0.03 * U)
    d.rect(-inner / 2 + d.ow, -inner / 2 + d.ow, inner - 2 * d.ow, 0.04 * U, "#FFFFFF", stroke=False, opacity=0.25)


def platform_tile(d, name, W=3.0 * U, H=0.6 * U):
    th, look = MAPS[name], LOOKS[name]
    x0, y0 = -W / 2, -H / 2
    body_fill(d, th, look, x0 + 0.02 * U, y0, W - 0.04 * U, H - 0.04 * U, seed=len(name) + 9)
    surface_band(d, th, look, x0, x0 + W, y0, seed=len(name) + 2)
    # rounded underside and outline around the whole slab
    d.rect(x0, y0, W, H, "none", rx=0.12 * U)
    d.rect(x0 + 0.1 * U, y0 + H - 0.1 * U, W - 0.2 * U, 0.04 * U, "#00000030", stroke=False)


def ramp_tile(d, name, W=4.0 * U, H=1.6 * U, curve=False):
    th, look = MAPS[name], LOOKS[name]
    mat = look["ramp"]
    c = th["ramp"]
    bl, tr, br = (-W / 2, H / 2), (W / 2, -H / 2), (W / 2, H / 2)
    if curve:
        outline = P().M(*bl).Q(W * 0.2, H / 2, W / 2, -H / 2).L(*br).Z()
        top = P().M(*bl).Q(W * 0.2, H / 2, W / 2, -H / 2)
    else:
        outline = P().M(*bl).L(*tr).L(*br).Z()
        top = P().M(*bl).L(*tr)
    under = darken(c, 0.3) if mat in ("wood", "metal", "rust") else c
    d.path(outline, d.shade(under, "d", 0.62, 0.18, 0.0 if mat in ("wood", "metal", "rust") else LIGHT), stroke=False)
    rng = random.Random(len(name))
    if mat in ("wood", "metal", "rust"):
        # supports seen through the open side
        frame = darken(c, 0.45)
        for k in (0.3, 0.55, 0.8):
            x = -W / 2 + W * k
            yt = (H / 2 - H * k) if not curve else (H / 2 - H * (k ** 2.2))
            d.line([(x, yt + 0.1 * U), (x, H / 2 - 0.03 * U)], frame, 0.08 * U, cap="butt")
        d.line([(-W / 2 + W * 0.3, H / 2 - 0.06 * U), (W / 2 - 0.05 * U, -H / 2 + 0.3 * U if not curve else 0)], frame, 0.05 * U, cap="butt")
        deck = c
        t = 0.16 * U
        if curve:
            ox, oy = t * 0.3, t * 0.5
            top = P().M(bl[0] + 0.1 * U, bl[1] - oy * 0.2).Q(W * 0.2 + ox, H / 2 - oy, W / 2 - ox * 1.2, -H / 2 + oy * 0.6)
        else:
            ln = math.hypot(W, H)
            ox, oy = H / ln * t / 2, W / ln * t / 2
            top = P().M(bl[0] + ox + 0.2 * U, bl[1] + oy - 0.2 * U * H / W).L(tr[0] - ox * 0.2, tr[1] + oy)
        d.curve(top, INK, t + 2 * d.ow, cap="butt")
        d.curve(top, deck, t, cap="butt")
        d.curve(top, lighten(deck, 0.25), 0.04 * U, cap="butt")
        if mat == "wood":
            n = 10
            for i in range(1, n):
                t = i / n
                if curve:
                    x, y = _quad_point(bl, (W * 0.2, H / 2), tr, t)
                else:
                    x, y = bl[0] + (tr[0] - bl[0]) * t, bl[1] + (tr[1] - bl[1]) * t
                d.circle(x, y, 0.02 * U, darken(deck, 0.45), stroke=False)
        else:
            n = 8
            for i in range(1, n):
                t = i / n
                if curve:
                    x, y = _quad_point(bl, (W * 0.2, H / 2), tr, t)
                else:
                    x, y = bl[0] + (tr[0] - bl[0]) * t, bl[1] + (tr[1] - bl[1]) * t
                d.circle(x, y, 0.024 * U, lighten(deck, 0.3), sw=d.ow * 0.5)
            if mat == "rust":
                for _ in range(6):
                    t = rng.random()
                    x, y = (bl[0] + (tr[0] - bl[0]) * t, bl[1] + (tr[1] - bl[1]) * t) if not curve else _quad_point(bl, (W * 0.2, H / 2), tr, t)
                    d.circle(x, y + 0.02 * U, 0.03 * U, "#B0652F", stroke=False, opacity=0.8)
    else:
        # solid stone or ice: seams and a lit top edge
        if mat == "stone":
            for _ in range(5):
                x = (rng.random() - 0.1) * W * 0.45
                y = H * 0.25 + rng.random() * H * 0.2
                d.line([(x, y), (x + 0.2 * U, y - 0.12 * U), (x + 0.35 * U, y - 0.1 * U)], darken(c, 0.28), 0.025 * U)
            for _ in range(6):
                x = rng.random() * W * 0.45
                y = H * 0.1 + rng.random() * H * 0.3
                d.ellipse(x, y, 0.06 * U, 0.04 * U, lighten(c, 0.12), stroke=False)
        else:
            for k in range(4):
                x = -W * 0.1 + k * W * 0.12
                d.line([(x, H * 0.4), (x + 0.25 * U, H * 0.05)], "#FFFFFF", 0.035 * U, opacity=0.55)
        d.curve(top, lighten(c, 0.35), 0.05 * U, cap="butt")
    d.path(outline, "none")
    if mat in ("metal", "rust"):
        lip = 0.5 * U
        x = W / 2 - lip
        y = -H / 2 + lip * H / W if not curve else -H / 2 + 0.25 * U
        clip = [(x, y), (W / 2, -H / 2), (W / 2, -H / 2 + 0.14 * U), (x, y + 0.14 * U)]
        stripes(d, clip, x, W / 2, 0.08 * U)


def _quad_point(a, c, b, t):
    return ((1 - t) ** 2 * a[0] + 2 * (1 - t) * t * c[0] + t * t * b[0], (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * c[1] + t * t * b[1])


def gear_shape(d, r=0.1 * U, color=HZ["metal"], teeth=8):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = r if (i // 2) % 2 == 0 else r * 0.78
        pts.append((rr * math.cos(a), rr * math.sin(a)))
    p = P().poly(pts).circle(0, 0, r * 0.35, ccw=True)
    d.path(p, d.shade(color, "d", 0.55), evenodd=True, sw=d.ow * 0.7)


# ---------------------------------------------------------------- backdrop motifs (each stands on y = 0)


def m_cloud(d, c, w=2.0 * U):
    col = lighten(c, 0.0)
    parts = [(-0.55, -0.22, 0.3), (-0.18, -0.42, 0.42), (0.28, -0.32, 0.34), (0.62, -0.18, 0.24)]
    for x, y, r in parts:
        d.circle(x * w / 2, y * w / 2, r * w / 2, col, stroke=True)
    d.rect(-0.78 * w / 2, -0.2 * w / 2, 1.6 * w / 2, 0.2 * w / 2, col, rx=0.1 * w / 2, stroke=True)
    for x, y, r in parts:
        d.circle(x * w / 2, y * w / 2, r * w / 2 - d.ow / 2, col, stroke=False)
    d.rect(-0.78 * w / 2 + d.ow / 2, -0.2 * w / 2 + d.ow / 2, 1.6 * w / 2 - d.ow, 0.2 * w / 2 - d.ow, col, stroke=False)
    d.rect(-0.7 * w / 2, -0.12 * w / 2, 1.4 * w / 2, 0.08 * w / 2, darken(col, 0.06), rx=0.04 * w / 2, stroke=False)


def m_tree(d, c, h=1.7 * U):
    d.rect(-0.07 * U, -h * 0.45, 0.14 * U, h * 0.45, darken(c, 0.3), rx=0.03 * U)
    for x, y, r in ((-0.25, -0.55, 0.32), (0.22, -0.6, 0.3), (0, -0.85, 0.38)):
        d.circle(x * U, y * h, r * U, d.shade(c, "d", 0.6, 0.12, 0.08))
    d.circle(-0.1 * U, -0.9 * h, 0.09 * U, lighten(c, 0.18), stroke=False)


def m_bush(d, c):
    for x, y, r in ((-0.35, -0.22, 0.26), (0.3, -0.2, 0.24), (0, -0.34, 0.34)):
        d.circle(x * U, y * U, r * U, d.shade(c, "d", 0.6, 0.12, 0.08))
    d.rect(-0.6 * U, -0.12 * U, 1.2 * U, 0.12 * U, c, stroke=False)
    d.line([(-0.6 * U, -d.ow / 2), (0.6 * U, -d.ow / 2)], d.outline, d.ow)


def m_swing(d, c):
    leg = darken(c, 0.25)
    d.tubes([[(-1.2 * U, 0), (-1.0 * U, -1.7 * U), (-0.8 * U, 0)], [(0.8 * U, 0), (1.0 * U, -1.7 * U), (1.2 * U, 0)],
             [(-1.0 * U, -1.7 * U), (1.0 * U, -1.7 * U)]], 0.08 * U, leg)
    for x in (-0.45 * U, 0.35 * U):
        d.line([(x - 0.12 * U, -1.68 * U), (x - 0.12 * U, -0.55 * U)], d.outline, 0.025 * U)
        d.line([(x + 0.12 * U, -1.68 * U), (x + 0.12 * U, -0.55 * U)], d.outline, 0.025 * U)
        d.rect(x - 0.18 * U, -0.58 * U, 0.36 * U, 0.07 * U, lighten(c, 0.15), rx=0.02 * U)


def m_rockpile(d, c):
    for x, y, r, s in ((-0.6, -0.3, 0.4, 1), (0.5, -0.28, 0.38, 2), (0, -0.5, 0.5, 3)):
        d.place(rock, x * U, y * U, R=r * U, seed=s, color=c)


def m_rock(d, c):
    d.place(rock, 0, -0.3 * U, sx=1.0, sy=0.75, R=0.5 * U, seed=9, color=c)


def m_crane(d, c):
    st = darken(c, 0.2)
    d.tubes([[(-0.15 * U, 0), (-0.15 * U, -3.0 * U)], [(0.15 * U, 0), (0.15 * U, -3.0 * U)],
             [(-1.4 * U, -3.0 * U), (1.8 * U, -3.0 * U)], [(0, -3.5 * U), (-1.4 * U, -3.0 * U)], [(0, -3.5 * U), (1.8 * U, -3.0 * U)],
             [(0, -3.5 * U), (0, -3.0 * U)]], 0.06 * U, st)
    for i in range(6):
        y0, y1 = -i * 0.5 * U, -(i + 1) * 0.5 * U
        d.line([(-0.15 * U, y0), (0.15 * U, y1)], st, 0.035 * U)
    d.line([(1.5 * U, -3.0 * U), (1.5 * U, -2.0 * U)], d.outline, 0.02 * U)
    d.rect(1.38 * U, -2.05 * U, 0.24 * U, 0.18 * U, lighten(c, 0.1), rx=0.02 * U)
    d.rect(-1.4 * U, -3.05 * U, 0.4 * U, 0.3 * U, darken(c, 0.1), rx=0.03 * U)


def m_ship(d, c):
    hull = [(-1.6 * U, -0.5 * U), (1.5 * U, -0.5 * U), (1.25 * U, 0), (-1.4 * U, 0)]
    d.poly(hull, d.shade(darken(c, 0.1), "v", 0.5, 0.15))
    for i in range(5):
        x = -1.2 * U + i * 0.42 * U
        rows = 2 if i % 2 else 3
        for j in range(rows):
            d.rect(x, -0.5 * U - (j + 1) * 0.22 * U, 0.4 * U, 0.22 * U, lighten(c, 0.08 + 0.06 * ((i + j) % 3)), sw=d.ow * 0.8)
    d.rect(0.9 * U, -1.3 * U, 0.45 * U, 0.8 * U, lighten(c, 0.15))
    d.rect(0.98 * U, -1.2 * U, 0.3 * U, 0.1 * U, darken(c, 0.2), stroke=False)
    d.rect(1.05 * U, -1.6 * U, 0.12 * U, 0.3 * U, darken(c, 0.2))


def m_lighthouse(d, c, acc="#FFD84D"):
    body = [(-0.32 * U, 0), (-0.2 * U, -2.4 * U), (0.2 * U, -2.4 * U), (0.32 * U, 0)]
    d.poly(body, d.shade(lighten(c, 0.2), "h", 0.55, 0.12))
    for y0 in (0.4, 1.2, 2.0):
        t0, t1 = y0 / 2.4, (y0 + 0.4) / 2.4
        w0, w1 = 0.32 - 0.12 * t0, 0.32 - 0.12 * t1
        d.poly([(-w0 * U, -y0 * U), (w0 * U, -y0 * U), (w1 * U, -(y0 + 0.4) * U), (-w1 * U, -(y0 + 0.4) * U)], darken(c, 0.15), stroke=False)
    d.poly(body, "none")
    d.circle(0, -2.62 * U, 0.5 * U, d.rad([(0, acc, 0.7), (1, acc, 0)]), stroke=False)
    d.rect(-0.16 * U, -2.75 * U, 0.32 * U, 0.35 * U, acc)
    d.poly([(-0.24 * U, -2.75 * U), (0.24 * U, -2.75 * U), (0, -3.0 * U)], darken(c, 0.2))
    d.rect(-0.3 * U, -2.45 * U, 0.6 * U, 0.08 * U, darken(c, 0.2))


def m_dockcrane(d, c):
    st = darken(c, 0.1)
    d.tubes([[(-0.9 * U, 0), (-0.6 * U, -3.0 * U)], [(0.9 * U, 0), (0.6 * U, -3.0 * U)], [(-0.75 * U, -1.5 * U), (0.75 * U, -1.5 * U)],
             [(-0.7 * U, -3.0 * U), (2.0 * U, -3.4 * U)], [(0.6 * U, -3.0 * U), (-1.2 * U, -3.2 * U)]], 0.1 * U, st)
    d.rect(-0.7 * U, -3.4 * U, 1.0 * U, 0.5 * U, lighten(c, 0.12), rx=0.05 * U)
    d.line([(1.7 * U, -3.35 * U), (1.7 * U, -2.2 * U)], d.outline, 0.025 * U)
    d.rect(1.55 * U, -2.25 * U, 0.3 * U, 0.15 * U, darken(c, 0.25), rx=0.02 * U)


def m_containers(d, c, acc="#E8553E"):
    cols = [mix(c, acc, 0.55), mix(c, "#FFC800", 0.45), mix(c, "#36C26A", 0.4), lighten(c, 0.15)]
    boxes = [(-1.25, 0, 0), (0.0, 0, 1), (-0.65, 1, 2), (0.6, 1, 3), (-0.1, 2, 0)]
    for x, row, ci in boxes:
        y = -(row + 1) * 0.5 * U
        col = cols[ci]
        d.rect(x * U, y, 1.2 * U, 0.5 * U, d.shade(col, "v", 0.6, 0.15), rx=0.03 * U)
        for k in range(1, 6):
            xx = x * U + k * 0.2 * U
            d.line([(xx, y + 0.06 * U), (xx, y + 0.44 * U)], darken(col, 0.2), 0.025 * U, cap="butt")


def m_pine(d, c, h=2.2 * U, snow=False):
    d.rect(-0.08 * U, -0.35 * U, 0.16 * U, 0.35 * U, darken(c, 0.35), rx=0.02 * U)
    for i, (w, y) in enumerate(((0.6, 0.3), (0.48, 0.55), (0.36, 0.8))):
        tip = -(y + 0.25) * h
        base = -(y - 0.2) * h
        d.poly([(-w * U, base), (0, tip), (w * U, base)], d.shade(c, "h", 0.5, 0.14))
        if snow:
            d.poly([(-w * 0.45 * U, tip + (base - tip) * 0.45), (0, tip), (w * 0.45 * U, tip + (base - tip) * 0.45), (0, tip + (base - tip) * 0.35)], "#F6FBFF", sw=d.ow * 0.6)


def m_snowpine(d, c):
    m_pine(d, c, snow=True)


def m_logpile(d, c):
    end = lighten(mix(c, "#E2B982", 0.6), 0.0)
    for row, n in enumerate((4, 3, 2)):
        for i in range(n):
            x = (i - (n - 1) / 2) * 0.42 * U
            y = -0.21 * U - row * 0.36 * U
            d.circle(x, y, 0.21 * U, d.shade(end, "d", 0.6, 0.15))
            d.circle(x, y, 0.1 * U, "none", stroke=darken(end, 0.25), sw=0.015 * U)


def m_factory(d, c):
    d.rect(-1.2 * U, -1.2 * U, 2.4 * U, 1.2 * U, d.shade(c, "v", 0.6, 0.1))
    saw = [(-1.2 * U, -1.2 * U)]
    for i in range(4):
        x = -1.2 * U + i * 0.6 * U
        saw += [(x, -1.6 * U), (x + 0.6 * U, -1.2 * U)]
    d.poly(saw, darken(c, 0.08))
    for i in range(4):
        d.rect(-1.05 * U + i * 0.6 * U, -0.8 * U, 0.3 * U, 0.35 * U, lighten(c, 0.2), sw=d.ow * 0.8)
    d.rect(0.7 * U, -2.8 * U, 0.3 * U, 1.7 * U, d.shade(darken(c, 0.1), "h", 0.5, 0.12))
    d.rect(0.68 * U, -2.5 * U, 0.34 * U, 0.1 * U, lighten(c, 0.25), stroke=False)


def m_smoke(d, c):
    for i, (x, y, r) in enumerate(((0, -0.3, 0.28), (0.15, -0.75, 0.36), (0.45, -1.25, 0.44), (0.9, -1.7, 0.5))):
        d.circle(x * U, y * U, r * U, c, stroke=False, opacity=0.85 - i * 0.15)


def m_tank(d, c):
    d.tubes([[(-0.5 * U, 0), (-0.45 * U, -0.6 * U)], [(0.5 * U, 0), (0.45 * U, -0.6 * U)]], 0.08 * U, darken(c, 0.3))
    d.rect(-0.7 * U, -1.8 * U, 1.4 * U, 1.25 * U, d.lin([(0, lighten(c, 0.12)), (0.35, lighten(c, 0.2)), (0.6, c), (0.65, darken(c, 0.15)), (1, darken(c, 0.18))], 0, 0, 100, 0), rx=0.7 * U, ry=0.25 * U)
    for y in (-1.45, -1.0):
        d.line([(-0.69 * U, y * U), (0.69 * U, y * U)], darken(c, 0.25), 0.03 * U)
    d.tubes([[(0.7 * U, -0.9 * U), (1.2 * U, -0.9 * U), (1.2 * U, 0)]], 0.12 * U, lighten(c, 0.1))


def m_pipes(d, c):
    col = lighten(c, 0.1)
    d.tubes([[(-1.6 * U, -0.4 * U), (-0.6 * U, -0.4 * U), (-0.6 * U, -1.2 * U), (0.8 * U, -1.2 * U), (0.8 * U, 0)],
             [(-1.6 * U, -0.8 * U), (-1.1 * U, -0.8 * U), (-1.1 * U, 0)]], 0.16 * U, col)
    for x, y in ((-0.6 * U, -0.8 * U), (0.1 * U, -1.2 * U), (0.8 * U, -0.6 * U)):
        d.rect(x - 0.13 * U, y - 0.13 * U, 0.26 * U, 0.26 * U, darken(col, 0.15), rx=0.04 * U)
    d.circle(0.1 * U, -1.2 * U, 0.07 * U, "#E8413C", sw=d.ow * 0.7)


def m_tower(d, c, acc="#C9A227"):
    w = 0.5 * U
    d.rect(-w, -2.6 * U, 2 * w, 2.6 * U, d.shade(c, "h", 0.6, 0.12))
    for i in range(3):
        d.rect(-w - 0.05 * U + i * 0.4 * U, -2.8 * U, 0.2 * U, 0.22 * U, c)
    d.poly([(-w - 0.1 * U, -2.8 * U), (0, -3.8 * U), (w + 0.1 * U, -2.8 * U)], d.shade(darken(c, 0.25), "h", 0.5, 0.1))
    d.line([(0, -3.8 * U), (0, -4.3 * U)], d.outline, 0.03 * U)
    d.poly([(0, -4.3 * U), (0.35 * U, -4.18 * U), (0, -4.05 * U)], acc, sw=d.ow * 0.7)
    d.rect(-0.1 * U, -2.0 * U, 0.2 * U, 0.4 * U, darken(c, 0.4), rx=0.1 * U, sw=d.ow * 0.7)
    d.rect(-0.1 * U, -1.0 * U, 0.2 * U, 0.4 * U, darken(c, 0.4), rx=0.1 * U, sw=d.ow * 0.7)


def m_iceberg(d, c):
    pts = [(-1.1 * U, 0), (-0.8 * U, -0.7 * U), (-0.45 * U, -0.85 * U), (-0.1 * U, -1.5 * U), (0.35 * U, -1.1 * U), (0.6 * U, -1.2 * U), (1.0 * U, 0)]
    d.poly(pts, d.shade(lighten(c, 0.3), "h", 0.5, 0.12))
    d.poly([(-0.1 * U, -1.5 * U), (0.05 * U, -0.4 * U), (0.35 * U, -1.1 * U)], lighten(c, 0.5), stroke=False, opacity=0.7)


def m_cactus(d, c):
    col = mix(c, "#3FA796", 0.5)
    d.tubes([[(0, 0), (0, -1.7 * U)]], 0.3 * U, col)
    d.tubes([[(0, -0.7 * U), (-0.4 * U, -0.7 * U), (-0.4 * U, -1.2 * U)], [(0, -0.95 * U), (0.38 * U, -0.95 * U), (0.38 * U, -1.35 * U)]], 0.18 * U, col)
    for x in (-0.06 * U, 0.06 * U):
        d.line([(x, -0.1 * U), (x, -1.6 * U)], darken(col, 0.18), 0.02 * U)


def m_mesa(d, c):
    pts = [(-1.6 * U, 0), (-1.2 * U, -1.1 * U), (-1.0 * U, -1.35 * U), (0.9 * U, -1.35 * U), (1.1 * U, -1.0 * U), (1.6 * U, 0)]
    d.poly(pts, d.shade(c, "h", 0.55, 0.14))
    for y in (-0.45, -0.9):
        d.line([(-1.4 * U - y * 0.2 * U, y * U), (1.35 * U + y * 0.25 * U, y * U)], darken(c, 0.12), 0.04 * U)


def m_carwreck(d, c):
    body = [(-1.1 * U, -0.2 * U), (-1.05 * U, -0.55 * U), (-0.45 * U, -0.6 * U), (-0.2 * U, -0.95 * U), (0.55 * U, -0.92 * U),
            (0.8 * U, -0.55 * U), (1.1 * U, -0.5 * U), (1.1 * U, -0.2 * U)]
    d.poly(body, d.shade(mix(c, "#B0652F", 0.35), "v", 0.55, 0.15))
    d.poly([(-0.1 * U, -0.85 * U), (0.5 * U, -0.83 * U), (0.65 * U, -0.6 * U), (-0.3 * U, -0.6 * U)], darken(c, 0.35), sw=d.ow * 0.8)
    d.circle(-0.6 * U, -0.2 * U, 0.22 * U, darken(c, 0.45))
    d.circle(0.7 * U, -0.12 * U, 0.2 * U, darken(c, 0.45))
    d.circle(-0.6 * U, -0.2 * U, 0.08 * U, lighten(c, 0.15), sw=d.ow * 0.6)


def m_fence(d, c):
    for x in (-1.0, 0.0, 1.0):
        d.rect(x * U - 0.04 * U, -1.2 * U, 0.08 * U, 1.2 * U, darken(c, 0.2))
    for y in (-1.1, -0.2):
        d.line([(-1.0 * U, y * U), (1.0 * U, y * U)], darken(c, 0.2), 0.04 * U)
    for i in range(10):
        x = -1.0 * U + i * 0.2 * U
        d.line([(x, -1.1 * U), (x + 0.2 * U, -0.2 * U)], darken(c, 0.1), 0.015 * U)
        d.line([(x + 0.2 * U, -1.1 * U), (x, -0.2 * U)], darken(c, 0.1), 0.015 * U)


def m_volcano(d, c, acc="#FF6A1F"):
    d.circle(0, -2.3 * U, 1.0 * U, d.rad([(0, acc, 0.6), (1, acc, 0)]), stroke=False)
    cone = [(-2.4 * U, 0), (-0.45 * U, -2.1 * U), (0.45 * U, -2.1 * U), (2.4 * U, 0)]
    d.poly(cone, d.shade(c, "h", 0.55, 0.14))
    lava = [(-0.45 * U, -2.1 * U), (-0.2 * U, -1.5 * U), (-0.35 * U, -0.9 * U), (-0.15 * U, -0.9 * U), (0.05 * U, -1.6 * U), (0.2 * U, -1.2 * U), (0.45 * U, -2.1 * U)]
    d.poly(lava, d.lin([(0, lighten(acc, 0.4)), (1, acc)]), sw=d.ow * 0.8)


def m_spires(d, c):
    for x, h, w in ((-0.6, 1.6, 0.35), (0.0, 2.3, 0.45), (0.55, 1.3, 0.3)):
        d.poly([(x * U - w * U, 0), (x * U - w * 0.2 * U, -h * U), (x * U + w * 0.35 * U, -h * 0.9 * U), (x * U + w * U, 0)], d.shade(c, "h", 0.5, 0.14))


def m_building(d, c, acc="#FFD84D", w=1.4, h=3.0, seed=1):
    W, H = w * U, h * U
    d.rect(-W / 2, -H, W, H, d.shade(c, "h", 0.7, 0.1))
    rng = random.Random(seed)
    cols = max(2, int(w / 0.35))
    rows = int(h / 0.45)
    for i in range(cols):
        for j in range(rows):
            lit = rng.random() < 0.45
            x = -W / 2 + (i + 0.5) * W / cols - 0.08 * U
            y = -H + 0.25 * U + j * 0.45 * U
            if y > -0.3 * U:
                continue
            d.rect(x, y, 0.16 * U, 0.22 * U, acc if lit else darken(c, 0.25), stroke=False, opacity=0.9 if lit else 1)


def m_water_tower(d, c):
    d.tubes([[(-0.35 * U, 0), (-0.3 * U, -0.9 * U)], [(0.35 * U, 0), (0.3 * U, -0.9 * U)], [(-0.33 * U, -0.45 * U), (0.33 * U, -0.45 * U)]], 0.06 * U, darken(c, 0.2))
    d.rect(-0.45 * U, -1.6 * U, 0.9 * U, 0.75 * U, d.shade(mix(c, "#8A5A3C", 0.35), "h", 0.55, 0.12), rx=0.04 * U)
    for x in (-0.2, 0.05, 0.3):
        d.line([(x * U, -1.55 * U), (x * U, -0.9 * U)], darken(c, 0.25), 0.02 * U)
    d.poly([(-0.52 * U, -1.6 * U), (0, -1.95 * U), (0.52 * U, -1.6 * U)], darken(c, 0.15))


def m_antenna(d, c):
    d.tubes([[(0, 0), (0, -1.6 * U)], [(-0.3 * U, -1.2 * U), (0.3 * U, -1.2 * U)], [(-0.2 * U, -1.45 * U), (0.2 * U, -1.45 * U)]], 0.04 * U, darken(c, 0.2))
    d.circle(0, -1.65 * U, 0.06 * U, "#E8413C", sw=d.ow * 0.6)


def m_moon(d, c):
    d.circle(0, -0.5 * U, 0.9 * U, d.rad([(0, "#FFF6C8", 0.35), (1, "#FFF6C8", 0)]), stroke=False)
    d.circle(0, -0.5 * U, 0.45 * U, d.shade("#FFF1C0", "d", 0.6, 0.12))
    for x, y, r in ((-0.15, -0.62, 0.09), (0.14, -0.4, 0.06), (0.05, -0.7, 0.04)):
        d.circle(x * U, y * U, r * U, darken("#FFF1C0", 0.1), stroke=False)


def m_planet(d, c, acc="#4DD2FF"):
    d.circle(0, -0.7 * U, 0.55 * U, d.shade(mix(c, acc, 0.45), "d", 0.55, 0.2, 0.1))
    d.line([(-0.4 * U, -0.9 * U), (0.35 * U, -0.85 * U)], lighten(mix(c, acc, 0.45), 0.2), 0.06 * U)
    d.push(0, -0.7 * U, rot=-18)
    d.ellipse(0, 0, 0.95 * U, 0.2 * U, "none", stroke=d.outline, sw=0.09 * U)
    d.ellipse(0, 0, 0.95 * U, 0.2 * U, "none", stroke=lighten(c, 0.35), sw=0.05 * U)
    d.pop()


def m_dome(d, c, acc="#4DD2FF"):
    d.rect(-1.1 * U, -0.25 * U, 2.2 * U, 0.25 * U, d.shade(darken(c, 0.15), "v", 0.5, 0.1))
    d.path(P().M(-1.0 * U, -0.25 * U).A(1.0 * U, 1.0 * U, -0.25 * U, 0, 1).Z(), d.shade(mix(c, acc, 0.25), "d", 0.6, 0.12, 0.12))
    for a in (-60, -90, -120):
        x, y = 1.0 * U * math.cos(math.radians(a)), -0.25 * U + 1.0 * U * math.sin(math.radians(a))
        d.line([(0, -0.25 * U), (x, y)], darken(mix(c, acc, 0.25), 0.15), 0.02 * U)
    d.path(P().M(-0.7 * U, -0.5 * U).A(0.8 * U, -0.2 * U, -1.05 * U, 0, 1), "none", stroke="#FFFFFF", sw=0.05 * U, opacity=0.45)
    d.rect(0.75 * U, -0.6 * U, 0.5 * U, 0.35 * U, lighten(c, 0.1), rx=0.05 * U)
    d.circle(0.95 * U, -0.43 * U, 0.06 * U, acc, sw=d.ow * 0.6)


MOTIFS = {
    "cloud": m_cloud, "tree": m_tree, "bush": m_bush, "swing": m_swing, "rockpile": m_rockpile, "rock": m_rock, "crane": m_crane,
    "ship": m_ship, "lighthouse": m_lighthouse, "dockcrane": m_dockcrane, "containers": m_containers, "pine": m_pine,
    "snowpine": m_snowpine, "logpile": m_logpile, "factory": m_factory, "smoke": m_smoke, "tank": m_tank, "pipes": m_pipes,
    "tower": m_tower, "iceberg": m_iceberg, "cactus": m_cactus, "mesa": m_mesa, "carwreck": m_carwreck, "fence": m_fence,
    "volcano": m_volcano, "spires": m_spires, "building": m_building, "water_tower": m_water_tower, "antenna": m_antenna,
    "moon": m_moon, "planet": m_planet, "dome": m_dome,
}


STRIP_W = 16.0
FAR_H, NEAR_H = 5.0, 4.0


def periodic_profile(W, base, waves, n=160):
    """A hill line across one tile width that meets itself at the edges."""
    pts = []
    for i in range(n + 1):
        x = -W / 2 + W * i / n
        y = base + sum(a * math.sin(2 * math.pi * k * i / n + p) for a, k, p in waves)
        pts.append((x, y))
    return pts


def jagged_profile(W, base, peaks, height, seed):
    """Alternating peaks and saddles at jittered, evenly spread x; the ends meet at one height."""
    rng = random.Random(seed)
    n = peaks * 2
    ys = []
    for i in range(n):
        if i % 2 == 0:
            ys.append(base - height * (0.55 + 0.45 * rng.random()))
        else:
            ys.append(base - height * (0.1 + 0.25 * rng.random()))
    pts = []
    for i in range(n):
        t = (i + 0.5 + (rng.random() - 0.5) * 0.5) / n
        pts.append((-W / 2 + t * W, ys[i]))
    t0, tl = (pts[0][0] + W / 2) / W, (pts[-1][0] + W / 2) / W
    k = (1 - tl) / ((1 - tl) + t0)
    y_edge = pts[-1][1] + (pts[0][1] - pts[-1][1]) * k
    return [(-W / 2, y_edge)] + pts + [(W / 2, y_edge)]


def profile_y(profile, x, W):
    """Height of a profile at x (wrapped into the tile)."""
    x = (x + W / 2) % W - W / 2
    for (x0, y0), (x1, y1) in zip(profile, profile[1:]):
        if x0 <= x <= x1 and x1 > x0:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return profile[-1][1]


def fill_below(d, profile, bottom, fill, edge=True):
    pts = list(profile) + [(profile[-1][0], bottom), (profile[0][0], bottom)]
    d.poly(pts, fill, stroke=False)
    if edge:
        d.line(profile, d.outline, d.ow)


def place_wrapped(d, W, items):
    """items: (motif, x, y, scale, colour)."""
    for fn, x, y, s, c in items:
        wrapped(d, W, x, 3.5 * U * s, lambda d, xx, fn=fn, y=y, s=s, c=c: d.place(fn, xx, y, s, c=c))


def backdrop_strip(d, name, far):
    th = MAPS[name]
    col = th["backdropFar" if far else "backdropNear"]
    W = STRIP_W * U
    H = (FAR_H if far else NEAR_H) * U
    bottom = H / 2
    d.outline = darken(col, 0.22)
    cloud = mix(th["skyBottom"], "#FFFFFF", 0.55)
    lite = lighten(col, 0.12)
    dark = darken(col, 0.1)
    rng = random.Random(len(name) * (3 if far else 5))
    acc = th["accent"]
    grad = d.lin([(0, lite), (0.5, col), (1, darken(col, 0.08))])

    def hills(base, amp, seed_k=1):
        waves = [(amp, 1 * seed_k, 0.3), (amp * 0.5, 3, 1.1 * seed_k), (amp * 0.25, 5, 2.0)]
        return periodic_profile(W, base, waves)

    if name == "Playground":
        if far:
            place_wrapped(d, W, [(m_cloud, -5 * U, -1.2 * U, 1.0, cloud), (m_cloud, 2 * U, -1.6 * U, 0.8, cloud), (m_cloud, 6.5 * U, -0.9 * U, 0.6, cloud)])
            prof = hills(0.9 * U, 0.35 * U)
            place_wrapped(d, W, [(m_tree, x * U, profile_y(prof, x * U, W) + 0.12 * U, 0.9, dark) for x in (-6.5, -3.2, 0.4, 3.1, 6.0)])
            fill_below(d, prof, bottom, grad)
        else:
            prof = hills(0.9 * U, 0.2 * U, 2)
            at = lambda x: profile_y(prof, x * U, W) + 0.1 * U  # noqa: E731
            place_wrapped(d, W, [(m_tree, -5.5 * U, at(-5.5), 1.2, col), (m_swing, -1.0 * U, at(-1.0), 0.9, darken(col, 0.05)), (m_tree, 4.2 * U, at(4.2), 1.0, col)])
            place_wrapped(d, W, [(m_bush, x * U, at(x), 1.0, lite) for x in (-7.0, -3.4, 2.0, 6.3)])
            fill_below(d, prof, bottom, grad)
    elif name == "Quarry":
        if far:
            place_wrapped(d, W, [(m_cloud, -4 * U, -1.4 * U, 0.9, cloud), (m_cloud, 4.5 * U, -1.7 * U, 0.7, cloud)])
            steps = []
            xs = [-8, -6.5, -5.8, -3.5, -2.6, -0.5, 0.6, 3.0, 3.8, 6.2, 7.0, 8]
            ys = [0.6, 0.6, -0.4, -0.4, 0.2, 0.2, -0.9, -0.9, 0.1, 0.1, 0.6, 0.6]
            for x, y in zip(xs, ys):
                steps.append((x * U, y * U))
            fill_below(d, steps, bottom, grad)
            for y in (0.9, 1.4):
                d.line([(-W / 2, y * U), (W / 2, y * U)], dark, 0.05 * U)
        else:
            prof = hills(1.2 * U, 0.15 * U, 2)
            place_wrapped(d, W, [(m_crane, -3.0 * U, 1.2 * U, 0.9, dark), (m_rockpile, 2.5 * U, 1.25 * U, 1.2, col), (m_rockpile, -6.5 * U, 1.25 * U, 0.9, lite)])
            fill_below(d, prof, bottom, grad)
    elif name == "Harbour":
        if far:
            place_wrapped(d, W, [(m_cloud, -6 * U, -1.5 * U, 0.8, cloud), (m_cloud, 1.5 * U, -1.2 * U, 1.0, cloud)])
            place_wrapped(d, W, [(m_ship, -2.5 * U, 1.05 * U, 0.8, dark), (m_lighthouse, 5.5 * U, 0.7 * U, 0.8, lite)])
            d.place(rock, 5.5 * U, 0.95 * U, sx=2.2, sy=0.6, R=0.5 * U, seed=3, color=dark)
            sea = [(-W / 2, 1.0 * U), (W / 2, 1.0 * U)]
            fill_below(d, sea, bottom, d.lin([(0, lighten(col, 0.15)), (1, col)]))
            for i in range(14):
                x = -W / 2 + (i + 0.5) * W / 14
                d.line([(x - 0.3 * U, 1.4 * U + (i % 3) * 0.25 * U), (x + 0.3 * U, 1.4 * U + (i % 3) * 0.25 * U)], lighten(col, 0.3), 0.04 * U)
        else:
            prof = [(-W / 2, 1.3 * U), (W / 2, 1.3 * U)]
            place_wrapped(d, W, [(m_dockcrane, -4.5 * U, 1.3 * U, 0.9, dark), (m_containers, 1.0 * U, 1.3 * U, 1.0, col), (m_containers, 5.6 * U, 1.3 * U, 0.8, lite)])
            fill_below(d, prof, bottom, grad)
    elif name == "Sawmill":
        if far:
            place_wrapped(d, W, [(m_cloud, -3 * U, -1.6 * U, 0.8, cloud), (m_cloud, 5 * U, -1.3 * U, 0.7, cloud)])
            prof = hills(0.9 * U, 0.25 * U)
            items = []
            for i in range(18):
                x = -W / 2 + (i + 0.5) * W / 18
                items.append((m_pine, x, profile_y(prof, x, W) + 0.1 * U, 0.7 + 0.3 * ((i * 7) % 3) / 2, dark if i % 2 else col))
            place_wrapped(d, W, items)
            fill_below(d, prof, bottom, grad)
        else:
            prof = hills(1.2 * U, 0.12 * U, 2)
            place_wrapped(d, W, [(m_pine, x * U, 1.25 * U, s, c) for x, s, c in ((-7, 1.2, col), (-5.8, 0.9, lite), (1.0, 1.3, col), (2.3, 1.0, lite), (6.0, 1.1, col))])
            place_wrapped(d, W, [(m_logpile, -2.5 * U, 1.25 * U, 1.0, col), (m_logpile, 4.3 * U, 1.25 * U, 0.8, lite)])
            fill_below(d, prof, bottom, grad)
    elif name == "Factory":
        if far:
            place_wrapped(d, W, [(m_smoke, x * U, -0.9 * U, 1.0, lighten(col, 0.25)) for x in (-5.2, 1.3, 5.8)])
            place_wrapped(d, W, [(m_factory, x * U, 1.0 * U, s, c) for x, s, c in ((-6.0, 1.0, col), (-2.5, 0.8, dark), (0.5, 1.1, col), (4.5, 0.9, dark))])
            fill_below(d, [(-W / 2, 1.0 * U), (W / 2, 1.0 * U)], bottom, grad)
        else:
            place_wrapped(d, W, [(m_tank, -5 * U, 1.3 * U, 1.0, col), (m_pipes, -1.5 * U, 1.3 * U, 1.0, lite), (m_tank, 2.5 * U, 1.3 * U, 0.8, lite), (m_pipes, 6.0 * U, 1.3 * U, 0.8, col)])
            fill_below(d, [(-W / 2, 1.3 * U), (W / 2, 1.3 * U)], bottom, grad)
    elif name == "Castle":
        if far:
            place_wrapped(d, W, [(m_cloud, -6 * U, -1.7 * U, 0.8, cloud), (m_cloud, 2 * U, -1.9 * U, 0.7, cloud)])
            prof = hills(0.9 * U, 0.3 * U)
            place_wrapped(d, W, [(m_tower, x * U, profile_y(prof, x * U, W) + 0.15 * U, s, c, ) for x, s, c in ((-3.5, 0.8, col), (-2.4, 0.6, dark), (4.0, 0.7, col))])
            d.rect(-3.5 * U, profile_y(prof, -3.0 * U, W) - 0.7 * U, 1.1 * U, 0.9 * U, col)
            fill_below(d, prof, bottom, grad)
        else:
            top = 0.9 * U
            pts = [(-W / 2, top)]
            n = 32
            for i in range(n):
                x = -W / 2 + i * W / n
                pts += [(x, top), (x, top - 0.3 * U), (x + W / n / 2, top - 0.3 * U), (x + W / n / 2, top)]
            pts.append((W / 2, top))
            place_wrapped(d, W, [(m_tower, -4 * U, top + 0.1 * U, 0.9, lite), (m_tower, 4 * U, top + 0.1 * U, 0.9, lite)])
            fill_below(d, pts, bottom, grad)
            for r in range(5):
                y = top + 0.2 * U + r * 0.45 * U
                for i in range(17):
                    x = -W / 2 + i * U + (0.5 * U if r % 2 else 0)
                    d.line([(x, y), (x, y + 0.4 * U)], dark, 0.03 * U, cap="butt")
                d.line([(-W / 2, y + 0.42 * U), (W / 2, y + 0.42 * U)], dark, 0.03 * U, cap="butt")
    elif name == "Glacier":
        if far:
            place_wrapped(d, W, [(m_cloud, -2 * U, -1.9 * U, 0.8, "#FFFFFF"), (m_cloud, 5 * U, -1.6 * U, 0.6, "#FFFFFF")])
            prof = jagged_profile(W, 1.2 * U, 7, 2.4 * U, 21)
            fill_below(d, prof, bottom, grad)
            for i in range(1, len(prof) - 1):
                x, y = prof[i]
                if y < 0.0:
                    lx, ly = prof[i - 1]
                    rx, ry = prof[i + 1]
                    k = 0.35
                    d.poly([(x, y), (x + (rx - x) * k, y + (ry - y) * k), (x + (rx - x) * k * 0.5, y + (ry - y) * k * 0.75),
                            (x, y + (ry - y) * k * 0.6), (x + (lx - x) * k * 0.5, y + (ly - y) * k * 0.8), (x + (lx - x) * k, y + (ly - y) * k)],
                           "#F6FBFF", stroke=False)
        else:
            prof = hills(1.3 * U, 0.12 * U, 2)
            place_wrapped(d, W, [(m_iceberg, -4.5 * U, 1.35 * U, 1.2, col), (m_snowpine, 0.5 * U, 1.35 * U, 1.0, darken(col, 0.2)), (m_snowpine, 1.6 * U, 1.35 * U, 0.8, darken(col, 0.12)), (m_iceberg, 5.0 * U, 1.35 * U, 0.9, lite)])
            fill_below(d, prof, bottom, d.lin([(0, "#F6FBFF"), (0.2, lighten(col, 0.4)), (1, col)]))
    elif name == "Desert":
        if far:
            place_wrapped(d, W, [(m_mesa, -4.5 * U, 0.9 * U, 1.1, col), (m_mesa, 3.5 * U, 0.9 * U, 0.8, dark)])
            prof = hills(1.0 * U, 0.22 * U, 2)
            fill_below(d, prof, bottom, grad)
        else:
            prof = hills(1.3 * U, 0.18 * U, 1)
            place_wrapped(d, W, [(m_cactus, x * U, profile_y(prof, x * U, W) + 0.1 * U, s, col) for x, s in ((-6.0, 1.0), (-1.0, 1.2), (4.5, 0.8))])
            place_wrapped(d, W, [(m_rock, x * U, profile_y(prof, x * U, W) + 0.1 * U, s, lite) for x, s in ((-3.4, 1.0), (2.2, 0.8))])
            fill_below(d, prof, bottom, grad)
    elif name == "Junkyard":
        if far:
            place_wrapped(d, W, [(m_cloud, -5 * U, -1.6 * U, 0.8, cloud), (m_cloud, 3 * U, -1.4 * U, 0.7, cloud)])
            prof = jagged_profile(W, 1.0 * U, 9, 1.1 * U, 5)
            fill_below(d, prof, bottom, grad)
            for x in range(-7, 8, 3):
                d.place(gear_shape, x * U, 0.6 * U, r=0.3 * U, color=dark)
                d.circle(x * U + 1.2 * U, 0.9 * U, 0.28 * U, "none", stroke=dark, sw=0.1 * U)
        else:
            prof = [(-W / 2, 1.25 * U), (W / 2, 1.25 * U)]
            place_wrapped(d, W, [(m_fence, x * U, 1.25 * U, 1.0, col) for x in (-7, -5, -3, 3, 5, 7)])
            place_wrapped(d, W, [(m_carwreck, -1.0 * U, 1.25 * U, 1.1, lite), (m_carwreck, 0.2 * U, 0.45 * U, 0.9, col), (m_carwreck, 5.5 * U, 1.25 * U, 0.9, lite)])
            fill_below(d, prof, bottom, grad)
    elif name == "Volcano":
        if far:
            place_wrapped(d, W, [(m_smoke, 1.2 * U, -1.5 * U, 1.4, lighten(col, 0.1))])
            place_wrapped(d, W, [(m_volcano, 1.0 * U, 0.9 * U, 1.0, col)])
            prof = jagged_profile(W, 1.0 * U, 8, 0.8 * U, 13)
            fill_below(d, prof, bottom, grad)
        else:
            prof = jagged_profile(W, 1.4 * U, 10, 0.5 * U, 17)
            place_wrapped(d, W, [(m_spires, x * U, 1.3 * U, s, col) for x, s in ((-6.0, 1.0), (-2.0, 0.7), (2.5, 1.1), (6.5, 0.8))])
            fill_below(d, prof, bottom, grad)
            for x in (-4.5, 0.5, 4.0):
                d.ellipse(x * U, 1.75 * U, 0.6 * U, 0.08 * U, acc, stroke=False, opacity=0.7)
    elif name == "Rooftops":
        if far:
            place_wrapped(d, W, [(m_moon, 4.3 * U, -1.4 * U, 1.0, col)])
            items = []
            for i in range(14):
                x = -W / 2 + (i + 0.5) * W / 14
                items.append((lambda d, c, w=0.9 + (i % 3) * 0.2, h=1.4 + ((i * 5) % 7) * 0.22, s=i: m_building(d, c, th["accent"], w, h, s), x, 1.4 * U, 1.0, col if i % 2 else dark))
            place_wrapped(d, W, items)
            fill_below(d, [(-W / 2, 1.4 * U), (W / 2, 1.4 * U)], bottom, grad)
        else:
            items = []
            for i in range(7):
                x = -W / 2 + (i + 0.5) * W / 7
                items.append((lambda d, c, w=1.9, h=1.2 + (i % 3) * 0.3, s=i + 40: m_building(d, c, th["accent"], w, h, s), x, 1.5 * U, 1.0, col))
            place_wrapped(d, W, items)
            place_wrapped(d, W, [(m_water_tower, -5.7 * U, 1.5 * U - 1.5 * U, 0.9, lite), (m_antenna, -0.5 * U, 1.5 * U - 1.8 * U, 1.0, lite), (m_water_tower, 4.4 * U, 1.5 * U - 1.2 * U, 0.8, lite)])
            fill_below(d, [(-W / 2, 1.5 * U), (W / 2, 1.5 * U)], bottom, grad)
    elif name == "Moonbase":
        if far:
            place_wrapped(d, W, [(m_planet, -4.0 * U, -0.8 * U, 1.2, col)])
            ridge = jagged_profile(W, 0.9 * U, 6, 1.0 * U, 31)
            fill_below(d, ridge, bottom, d.lin([(0, darken(col, 0.12)), (1, darken(col, 0.2))]))
            prof = hills(1.1 * U, 0.12 * U, 2)
            fill_below(d, prof, bottom, grad)
            for x, r in ((-6, 0.5), (-1.5, 0.8), (2.8, 0.4), (6, 0.6)):
                d.ellipse(x * U, 1.6 * U, r * U, r * 0.2 * U, dark, stroke=False)
        else:
            prof = hills(1.3 * U, 0.08 * U, 3)
            place_wrapped(d, W, [(m_dome, -4.0 * U, 1.3 * U, 1.0, lite), (m_antenna, -1.8 * U, 1.3 * U, 1.0, lite), (m_dome, 3.0 * U, 1.3 * U, 0.7, col), (m_rock, 6.0 * U, 1.35 * U, 1.0, col)])
            fill_below(d, prof, bottom, grad)
    d.outline = INK


def sky(d, name):
    th = MAPS[name]
    W, H = STRIP_W * U, 9.0 * U
    d.rect(-W / 2, -H / 2, W, H, d.lin([(0, th["skyTop"]), (1, th["skyBottom"])]), stroke=False)
    rng = random.Random(len(name))
    if name in ("Playground", "Quarry", "Desert", "Harbour"):
        sx, sy = W * 0.28, -H * 0.22
        d.circle(sx, sy, 1.6 * U, d.rad([(0, "#FFF6C8", 0.7), (1, "#FFF6C8", 0)]), stroke=False)
        d.circle(sx, sy, 0.6 * U, "#FFF3B0", stroke=False)
    if name in ("Rooftops", "Moonbase", "Volcano"):
        count = 70 if name != "Volcano" else 30
        for _ in range(count):
            x, y = (rng.random() - 0.5) * W, (rng.random() - 0.5) * H * 0.9 - H * 0.05
            r = (0.015 + rng.random() * 0.03) * U
            c = "#FFFFFF" if name != "Volcano" else th["accent"]
            d.circle(x, y, r, c, stroke=False, opacity=0.5 + rng.random() * 0.5)
        if name != "Volcano":
            for _ in range(6):
                x, y = (rng.random() - 0.5) * W, (rng.random() - 0.6) * H * 0.8
                d.poly(star_points(x, y, 0.09 * U, 0.025 * U, 4, -90), "#FFFFFF", stroke=False, opacity=0.9)


def quad(d, name, far):
    th = MAPS[name]
    col = th["backdropFar" if far else "backdropNear"]
    d.outline = darken(col, 0.22)
    S = 1.0 * U
    d.rect(-S / 2, -S / 2, S, S, d.shade(col, "d", 0.62, 0.1, 0.06), rx=0.18 * U)
    d.rect(-S / 2 + 0.14 * U, -S / 2 + 0.12 * U, S * 0.4, 0.07 * U, lighten(col, 0.18), rx=0.035 * U, stroke=False)
    d.outline = INK


def water(d, W=4.0 * U, H=1.0 * U):
    c = "#2F8FC4"
    d.rect(-W / 2, -H / 2 + 0.1 * U, W, H - 0.1 * U, d.lin([(0, c, 0.85), (1, darken(c, 0.35), 0.95)]), stroke=False)
    edge = wave_edge(-W / 2, W / 2, -H / 2 + 0.1 * U, 0.04 * U, 8)
    d.poly(edge + [(W / 2, -H / 2 + 0.2 * U), (-W / 2, -H / 2 + 0.2 * U)], lighten(c, 0.35), stroke=False)
    d.line(edge, INK, d.ow)
    for i in range(8):
        x = -W / 2 + (i + 0.5) * W / 8
        d.line([(x - 0.12 * U, -H / 2 + 0.35 * U + (i % 2) * 0.2 * U), (x + 0.12 * U, -H / 2 + 0.35 * U + (i % 2) * 0.2 * U)], "#FFFFFF", 0.03 * U, opacity=0.45)


def lava(d, W=4.0 * U, H=0.8 * U):
    acc = MAPS["Volcano"]["accent"]
    d.rect(-W / 2, -H / 2 + 0.12 * U, W, H - 0.12 * U, d.lin([(0, "#FFD27A"), (0.25, acc), (1, "#B8320C")]), stroke=False)
    edge = wave_edge(-W / 2, W / 2, -H / 2 + 0.12 * U, 0.05 * U, 6)
    d.line(edge, INK, d.ow)
    for i in range(6):
        x = -W / 2 + (i + 0.5) * W / 6
        d.circle(x + 0.1 * U, -H / 2 + 0.35 * U + (i % 2) * 0.15 * U, 0.05 * U, "#FFE9A8", sw=d.ow * 0.6)
        d.ellipse(x - 0.2 * U, -H / 2 + 0.5 * U, 0.2 * U, 0.04 * U, "#FFE9A8", stroke=False, opacity=0.7)


def write_level():
    for m in load_data("Map"):
        name = m["LevelName"]
        if name not in MAPS or name not in LOOKS:
            raise SystemExit(f"make_world_art: map {name!r} has no theme in theme.json or no look here")
        base = f"level/{name}/"
        surf = GROUND_H / 2 - SURFACE_TOP
        sprite(base + "ground", ground_tile, size=(GROUND_W, GROUND_H), name=name,
               anchors={"surface": (0, -surf * U)}, note="4-unit ground tile; tiles along x; walk surface at anchor 'surface'")
        sprite(base + "block", block_tile, size=(1.0, 1.0), name=name, note="1-unit block of the map's material")
        sprite(base + "platform", platform_tile, pad=1, name=name, anchors={"surface": (0, -0.3 * U)}, note="3 x 0.6 floating ledge")
        sprite(base + "ramp", ramp_tile, pad=1, name=name, note="4 x 1.6 straight ramp rising to +x")
        sprite(base + "ramp_curve", ramp_tile, pad=1, name=name, curve=True, note="4 x 1.6 curved kicker rising to +x")
        sprite(base + "sky", sky, size=(STRIP_W, 9.0), name=name, note="sky gradient quad, stretch to fill")
        sprite(base + "backdrop_far", backdrop_strip, size=(STRIP_W, FAR_H), name=name, far=True, note="far parallax strip, tiles along x")
        sprite(base + "backdrop_near", backdrop_strip, size=(STRIP_W, NEAR_H), name=name, far=False, note="near parallax strip, tiles along x")
        sprite(base + "quad_far", quad, name=name, far=True, note="flat backdrop quad, far band (layer 31)")
        sprite(base + "quad_near", quad, name=name, far=False, note="flat backdrop quad, near band (layer 30)")
        used = []
        for k in ("far", "near"):
            for mo in LOOKS[name][k]:
                if mo in MOTIFS and mo not in used:
                    used.append(mo)
        th = MAPS[name]
        for mo in used:
            for band in ("far", "near"):
                col = th["backdropFar" if band == "far" else "backdropNear"]
                if mo == "cloud":
                    col = mix(th["skyBottom"], "#FFFFFF", 0.55)

                def draw(d, mo=mo, col=col):
                    d.outline = darken(col, 0.22)
                    MOTIFS[mo](d, col)
                    d.outline = INK

                sprite(base + f"deco_{mo}_{band}", draw, pad=2, note="backdrop shape; its foot is at the pivot (the canvas centre)")
    sprite("level/Harbour/water", water, size=(4.0, 1.0), note="water strip; tiles along x")
    sprite("level/Volcano/lava", lava, size=(4.0, 0.8), note="lava strip; tiles along x")


# ---------------------------------------------------------------- vehicles
# Geometry below is in world units, y up, with the ground at y = 0 and x = 0 under the middle
# of the vehicle; S() turns a point into drawing pixels (y down).


def S(x, y):
    return (x * U, -y * U)


def SP(pts):
    return [S(x, y) for x, y in pts]


def box(d, x0, y0, x1, y1, fill, r=0.0, **kw):
    """Rectangle from its bottom-left (x0, y0) to its top-right (x1, y1), in units."""
    d.rect(x0 * U, -y1 * U, (x1 - x0) * U, (y1 - y0) * U, fill, rx=r * U, **kw)


def upath(cmds):
    """P from unit commands: ('M', x, y), ('L', x, y), ('Q', cx, cy, x, y), ('C', ...), ('A', r, x, y, large, sweep), ('Z',)."""
    p = P()
    for c in cmds:
        k = c[0]
        if k == "M":
            p.M(*S(c[1], c[2]))
        elif k == "L":
            p.L(*S(c[1], c[2]))
        elif k == "Q":
            p.Q(*S(c[1], c[2]), *S(c[3], c[4]))
        elif k == "C":
            p.C(*S(c[1], c[2]), *S(c[3], c[4]), *S(c[5], c[6]))
        elif k == "A":
            # y flips, so the sweep direction flips too
            p.A(c[1] * U, *S(c[2], c[3]), c[4], 1 - c[5])
        elif k == "Z":
            p.Z()
    return p


def wheel(d, r, kind="car", rim=HZ["metal"], tyre=HZ["rubber"], accent=None):
    """A wheel around the origin (the hub), radius r in units. Spokes and marks show its spin."""
    R = r * U
    accent = accent or rim
    th = {"bike": 0.1, "wchair": 0.09, "moto": 0.24, "car": 0.3, "tractor": 0.26, "small": 0.36, "kart": 0.34,
          "coaster": 0.0, "castor": 0.3, "quad": 0.3, "skate": 0.0}[kind]
    if kind in ("coaster", "skate"):
        col = rim if kind == "coaster" else "#F2EDE0"
        d.circle(0, 0, R, d.shade(col, "d", 0.55, SHADE, LIGHT))
        if kind == "coaster":
            d.circle(0, 0, R * 0.72, "none", stroke=darken(col, 0.3), sw=R * 0.08)
            for i in range(4):
                a = math.radians(i * 90 + 20)
                d.circle(R * 0.45 * math.cos(a), R * 0.45 * math.sin(a), R * 0.12, darken(col, 0.4), sw=d.ow * 0.6)
        else:
            d.circle(0, 0, R * 0.45, d.shade(accent, "d", 0.5), sw=d.ow * 0.8)
            d.circle(R * 0.22, -R * 0.1, R * 0.1, darken(accent, 0.4), stroke=False)
        d.circle(0, 0, R * 0.18, d.shade(HZ["metal"], "d", 0.5), sw=d.ow * 0.7)
        return
    ri = R * (1 - th)
    # tyre with knobs or tread
    if kind in ("tractor", "quad"):
        n = 14 if kind == "tractor" else 18
        pts = []
        for i in range(n * 4):
            a = 2 * math.pi * i / (n * 4)
            rr = R if (i % 4) in (1, 2) else R * (0.9 if kind == "tractor" else 0.93)
            pts.append((rr * math.cos(a), rr * math.sin(a)))
        p = P().poly(pts).circle(0, 0, ri, ccw=True)
    else:
        p = P().circle(0, 0, R).circle(0, 0, ri, ccw=True)
    d.path(p, d.shade(tyre, "d", 0.55, 0.3, 0.12), evenodd=True)
    if th >= 0.2:
        d.path(P().M(-R * (1 - th / 2) * 0.87, -R * (1 - th / 2) * 0.5).A(R * (1 - th / 2), -R * (1 - th / 2) * 0.17, -R * (1 - th / 2) * 0.98, 0, 1),
               "none", stroke=lighten(tyre, 0.3), sw=R * th * 0.22)
    if kind in ("moto", "car", "kart"):
        for i in range(12 if kind != "kart" else 0):
            a = 2 * math.pi * i / 12
            d.line([((R * 0.97) * math.cos(a), (R * 0.97) * math.sin(a)), ((R * (1 - th * 0.6)) * math.cos(a + 0.08), (R * (1 - th * 0.6)) * math.sin(a + 0.08))],
                   lighten(tyre, 0.15), R * 0.04)
    # rim
    if kind in ("bike", "wchair"):
        d.circle(0, 0, ri, "none", stroke=True, sw=R * 0.06 + 2 * d.ow)
        d.circle(0, 0, ri, "none", stroke=rim, sw=R * 0.06)
        n = 16 if kind == "bike" else 18
        for i in range(n):
            a = 2 * math.pi * i / n
            d.line([(R * 0.08 * math.cos(a + 0.4), R * 0.08 * math.sin(a + 0.4)), (ri * math.cos(a), ri * math.sin(a))], lighten(HZ["metal"], 0.2), max(1.2, R * 0.012))
        if kind == "wchair":
            d.circle(0, 0, ri * 0.86, "none", stroke=True, sw=R * 0.035 + 2 * d.ow)
            d.circle(0, 0, ri * 0.86, "none", stroke=lighten(HZ["metal"], 0.2), sw=R * 0.035)
        d.circle(0, 0, R * 0.1, d.shade(accent, "d", 0.5), sw=d.ow * 0.8)
        return
    d.circle(0, 0, ri, d.shade(rim, "d", 0.55, SHADE, LIGHT))
    if kind in ("moto", "kart"):
        n = 5
        for i in range(n):
            a = 2 * math.pi * i / n - math.pi / 2
            b = a + 2 * math.pi / n
            pts = [(ri * 0.25 * math.cos(a + 0.35), ri * 0.25 * math.sin(a + 0.35)), (ri * 0.86 * math.cos(a + 0.28), ri * 0.86 * math.sin(a + 0.28)),
                   (ri * 0.86 * math.cos(b - 0.28), ri * 0.86 * math.sin(b - 0.28)), (ri * 0.25 * math.cos(b - 0.35), ri * 0.25 * math.sin(b - 0.35))]
            d.rpoly(pts, ri * 0.12, darken(rim, 0.45), sw=d.ow * 0.7)
    elif kind in ("car", "quad"):
        d.circle(0, 0, ri * 0.72, "none", stroke=darken(rim, 0.2), sw=d.ow)
        for i in range(5 if kind == "car" else 6):
            a = 2 * math.pi * i / (5 if kind == "car" else 6)
            d.circle(ri * 0.48 * math.cos(a), ri * 0.48 * math.sin(a), ri * 0.1, darken(rim, 0.35), sw=d.ow * 0.6)
    elif kind == "tractor":
        d.circle(0, 0, ri * 0.7, "none", stroke=darken(rim, 0.2), sw=R * 0.04)
        for i in range(8):
            a = 2 * math.pi * i / 8
            bolt(d, ri * 0.55 * math.cos(a), ri * 0.55 * math.sin(a), R * 0.035)
    elif kind in ("small", "castor"):
        d.circle(ri * 0.45, 0, ri * 0.16, darken(rim, 0.35), stroke=False)
    d.circle(0, 0, ri * 0.28, d.shade(accent, "d", 0.5, SHADE, LIGHT), sw=d.ow * 0.8)
    d.circle(0, 0, ri * 0.09, darken(accent, 0.45), stroke=False)


class Part:
    def __init__(self, name, sprite_name, draw, role="part", order=-1, joint=None, parent=None, radius=None, hub=None, driven=None):
        self.name, self.sprite_name, self.draw = name, sprite_name, draw
        self.role, self.order, self.joint, self.parent = role, order, joint, parent
        self.radius, self.hub, self.driven = radius, hub, driven


def wheel_part(name, sprite_name, hub, r, kind, rim, order=-3, parent=None, driven=True, tyre=HZ["rubber"], accent=None):
    def draw(d):
        d.place(wheel, *S(*hub), r=r, kind=kind, rim=rim, tyre=tyre, accent=accent)
    return Part(name, sprite_name, draw, "wheel", order, hub, parent, r, hub, driven)


def v_cart(c, t):
    metal, red = c, t
    wire = darken(metal, 0.25)

    def basket(d):
        # lower frame, castor forks, then the see-through wire basket
        d.tubes([SP([(-0.48, 0.22), (0.5, 0.22)]), SP([(-0.36, 0.42), (-0.36, 0.1)]), SP([(0.38, 0.42), (0.38, 0.1)]),
                 SP([(-0.48, 0.22), (-0.52, 0.98)])], 0.035 * U, metal)
        quad = SP([(-0.52, 0.98), (0.58, 0.98), (0.46, 0.42), (-0.38, 0.42)])
        d.poly(quad, "#FFFFFF22", stroke=False)
        for k in range(1, 9):
            x0 = -0.38 + (0.46 + 0.38) * k / 9
            x1 = -0.52 + (0.58 + 0.52) * k / 9
            d.line([S(x0, 0.43), S(x1, 0.97)], wire, 0.016 * U)
        for k in range(1, 5):
            tt = k / 5
            y = 0.42 + 0.56 * tt
            d.line([S(-0.38 - 0.14 * tt, y), S(0.46 + 0.12 * tt, y)], wire, 0.016 * U)
        d.tubes([[S(-0.52, 0.98), S(0.58, 0.98), S(0.46, 0.42), S(-0.38, 0.42), S(-0.52, 0.98)]], 0.04 * U, metal, light=lighten(metal, 0.5))
        d.rect(*S(-0.3, 0.62), 0.16 * U, 0.1 * U, red, rx=0.02 * U, sw=d.ow * 0.7)

    def handle(d):
        d.tubes([SP([(-0.5, 0.96), (-0.68, 1.08)])], 0.035 * U, metal)
        box(d, -0.74, 1.03, -0.6, 1.13, d.shade(red, "v", 0.5, SHADE, LIGHT), r=0.04)

    parts = [
        Part("basket", "basket", basket, "chassis", 1),
        Part("handle", "handle", handle, "part", -1, joint=(-0.52, 0.98)),
        wheel_part("wheelRear", "wheel", (-0.36, 0.1), 0.1, "castor", HZ["metal"], accent=red),
        wheel_part("wheelFront", "wheel", (0.38, 0.1), 0.1, "castor", HZ["metal"], accent=red),
    ]
    rider = {"seat": (0.05, 0.62), "handle": (0.52, 0.98), "foot": (0.42, 0.5), "push": (-0.67, 1.08)}
    return parts, rider


def v_skateboard(c, t):
    def deck(d):
        p = upath([("M", -0.43, 0.21), ("Q", -0.41, 0.135, -0.31, 0.13), ("L", 0.31, 0.13), ("Q", 0.41, 0.135, 0.43, 0.21),
                   ("L", 0.415, 0.225), ("Q", 0.39, 0.17, 0.3, 0.168), ("L", -0.3, 0.168), ("Q", -0.39, 0.17, -0.415, 0.225), ("Z",)])
        d.path(p, d.shade(c, "v", 0.5, SHADE, LIGHT))
        d.line([S(-0.3, 0.163), S(0.3, 0.163)], t, 0.012 * U, cap="butt")
        for x in (-0.26, 0.26):
            for dx in (-0.025, 0.025):
                d.circle(*S(x + dx, 0.15), 0.008 * U, darken(c, 0.4), stroke=False)

    def truck(d, x):
        d.poly(SP([(x - 0.06, 0.13), (x + 0.06, 0.13), (x + 0.035, 0.1), (x - 0.035, 0.1)]), d.shade(HZ["metal"], "v"), sw=d.ow * 0.8)
        d.poly(SP([(x - 0.05, 0.1), (x + 0.05, 0.1), (x + 0.02, 0.055), (x - 0.02, 0.055)]), d.shade(lighten(HZ["metal"], 0.2), "v"), sw=d.ow * 0.8)

    parts = [
        Part("deck", "deck", deck, "chassis", -2),
        Part("truckRear", "truck", lambda d: truck(d, -0.26), "part", -3, joint=(-0.26, 0.12)),
        Part("truckFront", "truck", lambda d: truck(d, 0.26), "part", -3, joint=(0.26, 0.12)),
        wheel_part("wheelRear", "wheel", (-0.26, 0.055), 0.055, "skate", HZ["metal"], -4, parent="truckRear", accent=c),
        wheel_part("wheelFront", "wheel", (0.26, 0.055), 0.055, "skate", HZ["metal"], -4, parent="truckFront", accent=c),
    ]
    rider = {"seat": (-0.05, 0.27), "handle": (0.37, 0.18), "foot": (0.18, 0.17), "footRear": (-0.2, 0.17)}
    return parts, rider


def v_bicycle(c, t):
    RH, FH, BB = (-0.52, 0.34), (0.54, 0.34), (-0.06, 0.3)
    ST, HT, HB = (-0.18, 0.84), (0.37, 0.84), (0.4, 0.7)

    def frame(d):
        d.tubes([SP([RH, BB, ST, RH]), SP([ST, HT]), SP([HB, BB]), SP([(-0.17, 0.82), (-0.2, 0.9)])], 0.05 * U, c, light=lighten(c, 0.4))
        d.tubes([SP([(0.36, 0.88), (0.41, 0.66)])], 0.075 * U, darken(c, 0.1))
        d.circle(*S(*RH), 0.03 * U, t, sw=d.ow * 0.7)

    def fork(d):
        p = upath([("M", 0.38, 0.86), ("L", 0.45, 0.6), ("Q", 0.5, 0.42, 0.54, 0.34)])
        d.curve(p, INK, 0.045 * U + 2 * d.ow)
        d.curve(p, t, 0.045 * U)
        d.tubes([SP([(0.37, 0.86), (0.38, 1.0)])], 0.04 * U, HZ["metal"])

    def bar(d):
        d.tubes([SP([(0.38, 0.99), (0.36, 1.04), (0.3, 1.04)])], 0.035 * U, HZ["metal"])
        box(d, 0.24, 1.015, 0.33, 1.065, d.shade(t, "v"), r=0.025)

    def seat(d):
        p = upath([("M", -0.34, 0.94), ("Q", -0.3, 0.985, -0.2, 0.975), ("L", -0.08, 0.955), ("Q", -0.05, 0.935, -0.09, 0.925),
                   ("Q", -0.2, 0.9, -0.32, 0.905), ("Q", -0.36, 0.915, -0.34, 0.94), ("Z",)])
        d.path(p, d.shade(t, "v", 0.5, 0.3, 0.2))

    def crank(d):
        d.circle(*S(*BB), 0.1 * U, "none", stroke=True, sw=0.025 * U + 2 * d.ow)
        d.circle(*S(*BB), 0.1 * U, "none", stroke=HZ["metal"], sw=0.025 * U)
        d.tubes([SP([BB, (0.0, 0.15)])], 0.03 * U, lighten(HZ["metal"], 0.1))
        box(d, -0.04, 0.13, 0.06, 0.165, t, r=0.01)
        d.circle(*S(*BB), 0.03 * U, d.shade(HZ["metal"], "d"), sw=d.ow * 0.7)

    parts = [
        Part("frame", "frame", frame, "chassis", -2),
        Part("fork", "fork", fork, "part", -2, joint=(0.38, 0.8)),
        Part("handlebar", "handlebar", bar, "part", -1, joint=(0.38, 0.99), parent="fork"),
        Part("seat", "seat", seat, "part", -1, joint=(-0.2, 0.9)),
        Part("crank", "crank", crank, "part", 1, joint=BB),
        wheel_part("wheelRear", "wheel", RH, 0.34, "bike", HZ["metal"], accent=c),
        wheel_part("wheelFront", "wheel", FH, 0.34, "bike", HZ["metal"], parent="fork", driven=False, accent=c),
    ]
    rider = {"seat": (-0.2, 1.0), "handle": (0.28, 1.04), "foot": (0.01, 0.17)}
    return parts, rider


def v_sled(c, t):
    def body(d):
        for x in (-0.4, 0.0, 0.36):
            d.tubes([SP([(x, 0.06), (x + 0.03, 0.22)])], 0.035 * U, darken(t, 0.1))
        d.path(upath([("M", -0.6, 0.22), ("L", 0.5, 0.22), ("Q", 0.6, 0.24, 0.6, 0.3), ("L", -0.6, 0.3), ("Z",)]),
               d.shade(c, "v", 0.55, SHADE, LIGHT))
        for x in (-0.35, -0.1, 0.15, 0.4):
            d.line([S(x, 0.23), S(x, 0.29)], darken(c, 0.3), 0.015 * U, cap="butt")
        d.line([S(-0.57, 0.285), S(0.5, 0.285)], lighten(c, 0.35), 0.012 * U)
        d.tubes([SP([(0.46, 0.3), (0.5, 0.38), (0.56, 0.32)])], 0.03 * U, t)
        rope = upath([("M", 0.58, 0.28), ("Q", 0.75, 0.42, 0.55, 0.44)])
        d.curve(rope, INK, 0.02 * U + 2 * d.ow)
        d.curve(rope, "#E2C48E", 0.02 * U)

    def runners(d):
        p = upath([("M", -0.62, 0.05), ("L", 0.42, 0.05), ("Q", 0.64, 0.06, 0.64, 0.2), ("Q", 0.63, 0.3, 0.54, 0.27)])
        d.curve(p, INK, 0.045 * U + 2 * d.ow)
        d.curve(p, t, 0.045 * U)
        d.curve(upath([("M", -0.58, 0.055), ("L", 0.4, 0.055)]), lighten(t, 0.45), 0.012 * U)

    parts = [
        Part("body", "body", body, "chassis", -1),
        Part("runners", "runners", runners, "part", -2, joint=(0.0, 0.12)),
    ]
    rider = {"seat": (-0.18, 0.4), "handle": (0.5, 0.36), "foot": (0.48, 0.33)}
    return parts, rider


def v_scooter(c, t):
    def deck(d):
        d.path(upath([("M", -0.44, 0.2), ("Q", -0.44, 0.25, -0.34, 0.24), ("Q", -0.3, 0.2, -0.36, 0.16), ("Z",)]), d.shade(t, "v"))
        d.path(upath([("M", -0.4, 0.1), ("L", 0.26, 0.1), ("Q", 0.34, 0.1, 0.4, 0.24), ("L", 0.35, 0.26), ("Q", 0.3, 0.16, 0.24, 0.155),
                      ("L", -0.4, 0.155), ("Z",)]), d.shade(c, "v", 0.55, SHADE, LIGHT))
        d.line([S(-0.36, 0.15), S(0.22, 0.15)], "#2B2E36", 0.012 * U, cap="butt")
        d.tubes([SP([(-0.38, 0.13), (-0.42, 0.09)])], 0.03 * U, t)

    def stem(d):
        d.tubes([SP([(0.44, 0.09), (0.39, 0.32)]), SP([(0.39, 0.3), (0.33, 0.96)])], 0.04 * U, t, light=lighten(t, 0.4))
        box(d, 0.345, 0.28, 0.43, 0.38, d.shade(c, "v"), r=0.02)
        d.tubes([SP([(0.33, 0.96), (0.26, 0.975)])], 0.035 * U, t)
        box(d, 0.2, 0.95, 0.3, 1.0, "#2B2E36", r=0.025)

    parts = [
        Part("deck", "deck", deck, "chassis", -2),
        Part("stem", "stem", stem, "part", -1, joint=(0.38, 0.28)),
        wheel_part("wheelRear", "wheel", (-0.42, 0.09), 0.09, "small", HZ["metal"], accent=c),
        wheel_part("wheelFront", "wheel", (0.44, 0.09), 0.09, "small", HZ["metal"], parent="stem", driven=False, accent=c),
    ]
    rider = {"seat": (-0.1, 0.6), "handle": (0.25, 0.98), "foot": (0.0, 0.16), "footRear": (-0.2, 0.16)}
    return parts, rider


def v_wheelchair(c, t):
    def frame(d):
        d.tubes([SP([(-0.34, 0.5), (0.24, 0.5), (0.36, 0.22)]), SP([(-0.34, 0.5), (-0.39, 1.0), (-0.52, 1.0)]),
                 SP([(-0.15, 0.3), (0.37, 0.24), (0.4, 0.07)]), SP([(-0.3, 0.72), (0.14, 0.72), (0.14, 0.5)])], 0.035 * U, t, light=lighten(t, 0.4))
        box(d, 0.3, 0.17, 0.5, 0.21, d.shade("#2B2E36", "v"), r=0.015)
        box(d, -0.58, 0.97, -0.47, 1.03, "#2B2E36", r=0.025)
        box(d, -0.28, 0.7, 0.12, 0.75, "#2B2E36", r=0.025)

    def seat(d):
        d.path(upath([("M", -0.38, 0.56), ("L", -0.42, 0.96), ("L", -0.34, 0.97), ("L", -0.3, 0.6), ("Z",)]), d.shade(c, "h", 0.5, SHADE, LIGHT))
        box(d, -0.34, 0.5, 0.22, 0.58, d.shade(c, "v", 0.5, SHADE, LIGHT), r=0.03)

    parts = [
        Part("frame", "frame", frame, "chassis", -2),
        Part("seat", "seat", seat, "part", -1, joint=(-0.05, 0.52)),
        wheel_part("wheelBig", "wheel_big", (-0.15, 0.3), 0.3, "wchair", HZ["metal"], -3, accent=c),
        wheel_part("wheelSmall", "wheel_small", (0.4, 0.07), 0.07, "castor", HZ["metal"], -3, driven=False, accent=c),
    ]
    rider = {"seat": (-0.06, 0.66), "handle": (-0.12, 0.56), "foot": (0.4, 0.24), "push": (-0.53, 1.0)}
    return parts, rider


def v_bathtub(c, t):
    def tub(d):
        for x in (-0.52, 0.52):
            s = 1 if x > 0 else -1
            d.path(upath([("M", x - 0.08 * s, 0.34), ("Q", x + 0.02 * s, 0.22, x, 0.16), ("L", x + 0.05 * s, 0.14), ("Q", x + 0.1 * s, 0.24, x + 0.04 * s, 0.34), ("Z",)]),
                   d.shade(t, "d", 0.5, SHADE, LIGHT))
        body = upath([("M", -0.8, 0.88), ("L", 0.8, 0.88), ("Q", 0.8, 0.36, 0.5, 0.27), ("L", -0.5, 0.27), ("Q", -0.82, 0.36, -0.8, 0.88), ("Z",)])
        d.path(body, d.lin([(0, "#FFFFFF"), (0.55, c), (0.62, darken(c, 0.14)), (1, darken(c, 0.18))], 0, 0, 0, 100))
        d.line([S(-0.55, 0.8), S(-0.62, 0.5)], "#FFFFFF", 0.03 * U, opacity=0.9)
        box(d, -0.86, 0.86, 0.86, 0.94, d.shade(c, "v", 0.5, 0.12, 0.1), r=0.04)
        for x, y, r in ((-0.3, 0.97, 0.07), (-0.18, 1.0, 0.09), (-0.04, 0.97, 0.06), (0.3, 0.98, 0.08), (0.42, 0.96, 0.05)):
            d.circle(*S(x, y), r * U, d.shade("#FFFFFF", "d", 0.6, 0.08), sw=d.ow * 0.7)
            d.circle(*S(x - r * 0.3, y + r * 0.3), r * 0.22 * U, "#DFF3FF", stroke=False)

    def tap(d):
        d.tubes([SP([(-0.72, 0.92), (-0.72, 1.12), (-0.6, 1.12), (-0.6, 1.05)])], 0.045 * U, t, light=lighten(t, 0.5))
        for x in (-0.8, -0.64):
            box(d, x - 0.03, 1.0, x + 0.03, 1.05, d.shade(t, "v"), r=0.015)

    def duck(d):
        y = "#FFD23F"
        d.ellipse(*S(0.56, 0.99), 0.1 * U, 0.06 * U, d.shade(y, "d", 0.55, 0.2, 0.1))
        d.circle(*S(0.63, 1.07), 0.05 * U, d.shade(y, "d", 0.55, 0.2, 0.1))
        d.poly(SP([(0.67, 1.07), (0.72, 1.06), (0.67, 1.045)]), "#FF7A1A", sw=d.ow * 0.6)
        d.circle(*S(0.64, 1.085), 0.011 * U, INK, stroke=False)

    parts = [
        Part("tub", "tub", tub, "chassis", 1),
        Part("tap", "tap", tap, "part", 2, joint=(-0.72, 0.92)),
        Part("duck", "duck", duck, "part", 2, joint=(0.56, 0.94)),
        wheel_part("wheelRear", "wheel", (-0.56, 0.1), 0.1, "castor", t, accent=t),
        wheel_part("wheelFront", "wheel", (0.56, 0.1), 0.1, "castor", t, accent=t),
    ]
    rider = {"seat": (-0.22, 0.5), "handle": (0.1, 0.92), "foot": (0.52, 0.56)}
    return parts, rider


def v_kart(c, t):
    def chassis(d):
        d.tubes([SP([(-0.78, 0.15), (0.72, 0.15)])], 0.04 * U, t)
        d.path(upath([("M", -0.4, 0.12), ("L", 0.38, 0.12), ("Q", 0.44, 0.24, 0.36, 0.3), ("L", -0.36, 0.3), ("Q", -0.44, 0.22, -0.4, 0.12), ("Z",)]),
               d.shade(c, "v", 0.55, SHADE, LIGHT))
        d.path(upath([("M", 0.44, 0.13), ("L", 0.86, 0.14), ("Q", 0.9, 0.2, 0.84, 0.24), ("L", 0.46, 0.32), ("Z",)]), d.shade(c, "v", 0.5, SHADE, LIGHT))
        d.circle(*S(0.0, 0.21), 0.06 * U, "#F6F2E9", sw=d.ow * 0.7)
        d.line([S(-0.32, 0.27), S(0.3, 0.27)], lighten(c, 0.35), 0.015 * U)
        box(d, -0.9, 0.1, -0.8, 0.26, d.shade(t, "h"), r=0.03)

    def seat(d):
        d.path(upath([("M", -0.42, 0.2), ("L", -0.06, 0.2), ("Q", -0.02, 0.26, -0.08, 0.28), ("L", -0.34, 0.28), ("L", -0.42, 0.62),
                      ("Q", -0.48, 0.64, -0.5, 0.6), ("L", -0.46, 0.24), ("Z",)]), d.shade("#2B2E36", "d", 0.55, 0.3, 0.2))

    def steering(d):
        d.tubes([SP([(0.42, 0.25), (0.22, 0.5)])], 0.03 * U, HZ["metal"])
        d.push(*S(0.21, 0.52), rot=-35)
        d.ellipse(0, 0, 0.035 * U, 0.12 * U, "none", stroke=True, sw=0.03 * U + 2 * d.ow)
        d.ellipse(0, 0, 0.035 * U, 0.12 * U, "none", stroke="#2B2E36", sw=0.03 * U)
        d.pop()

    def engine(d):
        box(d, -0.76, 0.2, -0.5, 0.42, d.shade(HZ["metal"], "d", 0.55, SHADE, LIGHT), r=0.04)
        for k in range(4):
            y = 0.25 + k * 0.045
            d.line([S(-0.74, y), S(-0.52, y)], darken(HZ["metal"], 0.35), 0.012 * U)
        d.tubes([SP([(-0.6, 0.42), (-0.6, 0.5), (-0.82, 0.5)])], 0.035 * U, lighten(HZ["metal"], 0.2))
        box(d, -0.56, 0.36, -0.46, 0.44, c, r=0.02, sw=d.ow * 0.7)

    parts = [
        Part("chassis", "chassis", chassis, "chassis", -1),
        Part("seat", "seat", seat, "part", -2, joint=(-0.25, 0.22)),
        Part("steering", "steering", steering, "part", 1, joint=(0.4, 0.26)),
        Part("engine", "engine", engine, "part", -2, joint=(-0.62, 0.22)),
        wheel_part("wheelRear", "wheel_rear", (-0.58, 0.16), 0.16, "kart", t, accent=c),
        wheel_part("wheelFront", "wheel_front", (0.62, 0.13), 0.13, "kart", t, driven=False, accent=c),
    ]
    rider = {"seat": (-0.24, 0.34), "handle": (0.19, 0.53), "foot": (0.58, 0.24)}
    return parts, rider


def v_mower(c, t):
    def body(d):
        box(d, -0.78, 0.24, 0.82, 0.32, d.shade("#2B2E36", "v"), r=0.03)
        d.path(upath([("M", -0.84, 0.3), ("Q", -0.84, 0.58, -0.52, 0.6), ("Q", -0.22, 0.58, -0.2, 0.3), ("Z",)]), d.shade(c, "d", 0.55, SHADE, LIGHT))
        d.path(upath([("M", 0.04, 0.3), ("L", 0.86, 0.3), ("Q", 0.9, 0.52, 0.78, 0.58), ("L", 0.22, 0.62), ("Q", 0.06, 0.62, 0.04, 0.3), ("Z",)]),
               d.shade(c, "v", 0.5, SHADE, LIGHT))
        d.path(upath([("M", 0.2, 0.5), ("L", 0.84, 0.46), ("L", 0.84, 0.4), ("L", 0.16, 0.44), ("Z",)]), t, stroke=False)
        d.circle(*S(0.82, 0.5), 0.04 * U, "#FFF3B0", sw=d.ow * 0.7)
        box(d, -0.22, 0.31, 0.06, 0.35, "#2B2E36", r=0.015)

    def deck(d):
        d.path(upath([("M", -0.3, 0.22), ("L", 0.48, 0.22), ("Q", 0.58, 0.2, 0.56, 0.1), ("L", -0.28, 0.06), ("Q", -0.34, 0.12, -0.3, 0.22), ("Z",)]),
               d.shade(darken(c, 0.35), "v", 0.5))
        d.line([S(-0.24, 0.12), S(0.48, 0.14)], t, 0.02 * U)

    def seat(d):
        d.path(upath([("M", -0.68, 0.62), ("L", -0.28, 0.62), ("Q", -0.26, 0.7, -0.32, 0.7), ("L", -0.62, 0.7), ("L", -0.66, 0.98),
                      ("Q", -0.72, 1.0, -0.74, 0.96), ("Z",)]), d.shade("#2B2E36", "d", 0.55, 0.3, 0.2))

    def steering(d):
        d.tubes([SP([(0.24, 0.6), (0.06, 0.88)])], 0.035 * U, HZ["metal"])
        d.push(*S(0.05, 0.9), rot=-55)
        d.ellipse(0, 0, 0.03 * U, 0.13 * U, "none", stroke=True, sw=0.03 * U + 2 * d.ow)
        d.ellipse(0, 0, 0.03 * U, 0.13 * U, "none", stroke="#2B2E36", sw=0.03 * U)
        d.pop()

    parts = [
        Part("body", "body", body, "chassis", -1),
        Part("deck", "deck", deck, "part", -2, joint=(0.1, 0.22)),
        Part("seat", "seat", seat, "part", -2, joint=(-0.48, 0.6)),
        Part("steering", "steering", steering, "part", 1, joint=(0.24, 0.6)),
        wheel_part("wheelRear", "wheel_rear", (-0.52, 0.22), 0.22, "quad", t, accent=t),
        wheel_part("wheelFront", "wheel_front", (0.62, 0.13), 0.13, "small", t, driven=False, accent=t),
    ]
    rider = {"seat": (-0.46, 0.8), "handle": (0.03, 0.92), "foot": (0.02, 0.37)}
    return parts, rider


def v_tractor(c, t):
    def body(d):
        box(d, -0.45, 0.45, 1.38, 0.66, d.shade("#2B2E36", "v"), r=0.04)
        d.path(upath([("M", -0.2, 0.62), ("L", 1.38, 0.62), ("Q", 1.5, 0.64, 1.48, 0.8), ("L", 1.42, 1.16), ("Q", 1.38, 1.22, 1.28, 1.22),
                      ("L", -0.1, 1.22), ("Q", -0.2, 1.2, -0.2, 1.1), ("Z",)]), d.shade(c, "v", 0.6, SHADE, LIGHT))
        for k in range(5):
            x = 1.3 + k * 0.032
            d.line([S(x, 0.7), S(x, 1.12)], darken(c, 0.45), 0.014 * U)
        d.line([S(-0.1, 1.12), S(1.25, 1.12)], lighten(c, 0.35), 0.025 * U)
        box(d, 0.2, 0.8, 1.0, 0.92, t, r=0.03, sw=d.ow * 0.7)
        d.circle(*S(1.42, 1.05), 0.05 * U, "#FFF3B0", sw=d.ow * 0.7)
        box(d, -0.55, 1.12, -0.12, 1.18, d.shade(HZ["metal"], "v"), r=0.02)

    def fender(d):
        d.path(upath([("M", -1.62, 0.86), ("Q", -1.6, 1.5, -0.85, 1.5), ("Q", -0.15, 1.5, -0.12, 0.86), ("L", -0.24, 0.86),
                      ("Q", -0.26, 1.38, -0.85, 1.38), ("Q", -1.48, 1.38, -1.5, 0.86), ("Z",)]), d.shade(c, "d", 0.55, SHADE, LIGHT))
        box(d, -1.2, 1.36, -0.5, 1.42, darken(c, 0.3), r=0.02, stroke=False)

    def cab(d):
        d.tubes([SP([(-1.35, 1.4), (-1.3, 2.26)]), SP([(-0.24, 1.2), (-0.34, 2.26)])], 0.06 * U, "#2B2E36")
        box(d, -1.5, 2.2, -0.18, 2.34, d.shade(t, "v", 0.5, SHADE, LIGHT), r=0.04)
        d.circle(*S(-0.35, 2.38), 0.045 * U, HZ["fuse"], sw=d.ow * 0.7)

    def seat(d):
        d.path(upath([("M", -1.08, 1.44), ("L", -0.62, 1.44), ("Q", -0.58, 1.52, -0.64, 1.54), ("L", -0.98, 1.54), ("L", -1.0, 1.82),
                      ("Q", -1.06, 1.84, -1.1, 1.8), ("Z",)]), d.shade("#2B2E36", "d", 0.55, 0.3, 0.2))

    def steering(d):
        d.tubes([SP([(-0.16, 1.22), (-0.34, 1.62)])], 0.04 * U, "#2B2E36")
        d.push(*S(-0.35, 1.64), rot=-60)
        d.ellipse(0, 0, 0.035 * U, 0.16 * U, "none", stroke=True, sw=0.035 * U + 2 * d.ow)
        d.ellipse(0, 0, 0.035 * U, 0.16 * U, "none", stroke="#2B2E36", sw=0.035 * U)
        d.pop()

    def exhaust(d):
        d.tubes([SP([(0.95, 1.22), (0.95, 1.82)])], 0.07 * U, "#2B2E36")
        box(d, 0.9, 1.8, 1.04, 1.86, d.shade(HZ["metal"], "v"), r=0.02)

    parts = [
        Part("body", "body", body, "chassis", -1),
        Part("fender", "fender", fender, "part", 1, joint=(-0.85, 1.0)),
        Part("cab", "cab", cab, "part", -3, joint=(-0.8, 1.4)),
        Part("seat", "seat", seat, "part", -2, joint=(-0.85, 1.44)),
        Part("steering", "steering", steering, "part", 1, joint=(-0.16, 1.22)),
        Part("exhaust", "exhaust", exhaust, "part", -1, joint=(0.95, 1.22)),
        wheel_part("wheelRear", "wheel_rear", (-0.85, 0.65), 0.65, "tractor", c, -2, accent=t),
        wheel_part("wheelFront", "wheel_front", (1.08, 0.38), 0.38, "tractor", c, -2, driven=False, accent=t),
    ]
    rider = {"seat": (-0.82, 1.6), "handle": (-0.37, 1.66), "foot": (-0.32, 1.2)}
    return parts, rider


def v_quad(c, t):
    def body(d):
        box(d, -0.75, 0.3, 0.8, 0.42, d.shade(t, "v"), r=0.04)
        for hx in (-0.62, 0.66):
            d.path(upath([("M", hx - 0.42, 0.5), ("Q", hx - 0.4, 0.78, hx, 0.8), ("Q", hx + 0.4, 0.78, hx + 0.42, 0.5), ("L", hx + 0.3, 0.48),
                          ("Q", hx + 0.28, 0.68, hx, 0.68), ("Q", hx - 0.28, 0.68, hx - 0.3, 0.48), ("Z",)]), d.shade(c, "d", 0.55, SHADE, LIGHT))
        d.path(upath([("M", -0.24, 0.45), ("L", 0.3, 0.45), ("L", 0.36, 0.84), ("L", -0.22, 0.8), ("Z",)]), d.shade(c, "v", 0.55, SHADE, LIGHT))
        box(d, -0.22, 0.4, 0.26, 0.46, "#2B2E36", r=0.02)
        d.circle(*S(1.02, 0.62), 0.05 * U, "#FFF3B0", sw=d.ow * 0.7)
        box(d, 0.98, 0.34, 1.06, 0.56, d.shade(t, "h"), r=0.03)

    def seat(d):
        box(d, -0.6, 0.8, 0.06, 0.9, d.shade("#2B2E36", "v", 0.5, 0.3, 0.2), r=0.045)

    def bar(d):
        d.tubes([SP([(0.32, 0.82), (0.36, 1.04), (0.28, 1.08)])], 0.035 * U, HZ["metal"])
        box(d, 0.2, 1.055, 0.31, 1.105, "#2B2E36", r=0.025)

    def rack(d):
        d.tubes([SP([(0.5, 0.86), (0.98, 0.86)]), SP([(0.56, 0.8), (0.56, 0.86)]), SP([(0.92, 0.78), (0.92, 0.86)])], 0.025 * U, "#2B2E36")

    parts = [
        Part("body", "body", body, "chassis", -1),
        Part("seat", "seat", seat, "part", -1, joint=(-0.27, 0.82)),
        Part("handlebar", "handlebar", bar, "part", 1, joint=(0.33, 0.84)),
        Part("rack", "rack", rack, "part", -2, joint=(0.7, 0.8)),
        wheel_part("wheelRear", "wheel", (-0.62, 0.3), 0.3, "quad", HZ["metal"], -2, accent=c),
        wheel_part("wheelFront", "wheel", (0.66, 0.3), 0.3, "quad", HZ["metal"], -2, accent=c),
    ]
    rider = {"seat": (-0.3, 0.98), "handle": (0.26, 1.08), "foot": (0.02, 0.47)}
    return parts, rider


def v_rocketchair(c, t):
    def seat(d):
        d.tubes([SP([(0, 0.42), (0, 0.46)])], 0.06 * U, "#2B2E36")
        box(d, -0.12, 0.4, 0.12, 0.46, "#2B2E36", r=0.02)
        box(d, -0.3, 0.45, 0.3, 0.57, d.shade(c, "v", 0.5, SHADE, LIGHT), r=0.055)
        d.line([S(-0.24, 0.54), S(0.22, 0.54)], lighten(c, 0.3), 0.015 * U)

    def base(d):
        d.tubes([SP([(-0.3, 0.1), (0, 0.16), (0.3, 0.1)]), SP([(-0.12, 0.1), (0, 0.16), (0.12, 0.1)])], 0.04 * U, "#2B2E36")
        d.rect(*S(-0.025, 0.44), 0.05 * U, 0.28 * U, d.lin([(0, darken(HZ["metal"], 0.1)), (0.4, lighten(HZ["metal"], 0.5)), (1, darken(HZ["metal"], 0.2))], 0, 0, 100, 0), rx=0.01 * U)

    def back(d):
        d.tubes([SP([(-0.24, 0.52), (-0.34, 0.52), (-0.36, 0.7)])], 0.035 * U, "#2B2E36")
        d.path(upath([("M", -0.44, 0.66), ("Q", -0.47, 0.96, -0.42, 1.22), ("Q", -0.36, 1.26, -0.3, 1.22), ("Q", -0.26, 0.96, -0.3, 0.66),
                      ("Q", -0.37, 0.62, -0.44, 0.66), ("Z",)]), d.shade(c, "h", 0.55, SHADE, LIGHT))
        d.tubes([SP([(-0.22, 0.56), (-0.2, 0.74), (0.16, 0.74)])], 0.035 * U, "#2B2E36")
        box(d, -0.22, 0.72, 0.18, 0.77, "#2B2E36", r=0.025)

    def rocket_part(d):
        # strapped behind the back rest, pointing forward; its nozzle faces -x
        red = HZ["bombBody"]
        d.poly(SP([(-0.98, 0.9), (-1.08, 0.98), (-0.9, 0.86)]), d.shade(t, "d"))
        d.poly(SP([(-0.98, 0.62), (-1.08, 0.54), (-0.9, 0.66)]), d.shade(t, "d"))
        d.poly(SP([(-1.04, 0.7), (-1.1, 0.66), (-1.1, 0.86), (-1.04, 0.82)]), d.shade(HZ["metal"], "v"))
        box(d, -1.04, 0.62, -0.6, 0.9, d.shade("#F6F2E9", "v", 0.55, 0.15, 0.1), r=0.03)
        for x in (-0.94, -0.78):
            box(d, x, 0.62, x + 0.06, 0.9, red, stroke=False)
        d.path(upath([("M", -0.6, 0.62), ("Q", -0.46, 0.64, -0.42, 0.76), ("Q", -0.46, 0.88, -0.6, 0.9), ("Z",)]), d.shade(red, "v", 0.5))
        box(d, -1.04, 0.62, -0.6, 0.9, "none", r=0.03)
        box(d, -0.72, 0.6, -0.66, 0.92, "#2B2E36", r=0.01, sw=d.ow * 0.6)

    parts = [
        Part("seat", "seat", seat, "chassis", -1),
        Part("base", "base", base, "part", -2, joint=(0.0, 0.44)),
        Part("backrest", "backrest", back, "part", -1, joint=(-0.3, 0.52)),
        Part("rocket", "rocket", rocket_part, "part", -2, joint=(-0.45, 0.76)),
        wheel_part("wheelRear", "wheel", (-0.3, 0.06), 0.06, "castor", "#2B2E36", -3, parent="base", driven=False, accent=t),
        wheel_part("wheelFront", "wheel", (0.3, 0.06), 0.06, "castor", "#2B2E36", -3, parent="base", driven=False, accent=t),
    ]
    rider = {"seat": (0.0, 0.66), "handle": (0.12, 0.77), "foot": (0.4, 0.12)}
    effects = {"flame": ((-1.1, 0.76), "rocket flame, pointing -x from the nozzle")}
    return parts, rider, effects


def v_vespa(c, t):
    def body(d):
        d.path(upath([("M", -1.0, 0.46), ("Q", -1.04, 0.82, -0.66, 0.82), ("L", -0.24, 0.8), ("Q", -0.08, 0.76, -0.06, 0.5), ("L", -0.08, 0.28),
                      ("L", 0.3, 0.26), ("Q", 0.46, 0.3, 0.5, 0.6), ("L", 0.56, 1.0), ("L", 0.44, 1.0), ("L", 0.38, 0.6), ("Q", 0.34, 0.38, 0.22, 0.36),
                      ("L", 0.0, 0.37), ("Q", -0.1, 0.38, -0.2, 0.46), ("Q", -0.5, 0.56, -0.74, 0.46), ("Z",)]), d.shade(c, "d", 0.6, SHADE, LIGHT))
        d.path(upath([("M", -0.92, 0.6), ("Q", -0.7, 0.72, -0.28, 0.7)]), "none", stroke="#FFFFFF", sw=0.025 * U, cap="round")
        box(d, -0.06, 0.22, 0.34, 0.28, d.shade("#2B2E36", "v"), r=0.02)
        box(d, -1.02, 0.52, -0.96, 0.6, HZ["bombBody"], r=0.02, sw=d.ow * 0.7)
        box(d, -0.8, 0.4, -0.45, 0.44, lighten(HZ["metal"], 0.2), r=0.02, sw=d.ow * 0.6)

    def seat(d):
        d.path(upath([("M", -0.8, 0.8), ("L", -0.22, 0.8), ("Q", -0.16, 0.86, -0.24, 0.9), ("L", -0.72, 0.92), ("Q", -0.82, 0.88, -0.8, 0.8), ("Z",)]),
               d.shade("#8B5E3C", "v", 0.5, 0.25, 0.15))

    def steer(d):
        d.tubes([SP([(0.48, 0.96), (0.62, 0.2)])], 0.04 * U, HZ["metal"])
        d.path(upath([("M", 0.42, 0.3), ("Q", 0.44, 0.46, 0.62, 0.46), ("Q", 0.8, 0.46, 0.84, 0.3), ("L", 0.76, 0.3), ("Q", 0.72, 0.38, 0.62, 0.38),
                      ("Q", 0.52, 0.38, 0.5, 0.3), ("Z",)]), d.shade(c, "d", 0.55, SHADE, LIGHT))
        d.path(upath([("M", 0.3, 1.02), ("L", 0.56, 1.0), ("Q", 0.64, 1.06, 0.58, 1.14), ("L", 0.36, 1.14), ("Q", 0.3, 1.1, 0.3, 1.02), ("Z",)]),
               d.shade(c, "v", 0.5, SHADE, LIGHT))
        d.circle(*S(0.6, 1.07), 0.06 * U, d.shade("#FFF3B0", "d", 0.5, 0.1), sw=d.ow)
        box(d, 0.22, 1.08, 0.34, 1.13, "#2B2E36", r=0.025)

    parts = [
        Part("body", "body", body, "chassis", -1),
        Part("seat", "seat", seat, "part", -1, joint=(-0.5, 0.8)),
        Part("steer", "steer", steer, "part", 1, joint=(0.5, 0.95)),
        wheel_part("wheelRear", "wheel", (-0.58, 0.2), 0.2, "car", t, -2, accent=c),
        wheel_part("wheelFront", "wheel", (0.62, 0.2), 0.2, "car", t, -2, parent="steer", driven=False, accent=c),
    ]
    rider = {"seat": (-0.38, 1.0), "handle": (0.26, 1.1), "foot": (0.1, 0.3)}
    return parts, rider


def v_moto(c, t):
    def body(d):
        d.tubes([SP([(-0.7, 0.33), (-0.12, 0.5)])], 0.06 * U, t)
        d.tubes([SP([(-0.2, 0.9), (0.0, 0.4), (0.45, 0.95)]), SP([(-0.3, 0.92), (0.48, 1.0)])], 0.045 * U, t)
        box(d, -0.16, 0.32, 0.3, 0.7, d.shade(HZ["metal"], "d", 0.55, SHADE, LIGHT), r=0.06)
        for k in range(4):
            y = 0.4 + k * 0.07
            d.line([S(-0.12, y), S(0.26, y)], darken(HZ["metal"], 0.35), 0.014 * U)
        d.path(upath([("M", -0.02, 0.84), ("Q", 0.0, 1.06, 0.22, 1.06), ("L", 0.44, 1.02), ("Q", 0.5, 0.92, 0.4, 0.84), ("Z",)]), d.shade(c, "d", 0.55, SHADE, LIGHT))
        d.path(upath([("M", -0.3, 0.9), ("L", -0.98, 1.06), ("L", -0.9, 0.98), ("L", -0.28, 0.84), ("Z",)]), d.shade(c, "v", 0.5, SHADE, LIGHT))
        d.line([S(0.04, 0.98), S(0.34, 0.98)], "#FFFFFF", 0.02 * U, opacity=0.8)

    def fork(d):
        d.tubes([SP([(0.5, 1.04), (0.74, 0.33)])], 0.05 * U, HZ["fuse"])
        d.path(upath([("M", 0.56, 0.62), ("Q", 0.74, 0.78, 0.94, 0.62), ("L", 0.9, 0.58), ("Q", 0.74, 0.7, 0.6, 0.58), ("Z",)]), d.shade(c, "d", 0.5))
        d.path(upath([("M", 0.5, 0.98), ("L", 0.66, 0.92), ("L", 0.62, 1.16), ("Z",)]), d.shade(c, "v", 0.5, SHADE, LIGHT))
        d.circle(*S(0.64, 1.0), 0.035 * U, "#FFF3B0", sw=d.ow * 0.7)

    def bar(d):
        d.tubes([SP([(0.52, 1.06), (0.48, 1.16), (0.4, 1.17)])], 0.035 * U, "#2B2E36")
        box(d, 0.34, 1.145, 0.44, 1.195, "#2B2E36", r=0.025)

    def seat(d):
        box(d, -0.52, 0.94, 0.02, 1.02, d.shade("#2B2E36", "v", 0.5, 0.3, 0.2), r=0.04)

    def exhaust(d):
        d.tubes([SP([(0.05, 0.42), (-0.4, 0.48), (-0.62, 0.6)])], 0.05 * U, lighten(HZ["metal"], 0.15))
        d.rect(*S(-0.95, 0.7), 0.4 * U, 0.12 * U, d.lin([(0, lighten(HZ["metal"], 0.4)), (0.6, HZ["metal"]), (1, darken(HZ["metal"], 0.25))]), rx=0.05 * U)

    parts = [
        Part("body", "body", body, "chassis", -1),
        Part("fork", "fork", fork, "part", -1, joint=(0.52, 1.0)),
        Part("handlebar", "handlebar", bar, "part", -1, joint=(0.52, 1.06), parent="fork"),
        Part("seat", "seat", seat, "part", -1, joint=(-0.24, 0.94)),
        Part("exhaust", "exhaust", exhaust, "part", 1, joint=(-0.3, 0.5)),
        wheel_part("wheelRear", "wheel", (-0.7, 0.33), 0.33, "moto", "#2B2E36", -2, accent=c),
        wheel_part("wheelFront", "wheel", (0.74, 0.33), 0.33, "moto", "#2B2E36", -2, parent="fork", driven=False, accent=c),
    ]
    rider = {"seat": (-0.22, 1.1), "handle": (0.4, 1.17), "foot": (-0.12, 0.5)}
    return parts, rider


def v_moto2(c, t):
    chrome = lighten(HZ["metal"], 0.25)

    def body(d):
        d.tubes([SP([(-0.8, 0.34), (-0.2, 0.42), (0.48, 0.98)]), SP([(-0.8, 0.34), (-0.5, 0.76)]), SP([(-0.2, 0.42), (-0.05, 0.86)])], 0.05 * U, c)
        d.path(upath([("M", -1.2, 0.5), ("Q", -1.14, 0.82, -0.8, 0.84), ("Q", -0.52, 0.84, -0.44, 0.62), ("L", -0.54, 0.6), ("Q", -0.62, 0.74, -0.8, 0.74),
                      ("Q", -1.04, 0.72, -1.1, 0.5), ("Z",)]), d.shade(c, "d", 0.55, 0.3, 0.18))
        for k, x in enumerate((-0.12, 0.12)):
            d.push(*S(x, 0.56), rot=-20 if k == 0 else 20)
            d.rect(-0.07 * U, -0.18 * U, 0.14 * U, 0.36 * U, d.lin([(0, lighten(chrome, 0.4)), (0.5, chrome), (1, darken(chrome, 0.3))], 0, 0, 100, 0), rx=0.03 * U)
            for j in range(4):
                d.line([(-0.07 * U, (-0.12 + j * 0.08) * U), (0.07 * U, (-0.12 + j * 0.08) * U)], darken(chrome, 0.35), 0.012 * U)
            d.pop()
        d.path(upath([("M", -0.08, 0.82), ("Q", -0.02, 1.0, 0.2, 1.0), ("Q", 0.44, 1.0, 0.46, 0.88), ("Q", 0.3, 0.8, -0.08, 0.82), ("Z",)]), d.shade(c, "d", 0.55, 0.3, 0.2))
        d.path(upath([("M", 0.0, 0.88), ("Q", 0.15, 0.94, 0.24, 0.88), ("Q", 0.3, 0.92, 0.4, 0.9), ("Q", 0.28, 0.86, 0.2, 0.86), ("Q", 0.1, 0.84, 0.0, 0.88), ("Z",)]), t, sw=d.ow * 0.6)
        d.tubes([SP([(-0.68, 0.74), (-0.76, 1.1)])], 0.035 * U, chrome)

    def fork(d):
        d.tubes([SP([(0.46, 1.02), (1.0, 0.3)])], 0.05 * U, chrome, light=lighten(chrome, 0.5))
        d.circle(*S(0.55, 0.96), 0.08 * U, d.shade(chrome, "d", 0.5), sw=d.ow)
        d.circle(*S(0.6, 0.96), 0.055 * U, "#FFF3B0", sw=d.ow * 0.7)

    def bar(d):
        d.tubes([SP([(0.46, 1.04), (0.44, 1.38), (0.34, 1.38)])], 0.035 * U, chrome)
        box(d, 0.28, 1.355, 0.38, 1.405, "#2B2E36", r=0.025)

    def seat(d):
        d.path(upath([("M", -0.58, 0.74), ("Q", -0.5, 0.72, -0.12, 0.76), ("Q", -0.04, 0.8, -0.1, 0.84), ("Q", -0.3, 0.8, -0.46, 0.84),
                      ("Q", -0.6, 0.86, -0.58, 0.74), ("Z",)]), d.shade("#8B5E3C", "v", 0.5, 0.25, 0.15))

    def exhaust(d):
        for k in range(2):
            y = 0.3 + k * 0.09
            d.tubes([SP([(0.05, 0.42 + k * 0.08), (-0.3, y), (-1.1, y + 0.04)])], 0.045 * U, chrome)
            box(d, -1.2, y + 0.0, -1.08, y + 0.08, t, r=0.03, sw=d.ow * 0.7)

    parts = [
        Part("body", "body", body, "chassis", -1),
        Part("fork", "fork", fork, "part", -1, joint=(0.48, 1.0)),
        Part("handlebar", "handlebar", bar, "part", -1, joint=(0.46, 1.04), parent="fork"),
        Part("seat", "seat", seat, "part", -1, joint=(-0.34, 0.76)),
        Part("exhaust", "exhaust", exhaust, "part", 1, joint=(-0.3, 0.36)),
        wheel_part("wheelRear", "wheel_rear", (-0.8, 0.34), 0.34, "moto", chrome, -2, accent=t),
        wheel_part("wheelFront", "wheel_front", (1.0, 0.3), 0.3, "moto", chrome, -2, parent="fork", driven=False, accent=t),
    ]
    rider = {"seat": (-0.32, 0.9), "handle": (0.33, 1.38), "foot": (0.34, 0.42)}
    return parts, rider


def v_forklift(c, t):
    def body(d):
        d.path(upath([("M", -1.08, 0.24), ("L", 0.72, 0.24), ("L", 0.72, 0.86), ("L", -0.6, 0.86), ("L", -0.62, 1.0), ("Q", -1.1, 1.0, -1.1, 0.6), ("Z",)]),
               d.shade(c, "d", 0.62, SHADE, LIGHT))
        for hx, r in ((-0.62, 0.3), (0.45, 0.36)):
            d.path(upath([("M", hx - r, 0.24), ("A", r, hx + r, 0.24, 0, 0), ("Z",)]), "#2B2E36")
        clip = SP([(-1.08, 0.3), (-0.96, 0.3), (-0.96, 0.9), (-1.06, 0.82)])
        stripes(d, clip, -1.1 * U, -0.9 * U, 0.08 * U)
        box(d, -0.5, 0.84, 0.7, 0.9, d.shade(t, "v"), r=0.02)
        d.circle(*S(0.62, 0.7), 0.04 * U, HZ["fuse"], sw=d.ow * 0.7)

    def guard(d):
        d.tubes([SP([(-0.6, 0.92), (-0.52, 2.12)]), SP([(0.64, 0.88), (0.56, 2.12)]), SP([(-0.58, 2.12), (0.62, 2.12)])], 0.05 * U, t)
        for k in range(1, 5):
            x = -0.55 + k * 0.22
            d.line([S(x, 2.1), S(x, 2.16)], t, 0.02 * U)

    def mast(d):
        for x in (0.76, 0.86):
            box(d, x, 0.12, x + 0.08, 2.34, d.shade(darken(HZ["metal"], 0.3), "h", 0.5, SHADE, LIGHT), r=0.015)
        d.line([S(0.84, 0.2), S(0.84, 2.3)], HZ["chain"], 0.02 * U)
        box(d, 0.74, 2.3, 0.96, 2.36, t, r=0.02)

    def forks(d):
        box(d, 0.94, 0.14, 1.02, 0.92, d.shade(t, "h", 0.5, 0.2, 0.15), r=0.02)
        d.path(upath([("M", 0.98, 0.12), ("L", 1.7, 0.12), ("L", 1.72, 0.16), ("L", 1.02, 0.2), ("L", 1.02, 0.8), ("L", 0.98, 0.8), ("Z",)]),
               d.shade(darken(HZ["metal"], 0.4), "v"))

    def seat(d):
        d.path(upath([("M", -0.52, 0.9), ("L", -0.12, 0.9), ("Q", -0.1, 0.98, -0.16, 1.0), ("L", -0.42, 1.0), ("L", -0.44, 1.36),
                      ("Q", -0.5, 1.38, -0.54, 1.34), ("Z",)]), d.shade("#2B2E36", "d", 0.55, 0.3, 0.2))

    def steering(d):
        d.tubes([SP([(0.48, 0.88), (0.32, 1.24)])], 0.035 * U, t)
        d.push(*S(0.31, 1.26), rot=-60)
        d.ellipse(0, 0, 0.03 * U, 0.13 * U, "none", stroke=True, sw=0.03 * U + 2 * d.ow)
        d.ellipse(0, 0, 0.03 * U, 0.13 * U, "none", stroke=t, sw=0.03 * U)
        d.pop()

    parts = [
        Part("body", "body", body, "chassis", -1),
        Part("guard", "guard", guard, "part", -3, joint=(0.0, 0.9)),
        Part("mast", "mast", mast, "part", -2, joint=(0.8, 0.4)),
        Part("forks", "forks", forks, "part", -2, joint=(0.96, 0.5), parent="mast"),
        Part("seat", "seat", seat, "part", -2, joint=(-0.3, 0.9)),
        Part("steering", "steering", steering, "part", 1, joint=(0.48, 0.88)),
        wheel_part("wheelRear", "wheel_rear", (-0.62, 0.24), 0.24, "car", "#2B2E36", -2, driven=False, accent=c),
        wheel_part("wheelFront", "wheel_front", (0.45, 0.3), 0.3, "car", "#2B2E36", -2, accent=c),
    ]
    rider = {"seat": (-0.28, 1.08), "handle": (0.29, 1.28), "foot": (0.28, 0.92)}
    return parts, rider


def v_truck(c, t):
    interior = "#1F2738"

    def chassis(d):
        box(d, -2.36, 0.55, 2.36, 0.78, d.shade("#2B2E36", "v"), r=0.04)
        for x in (-1.55, 1.6):
            box(d, x - 0.16, 0.42, x + 0.16, 0.6, d.shade(HZ["metal"], "v"), r=0.03)

    def cab(d):
        d.path(upath([("M", 0.0, 0.9), ("L", 0.0, 1.98), ("Q", 0.02, 2.06, 0.12, 2.06), ("L", 1.02, 2.06), ("L", 1.44, 1.52), ("L", 1.44, 0.9), ("Z",)]),
               d.shade(c, "d", 0.62, SHADE, LIGHT))
        d.path(upath([("M", 0.12, 1.42), ("L", 0.12, 1.92), ("L", 0.98, 1.92), ("L", 1.3, 1.5), ("L", 1.3, 1.42), ("Z",)]), interior, sw=d.ow * 0.8)
        d.line([S(0.2, 1.86), S(0.55, 1.86)], "#FFFFFF", 0.02 * U, opacity=0.25)

    def door(d):
        d.path(upath([("M", 0.08, 0.86), ("L", 1.02, 0.86), ("L", 1.02, 1.44), ("L", 0.08, 1.44), ("Z",)]), d.shade(c, "v", 0.6, SHADE, LIGHT))
        d.line([S(0.12, 1.41), S(0.98, 1.41)], lighten(c, 0.35), 0.025 * U)
        box(d, 0.2, 1.24, 0.38, 1.29, d.shade(t, "v"), r=0.02, sw=d.ow * 0.7)

    def hood(d):
        d.path(upath([("M", 1.0, 0.78), ("L", 1.0, 1.46), ("L", 2.32, 1.36), ("Q", 2.44, 1.34, 2.44, 1.2), ("L", 2.44, 0.78), ("L", 2.18, 0.78),
                      ("A", 0.58, 1.02, 0.78, 0, 1), ("Z",)]), d.shade(c, "v", 0.6, SHADE, LIGHT))
        box(d, 1.38, 1.5, 1.5, 1.66, d.shade("#2B2E36", "v"), r=0.03)
        d.line([S(1.02, 1.42), S(1.02, 0.9)], darken(c, 0.3), 0.02 * U)
        box(d, 2.36, 0.86, 2.46, 1.22, d.shade(t, "h"), r=0.02)
        for k in range(3):
            d.line([S(2.39 + k * 0.025, 0.9), S(2.39 + k * 0.025, 1.18)], darken(t, 0.4), 0.01 * U)
        d.circle(*S(2.36, 1.24), 0.05 * U, "#FFF3B0", sw=d.ow * 0.7)
        d.line([S(1.5, 1.38), S(2.3, 1.3)], lighten(c, 0.35), 0.025 * U)

    def bed(d):
        d.path(upath([("M", -2.46, 0.8), ("L", -2.46, 1.5), ("L", -0.04, 1.5), ("L", -0.04, 0.8), ("L", -0.96, 0.8), ("A", 0.6, -2.14, 0.8, 0, 1), ("Z",)]),
               d.shade(c, "v", 0.6, SHADE, LIGHT))
        d.line([S(-2.4, 1.44), S(-0.1, 1.44)], lighten(c, 0.35), 0.025 * U)
        for x in (-1.9, -1.1, -0.5):
            d.line([S(x, 1.0), S(x, 1.38)], darken(c, 0.2), 0.02 * U)
        box(d, -2.5, 1.16, -2.44, 1.38, HZ["bombBody"], r=0.02, sw=d.ow * 0.7)

    def bumper(d, front):
        x0 = 2.4 if front else -2.6
        box(d, x0, 0.66, x0 + 0.2, 0.94, d.lin([(0, lighten(t, 0.4)), (0.5, t), (1, darken(t, 0.3))]), r=0.05)

    def seat(d):
        d.path(upath([("M", 0.12, 1.06), ("L", 0.7, 1.06), ("Q", 0.74, 1.14, 0.68, 1.16), ("L", 0.26, 1.16), ("L", 0.26, 1.8), ("Q", 0.2, 1.84, 0.12, 1.8), ("Z",)]),
               d.shade("#6B4A33", "d", 0.55, 0.25, 0.15))

    def steering(d):
        d.tubes([SP([(1.3, 1.3), (1.02, 1.56)])], 0.04 * U, "#2B2E36")
        d.push(*S(1.0, 1.58), rot=-40)
        d.ellipse(0, 0, 0.035 * U, 0.17 * U, "none", stroke=True, sw=0.035 * U + 2 * d.ow)
        d.ellipse(0, 0, 0.035 * U, 0.17 * U, "none", stroke="#2B2E36", sw=0.035 * U)
        d.pop()

    parts = [
        Part("chassis", "chassis", chassis, "chassis", -4),
        Part("cab", "cab", cab, "part", -3, joint=(0.7, 0.9)),
        Part("door", "door", door, "part", 1, joint=(1.0, 1.15), parent="cab"),
        Part("hood", "hood", hood, "part", 1, joint=(1.7, 0.8)),
        Part("bed", "bed", bed, "part", -2, joint=(-1.2, 0.8)),
        Part("bumperFront", "bumper_front", lambda d: bumper(d, True), "part", -1, joint=(2.42, 0.8)),
        Part("bumperRear", "bumper_rear", lambda d: bumper(d, False), "part", -1, joint=(-2.42, 0.8)),
        Part("seat", "seat", seat, "part", -2, joint=(0.4, 1.06), parent="cab"),
        Part("steering", "steering", steering, "part", 0, joint=(1.3, 1.3), parent="cab"),
        wheel_part("wheelRear", "wheel", (-1.55, 0.5), 0.5, "car", t, -3, accent=c),
        wheel_part("wheelFront", "wheel", (1.6, 0.5), 0.5, "car", t, -3, accent=c),
    ]
    rider = {"seat": (0.5, 1.26), "handle": (0.97, 1.6), "foot": (1.24, 0.95)}
    return parts, rider


def v_coaster(c, t):
    def body(d):
        d.path(upath([("M", -0.96, 0.3), ("L", -0.96, 0.96), ("L", -0.45, 0.96), ("Q", -0.3, 0.7, 0.05, 0.72), ("L", 0.55, 0.78),
                      ("Q", 0.98, 0.86, 1.02, 0.56), ("Q", 1.02, 0.3, 0.8, 0.3), ("Z",)]), d.shade(c, "d", 0.6, SHADE, LIGHT))
        d.path(upath([("M", -0.92, 0.48), ("L", 0.92, 0.48), ("Q", 0.96, 0.56, 0.92, 0.6), ("L", -0.92, 0.6), ("Z",)]), d.shade(t, "v", 0.5), sw=d.ow * 0.8)
        for x in (-0.5, 0.1, 0.6):
            d.poly(star_points(*S(x, 0.54), 0.05 * U, 0.02 * U, 5), "#FFFFFF", stroke=False)

    def bogie(d):
        box(d, -0.82, 0.12, 0.82, 0.32, d.shade(darken(HZ["metal"], 0.35), "v"), r=0.04)
        for x in (-0.62, 0.62):
            box(d, x - 0.1, 0.0, x + 0.1, 0.2, d.shade(darken(HZ["metal"], 0.2), "v"), r=0.03)

    def seat(d):
        d.path(upath([("M", -0.9, 0.7), ("L", -0.62, 0.7), ("L", -0.6, 1.28), ("Q", -0.74, 1.36, -0.88, 1.28), ("Z",)]), d.shade(darken(c, 0.3), "h", 0.5, 0.25, 0.15))

    def lapbar(d):
        p = upath([("M", 0.08, 0.76), ("Q", 0.14, 1.06, 0.3, 1.06), ("L", 0.3, 0.98)])
        d.curve(p, INK, 0.05 * U + 2 * d.ow)
        d.curve(p, t, 0.05 * U)
        d.circle(*S(0.08, 0.76), 0.04 * U, d.shade(HZ["metal"], "d"), sw=d.ow * 0.7)

    parts = [
        Part("body", "body", body, "chassis", 1),
        Part("bogie", "bogie", bogie, "part", -2, joint=(0.0, 0.3)),
        Part("seat", "seat", seat, "part", -1, joint=(-0.76, 0.72)),
        Part("lapbar", "lapbar", lapbar, "part", 2, joint=(0.08, 0.76)),
        wheel_part("wheelRear", "wheel", (-0.62, 0.14), 0.14, "coaster", HZ["metal"], -3, parent="bogie", accent=t),
        wheel_part("wheelFront", "wheel", (0.62, 0.14), 0.14, "coaster", HZ["metal"], -3, parent="bogie", accent=t),
    ]
    rider = {"seat": (-0.42, 0.76), "handle": (0.27, 1.05), "foot": (0.4, 0.46)}
    return parts, rider


def rocket_flame(d):
    acc = HZ["fuse"]
    d.poly(SP([(0, 0.1), (-0.55, 0.0), (0, -0.1)]), d.lin([(0, "#FFF6C8"), (0.5, acc, 0.9), (1, HZ["bombBody"], 0.0)], 0, 0, 100, 0), stroke=False)
    d.poly(SP([(0, 0.06), (-0.3, 0.0), (0, -0.06)]), "#FFFFFF", stroke=False, opacity=0.85)


VEHICLES = {
    "Cart": v_cart, "Skateboard": v_skateboard, "Bicycle": v_bicycle, "Sled": v_sled, "Scooter": v_scooter, "Wheelchair": v_wheelchair,
    "Bathtub": v_bathtub, "Kart": v_kart, "Mower": v_mower, "Tractor": v_tractor, "Quad": v_quad, "Rocket Chair": v_rocketchair,
    "Vespa": v_vespa, "Moto": v_moto, "Moto 2": v_moto2, "Forklift": v_forklift, "Truck": v_truck, "Coaster": v_coaster,
}


def sneaker(d):
    # the "no vehicle" shop picture: the rider's own shoe
    c = VCOL["None"]["body"]
    d.path(upath([("M", -0.45, 0.05), ("L", 0.42, 0.05), ("Q", 0.55, 0.08, 0.5, 0.2), ("Q", 0.3, 0.28, 0.05, 0.34), ("L", -0.1, 0.55),
                  ("L", -0.42, 0.55), ("Q", -0.5, 0.3, -0.45, 0.05), ("Z",)]), d.shade(c, "d", 0.58, SHADE, LIGHT))
    box(d, -0.48, -0.02, 0.52, 0.07, d.shade("#F6F2E9", "v", 0.5, 0.12), r=0.035)
    for k in range(3):
        x = -0.05 + k * 0.1
        d.line([S(x, 0.28 - k * 0.02), S(x + 0.08, 0.33 - k * 0.02)], "#F6F2E9", 0.02 * U)
    d.path(upath([("M", -0.4, 0.2), ("Q", -0.15, 0.3, 0.1, 0.14)]), "none", stroke=COL["action"], sw=0.04 * U, cap="round")


def write_vehicles():
    entries = []
    for e in load_data("VehicleShop"):
        name = e["NameVehicle"]
        if name == "None":
            fit_picture("vehicles/shop/None", sneaker)
            entries.append({"ID": e["ID"], "NameVehicle": name, "parts": [], "note": "no vehicle: the character runs on foot"})
            continue
        if name not in VEHICLES:
            raise SystemExit(f"make_world_art: no art for vehicle {name!r}")
        out = VEHICLES[name](VCOL[name]["body"], VCOL[name]["trim"])
        parts, rider = out[0], out[1]
        effects = out[2] if len(out) > 2 else {}
        folder = "vehicles/" + name.replace(" ", "")
        chassis = [p for p in parts if p.role == "chassis"]
        if len(chassis) != 1:
            raise SystemExit(f"make_world_art: {name} needs exactly one chassis part")
        # measure every part in vehicle coordinates
        boxes = {}
        for p in parts:
            probe = Drawing(INK, OW)
            p.draw(probe)
            x0, y0, x1, y1 = probe.bbox()
            if p.role == "wheel":
                cx, cy = S(*p.hub)
            else:
                cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
            boxes[p.name] = (cx, cy, x0, y0, x1, y1)
        ccx, ccy = boxes[chassis[0].name][:2]

        def rel(px, py):
            return [round((px - ccx) / U, 3) + 0.0, round(-(py - ccy) / U, 3) + 0.0]

        done = {}
        jparts = []
        for p in sorted(parts, key=lambda q: (q.order, q.name)):
            cx, cy, x0, y0, x1, y1 = boxes[p.name]
            spath = f"{folder}/{p.sprite_name}"
            if p.sprite_name not in done:
                def draw(d, p=p, cx=cx, cy=cy):
                    d.push(-cx, -cy)
                    p.draw(d)
                    d.pop()
                _, w, h = sprite(spath, draw, pad=2, manifest=None)
                done[p.sprite_name] = (w, h)
            w, h = done[p.sprite_name]
            jp = {"name": p.name, "sprite": rel_sprite(spath), "role": p.role, "size": [round(w / U, 3), round(h / U, 3)],
                  "pivot": [0.5, 0.5], "position": rel(cx, cy), "order": p.order,
                  "box": [round((x1 - x0 - OW) / U, 3), round((y1 - y0 - OW) / U, 3)]}
            if p.role == "wheel":
                jp["radius"] = p.radius
                jp["driven"] = bool(p.driven)
                del jp["box"]
            if p.joint is not None and p.role != "chassis":
                jp["joint"] = rel(*S(*p.joint))
            if p.parent:
                jp["parent"] = p.parent
            jparts.append(jp)
        wheels = [p for p in parts if p.role == "wheel"]
        entry = {"ID": e["ID"], "NameVehicle": name, "folder": rel_sprite(folder), "shop": rel_sprite(f"vehicles/shop/{name}"),
                 "chassis": chassis[0].name, "chassisHeight": round(-ccy / U, 3),
                 "length": round((max(b[4] for b in boxes.values()) - min(b[2] for b in boxes.values()) - OW) / U, 3),
                 "height": round((max(b[5] for b in boxes.values()) - min(b[3] for b in boxes.values()) - OW) / U, 3),
                 "wheelRadius": max((p.radius for p in wheels), default=0),
                 "rider": {k: rel(*S(*v)) for k, v in rider.items()},
                 "parts": jparts}
        if effects:
            entry["effects"] = {k: {"sprite": rel_sprite("vehicles/fx/" + k), "position": rel(*S(*pos)), "note": note}
                                for k, (pos, note) in effects.items()}
        entries.append(entry)

        def shop(d, parts=parts):
            for p in sorted(parts, key=lambda q: (q.order, q.name)):
                p.draw(d)

        fit_picture(f"vehicles/shop/{name}", shop)
    sprite("vehicles/fx/flame", rocket_flame, pad=2, manifest=None)
    doc = {
        "about": ("Vehicle part sprites, written by tools/make_world_art.py. Units are world units (pixelsPerUnit pixels each). "
                  "Every sprite's pivot is its canvas centre. Positions, joints and rider points are relative to the chassis "
                  "sprite's centre, x forward (the vehicle faces +x), y up. chassisHeight: height of the chassis centre above "
                  "the ground when the wheels rest on it. order: draw order against the rider (0); negative is behind the "
                  "rider, positive in front. joint: where the part hangs on its parent (the chassis unless parent is given); "
                  "for wheels it is the axle. box: the part's visible extent, a starting point for its collider. "
                  "rider: seat = where the pelvis (the rig's spine1) sits when seated, handle = where the hands grip, foot = where the feet rest; "
                  "extra points (footRear, push) serve other poses."),
        "pixelsPerUnit": PPU,
        "vehicles": entries,
    }
    write_text(ASSETS / "settings" / "vehicle_art.json", compact_json(doc), WRITTEN)


def rel_sprite(path):
    return "sprites/" + path


def compact_json(doc):
    """Indented JSON with short number lists kept on one line."""
    text = json.dumps(doc, indent=1, ensure_ascii=False)
    text = re.sub(r"\[\s+(-?[\d.e+-]+(?:,\s+-?[\d.e+-]+)*)\s+\]", lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    return text + "\n"


# ---------------------------------------------------------------- particles


def puff(d, R, color, alpha=0.9, seed=1, glow=None):
    rng = random.Random(seed)
    if glow:
        d.circle(0, 0, R * 1.25, d.rad([(0, glow, 0.5), (1, glow, 0)]), stroke=False)
    lobes = [(0, 0, 0.7)] + [(0.45 * math.cos(a), 0.45 * math.sin(a), 0.42 + rng.random() * 0.12) for a in (0.3, 1.6, 2.8, 4.1, 5.3)]
    for x, y, r in lobes:
        d.circle(x * R, y * R, r * R, d.rad([(0, lighten(color, 0.2), alpha), (0.65, color, alpha * 0.8), (1, color, 0)], 40, 38, 60), stroke=False)


def blood_drop(d, R=0.06 * U):
    c, dk = FX["blood"], FX["bloodDark"]
    p = P().M(0, -R * 2.0).Q(R * 0.25, -R * 1.0, R, -R * 0.1).A(R, -R, -R * 0.1, 1, 1).Q(-R * 0.25, -R * 1.0, 0, -R * 2.0).Z()
    d.path(p, d.lin([(0, c), (0.6, c), (0.66, dk), (1, dk)], 0, 0, 100, 100), sw=d.ow * 0.6)
    d.ellipse(-R * 0.35, -R * 0.35, R * 0.18, R * 0.28, "#FFFFFF", stroke=False, opacity=0.6)


def blood_splat(d, R=0.2 * U, seed=3):
    rng = random.Random(seed)
    c = FX["blood"]
    pts = []
    n = 14
    for i in range(n):
        a = 2 * math.pi * i / n
        r = R * (0.65 + rng.random() * 0.45) if i % 2 == 0 else R * (0.5 + rng.random() * 0.15)
        pts.append((r * math.cos(a), r * math.sin(a) * 0.6))
    d.rpoly(pts, R * 0.15, d.shade(c, "d", 0.6, 0.3), sw=d.ow * 0.6)
    for k in range(4):
        a = rng.random() * 6.28
        d.circle(R * 1.2 * math.cos(a), R * 0.7 * math.sin(a), R * 0.1, c, sw=d.ow * 0.5)


def spark(d, L=0.32 * U):
    c = FX["crashSpark"]
    d.ellipse(0, 0, L * 0.6, L * 0.16, d.rad([(0, c, 0.8), (1, c, 0)]), stroke=False)
    d.poly([(-L / 2, 0), (0, -L * 0.06), (L / 2, 0), (0, L * 0.06)], c, stroke=False)
    d.poly([(-L * 0.35, 0), (0, -L * 0.03), (L * 0.35, 0), (0, L * 0.03)], "#FFFFFF", stroke=False)


def spark_star(d, R=0.12 * U, color=None):
    c = color or FX["crashSpark"]
    d.circle(0, 0, R * 1.1, d.rad([(0, c, 0.7), (1, c, 0)]), stroke=False)
    d.poly(star_points(0, 0, R, R * 0.22, 4, -90), c, stroke=False)
    d.poly(star_points(0, 0, R * 0.6, R * 0.14, 4, -90), "#FFFFFF", stroke=False)


def debris(d, kind):
    if kind == 0:
        pts = [(0.09 * U * math.cos(math.radians(a)), 0.09 * U * math.sin(math.radians(a))) for a in range(0, 360, 60)]
        p = P().poly(pts).circle(0, 0, 0.035 * U, ccw=True)
        d.path(p, d.shade(HZ["metal"], "d", 0.5, SHADE, LIGHT), evenodd=True)
    elif kind == 1:
        d.poly([(-0.12 * U, -0.06 * U), (0.1 * U, -0.09 * U), (0.14 * U, 0.04 * U), (0.02 * U, 0.08 * U), (-0.1 * U, 0.05 * U)],
               d.shade(lighten(HZ["metal"], 0.1), "d", 0.55, SHADE, LIGHT))
        bolt(d, -0.05 * U, 0.0, 0.02 * U)
    elif kind == 2:
        spring_coil(d, 0, -0.12 * U, 0.12 * U, 0.1 * U, 3)
    elif kind == 3:
        d.poly([(-0.1 * U, 0.06 * U), (-0.04 * U, -0.1 * U), (0.12 * U, -0.02 * U), (0.04 * U, 0.08 * U)], d.shade(HZ["bombBody"], "d", 0.55, SHADE, LIGHT))
    elif kind == 4:
        d.rect(-0.12 * U, -0.04 * U, 0.24 * U, 0.08 * U, d.shade(HZ["wood"], "v", 0.5, SHADE, LIGHT), rx=0.015 * U)
        d.line([(-0.08 * U, 0), (0.06 * U, -0.005 * U)], darken(HZ["wood"], 0.35), 0.012 * U)
    elif kind == 5:
        d.poly([(-0.08 * U, 0.07 * U), (0.0, -0.1 * U), (0.09 * U, 0.05 * U)], "#BFE6F7", sw=d.ow * 0.7)


def bone_chip(d):
    c = FX["bone"]
    d.rect(-0.1 * U, -0.025 * U, 0.2 * U, 0.05 * U, d.shade(c, "v", 0.5, 0.15), rx=0.025 * U)
    for x in (-0.1 * U, 0.1 * U):
        d.circle(x, -0.025 * U, 0.03 * U, c, sw=d.ow * 0.7)
        d.circle(x, 0.025 * U, 0.03 * U, c, sw=d.ow * 0.7)
    d.rect(-0.1 * U, -0.02 * U, 0.2 * U, 0.04 * U, c, stroke=False)


def explosion(d, R=0.8 * U):
    d.circle(0, 0, R * 1.15, d.rad([(0, "#FFF3B0", 0.9), (0.5, HZ["fuse"], 0.6), (1, HZ["bombBody"], 0)]), stroke=False)
    d.poly(star_points(0, 0, R, R * 0.62, 12, -90), d.rad([(0, HZ["fuse"]), (1, HZ["bombBody"])]), sw=d.ow)
    d.poly(star_points(0, 0, R * 0.72, R * 0.46, 10, -70), d.rad([(0, HZ["spark"]), (1, HZ["fuse"])]), stroke=False)
    d.circle(0, 0, R * 0.36, "#FFFFFF", stroke=False, opacity=0.9)


def shockwave(d, R=0.8 * U):
    d.circle(0, 0, R, "none", stroke="#FFFFFF", sw=0.08 * U, opacity=0.8)
    d.circle(0, 0, R - 0.06 * U, "none", stroke=HZ["spark"], sw=0.03 * U, opacity=0.6)


def write_fx():
    fx = "level/fx/"
    sprite(fx + "dust_puff", puff, R=0.25 * U, color=FX["dust"], note="impact dust ('dust' effect)")
    sprite(fx + "wheel_dust", puff, R=0.16 * U, color=FX["wheelDust"], alpha=0.8, seed=5, note="'wheeldust' effect")
    sprite(fx + "smoke_puff", puff, R=0.25 * U, color="#8F9AAB", alpha=0.85, seed=7)
    sprite(fx + "steam_puff", puff, R=0.28 * U, color=opaque_hex(HZ["steam"]), alpha=0.8, seed=9, glow=HZ["steamGlow"])
    sprite(fx + "blood_drop", blood_drop, note="'Blood' effect; the drop's tip points up")
    sprite(fx + "blood_splat", blood_splat)
    sprite(fx + "spark", spark, note="streak along x for the 'Crash' effect")
    sprite(fx + "spark_star", spark_star)
    for k, nm in enumerate(("nut", "plate", "spring", "shard_red", "splinter", "shard_ice")):
        sprite(fx + f"debris_{nm}", debris, kind=k, note="crash debris")
    sprite(fx + "bone_chip", bone_chip)
    sprite(fx + "explosion", explosion, note="bomb blast flash, radius 0.8; scale it with the blast")
    sprite(fx + "shockwave", shockwave)


def opaque_hex(c):
    return c[:7]


# ---------------------------------------------------------------- map preview pictures (16:9)

PREVIEW_W, PREVIEW_H = 640, 360
GROUND_Y = 282
K = 0.5  # preview pixels per sprite pixel: 64 px per world unit


def preview(d, w, h, name):
    th = MAPS[name]
    d.rect(0, 0, w, h, d.lin([(0, th["skyTop"]), (1, th["skyBottom"])]), stroke=False)
    d.push(w / 2, h * 0.55, 0.5)
    sky_extras(d, name)
    d.pop()
    d.place(backdrop_strip, w / 2, GROUND_Y - 112, 0.42, name=name, far=True)
    d.place(backdrop_strip, w / 2, GROUND_Y - 96, 0.5, name=name, far=False)
    surf = (GROUND_H / 2 - SURFACE_TOP) * U * K
    for i in range(4):
        d.place(ground_tile, -w * 0.1 + i * GROUND_W * U * K, GROUND_Y + surf, K, name=name)
    SCENES[name](d, th)
    d.rect(0, h * 0.72, w, h * 0.28, d.lin([(0, "#000000", 0), (1, "#000000", 0.28)]), stroke=False)


def sky_extras(d, name):
    th = MAPS[name]
    rng = random.Random(len(name) + 1)
    if name in ("Playground", "Quarry", "Desert", "Harbour"):
        d.circle(360, -250, 180, d.rad([(0, "#FFF6C8", 0.7), (1, "#FFF6C8", 0)]), stroke=False)
        d.circle(360, -250, 64, "#FFF3B0", stroke=False)
    if name in ("Rooftops", "Moonbase", "Volcano"):
        for _ in range(40):
            x, y = (rng.random() - 0.5) * 1280, -rng.random() * 560
            c = "#FFFFFF" if name != "Volcano" else th["accent"]
            d.circle(x, y, 2 + rng.random() * 3, c, stroke=False, opacity=0.5 + rng.random() * 0.5)


def at(d, fn, x, lift, s=1.0, rot=0.0, **kw):
    """Place a world sprite drawing with its centre `lift` units above the preview's ground line at x px."""
    d.place(fn, x, GROUND_Y - lift * U * K, K * s, rot, **kw)


def ramp_at(d, name, x, s=1.0, curve=False):
    at(d, ramp_tile, x, 0.8 * s, s, name=name, curve=curve)


def sc_playground(d, th):
    ramp_at(d, "Playground", 120, 0.9, curve=True)
    at(d, bouncy, 300, 0.3)
    at(d, trampoline, 470, 0.42)
    at(d, crate, 585, 0.4)
    at(d, crate, 585, 1.2, rot=8)
    at(d, tyre, 395, 0.35)


def sc_quarry(d, th):
    ramp_at(d, "Quarry", 110)
    d.place(conveyor_belt, 330, GROUND_Y - 1.4 * U * K, K, W=3.4 * U)
    at(d, boulder, 300, 2.3)
    at(d, boulder, 400, 2.2, 0.8)
    at(d, dynamite, 520, 0.45)
    at(d, boulder, 600, 0.45)


def sc_harbour(d, th):
    ramp_at(d, "Harbour", 100)
    d.place(water, 330, GROUND_Y + 0.35 * U * K, K, W=2.6 * U, H=1.0 * U)
    at(d, barrel, 250, 0.43)
    at(d, crate, 460, 0.4)
    at(d, crate, 520, 0.4)
    at(d, crate, 490, 1.2)
    at(d, drum, 600, 0.42)


def sc_sawmill(d, th):
    ramp_at(d, "Sawmill", 100)
    for x in (290, 470):
        at(d, saw_arm, x, 0.7)
        at(d, saw_blade, x, 1.25, 0.8)
    at(d, log, 380, 0.18)
    at(d, log, 600, 0.18)
    at(d, log, 600, 0.52, 1.0, 6)


def sc_factory(d, th):
    at(d, conveyor_belt, 150, 0.25, W=4.0 * U)
    for x in (340, 440):
        at(d, piston_rod, x, 2.3)
        at(d, piston_head, x, 1.5)
        at(d, piston_housing, x, 3.4)
    at(d, steam_jet, 560, 1.75, 0.9)
    at(d, steam_vent, 560, 0.21)


def sc_castle(d, th):
    ramp_at(d, "Castle", 95)
    d.place(prop_wall, 330, GROUND_Y - 0.12 * U * K, K)
    at(d, chain_anchor, 470, 4.0)
    for i in range(6):
        f = chain_link if i % 2 == 0 else chain_link_side
        at(d, f, 470 - i * 8, 3.8 - i * 0.26, rot=90 - 20)
    at(d, wrecking_ball, 440, 2.05, rot=20)
    at(d, bow_turret_base, 590, 0.36)
    at(d, bow_turret, 590, 0.95, rot=-60)
    at(d, arrow, 520, 1.3, rot=-15)


def sc_glacier(d, th):
    ramp_at(d, "Glacier", 120, 1.0)
    for r in range(3):
        for k in range(4 - r):
            at(d, ice_block, 330 + k * 32 + r * 16, 0.13 + r * 0.25)
    at(d, snowball, 500, 0.3)
    at(d, spike_ball, 595, 0.45)


def sc_desert(d, th):
    ramp_at(d, "Desert", 110)
    at(d, speed_pad, 300, 0.05)
    at(d, speed_marker, 320, 0.3)
    at(d, bomb, 440, 0.34)
    at(d, bomb, 480, 0.34)
    at(d, bomb, 460, 0.98)
    d.place(m_cactus, 590, GROUND_Y, K, c=mix(th["backdropNear"], "#3FA796", 0.4))


def sc_junkyard(d, th):
    ramp_at(d, "Junkyard", 110)
    at(d, tyre_stack, 290, 0.45)
    at(d, drum_red := drum, 370, 0.42)
    at(d, chain_anchor, 500, 4.0)
    for i in range(5):
        f = chain_link if i % 2 == 0 else chain_link_side
        at(d, f, 500, 3.8 - i * 0.26, rot=90)
    at(d, wrecking_ball, 500, 2.3)
    at(d, tyre, 600, 0.35)
    del drum_red


def sc_volcano(d, th):
    ramp_at(d, "Volcano", 100)
    d.place(lava, 330, GROUND_Y + 0.2 * U * K, K, W=2.6 * U)
    for x in (470, 580):
        at(d, steam_jet, x, 1.75, 0.9)
        at(d, steam_vent, x, 0.21)
    at(d, meteor, 320, 2.6)
    at(d, boulder, 530, 0.45, 0.7)


def sc_rooftops(d, th):
    ramp_at(d, "Rooftops", 110)
    d.rect(300, GROUND_Y - 2, 70, 90, d.lin([(0, "#1A1F2C"), (1, "#0B0E1A")]), stroke=False)
    at(d, dynamite, 430, 0.45)
    at(d, bomb, 500, 0.34)
    at(d, speed_pad, 580, 0.05)
    d.place(m_antenna, 620, GROUND_Y, K, c=th["backdropNear"])


def sc_moonbase(d, th):
    at(d, bouncy, 140, 0.3)
    at(d, bouncy, 330, 0.3)
    at(d, meteor, 260, 2.4)
    at(d, meteor, 430, 3.0, 0.7)
    at(d, speed_pad, 520, 0.05)
    d.place(m_dome, 600, GROUND_Y, K * 0.8, c=th["backdropNear"])


SCENES = {
    "Playground": sc_playground, "Quarry": sc_quarry, "Harbour": sc_harbour, "Sawmill": sc_sawmill, "Factory": sc_factory,
    "Castle": sc_castle, "Glacier": sc_glacier, "Desert": sc_desert, "Junkyard": sc_junkyard, "Volcano": sc_volcano,
    "Rooftops": sc_rooftops, "Moonbase": sc_moonbase,
}


def write_maps():
    for m in load_data("Map"):
        name = m["LevelName"]
        if name not in SCENES:
            raise SystemExit(f"make_world_art: no preview scene for map {name!r}")
        picture(f"maps/{name}", preview, PREVIEW_W, PREVIEW_H, 3, name=name)


def write_manifest():
    doc = {
        "about": ("World sprites written by tools/make_world_art.py: canvas in pixels and in world units (pixelsPerUnit), "
                  "pivot as a fraction of the canvas (the centre), and named anchor points in units from the pivot, y up."),
        "pixelsPerUnit": PPU,
        "sprites": {k: WORLD_MANIFEST[k] for k in sorted(WORLD_MANIFEST)},
    }
    write_text(ASSETS / "settings" / "world_art.json", compact_json(doc), WRITTEN)


def main():
    write_hazards()
    write_props()
    write_prop_shop()
    write_level()
    write_vehicles()
    write_fx()
    write_maps()
    write_manifest()
    gone = remove_stale([SPRITES / f for f in OWNED], WRITTEN)
    for g in gone:
        print(f"removed stale {g.relative_to(ASSETS)}")
    print(f"wrote {len(WRITTEN)} files")


if __name__ == "__main__":
    main()
