#!/usr/bin/env python3
"""Writes the interface art of Wreckdoll as SVG under assets/sprites/ui, and
assets/settings/ui_art.json (native size and nine-slice border of every picture).

Run: python3 tools/make_ui_art.py. Same input, same bytes. Colours and sizes come from
assets/settings/theme.json. Pictures are drawn at their size on the 1920 x 1080 virtual
screen; the engine rasterises them again at the screen's density. No text: every caption
is drawn by the engine in DejaVu Sans Bold.
"""
import json
import math
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from svgart import (  # noqa: E402
    ASSETS,
    Drawing,
    P,
    darken,
    lighten,
    load_theme,
    mix,
    remove_stale,
    rounded_poly,
    star_points,
    write_text,
)

THEME = load_theme()
C = THEME["colors"]
UI = THEME["ui"]
INK = THEME["outline"]["color"]
OW = THEME["outline"]["ui"]
SHADE = THEME["shading"]["shadeDarken"]
LIGHT = THEME["shading"]["highlightLighten"]
GAUGE = THEME["gauge"]
HZ = THEME["hazard"]
FX = THEME["effects"]

OUT = ASSETS / "sprites" / "ui"
WRITTEN = set()
MANIFEST = {}

# The four interface colour roles, plus the second action colour (blue) for secondary actions.
# The blue is the palette's bouncy-pad blue so it exists once in the theme.
ROLES = {
    "action": (C["action"], C["actionDark"], C["actionLight"]),
    "action_blue": (HZ["springPad"], darken(HZ["springPad"], 0.3), lighten(HZ["springPad"], 0.55)),
    "danger": (C["danger"], C["dangerDark"], C["dangerLight"]),
    "money": (C["money"], C["moneyDark"], C["moneyLight"]),
    "neutral": (C["neutral"], C["neutralDark"], lighten(C["neutral"], 0.45)),
}
WHITE = "#FFFFFF"
LIP = UI["shadowOffset"]


def save(name, w, h, draw, slice_border=0, note=None, **kw):
    d = Drawing(INK, OW)
    draw(d, w, h, **kw)
    write_text(OUT / f"{name}.svg", d.svg(w, h), WRITTEN)
    entry = {"px": [w, h]}
    if slice_border:
        entry["sliceBorder"] = slice_border
    if note:
        entry["note"] = note
    MANIFEST["sprites/ui/" + name] = entry


# ---------------------------------------------------------------- buttons


def button(d, w, h, role, pressed=False, r=UI["buttonCornerRadius"]):
    """A chunky button: face, darker lip below it, a light band at the top. The middle of the
    picture is flat in both directions so it nine-slices cleanly."""
    base, dark, light = ROLES[role]
    if pressed:
        base, light = darken(base, UI["pressDarken"]), darken(light, UI["pressDarken"])
    o = OW / 2
    lip = 3 if pressed else LIP
    top = o + (LIP - lip)
    face_h = h - o - lip - top
    d.rect(o, top, w - 2 * o, face_h + lip, dark, rx=r, stroke=False)
    d.rect(o, top, w - 2 * o, face_h, base, rx=r, stroke=False)
    d.rect(o + 12, top + 8, w - 2 * o - 24, 12, light, rx=6, stroke=False, opacity=0.75)
    d.rect(o, top, w - 2 * o, face_h + lip, "none", rx=r)


def round_button(d, w, h, role, pressed=False):
    base, dark, light = ROLES[role]
    if pressed:
        base, light = darken(base, UI["pressDarken"]), darken(light, UI["pressDarken"])
    lip = 3 if pressed else LIP
    cx = w / 2
    r = (w - OW) / 2
    cy = OW / 2 + r + (LIP - lip)
    d.circle(cx, cy + lip, r, dark, stroke=False)
    d.path(P().M(cx - r, cy).L(cx - r, cy + lip).A(r, cx + r, cy + lip, 0, 0).L(cx + r, cy).Z(), dark, stroke=False)
    d.circle(cx, cy, r, base, stroke=False)
    d.path(P().M(cx - r * 0.72, cy - r * 0.45).A(r * 0.85, cx + r * 0.72, cy - r * 0.45, 0, 1), "none", stroke=light, sw=10, opacity=0.8)
    d.path(P().M(cx - r, cy).L(cx - r, cy + lip).A(r, cx + r, cy + lip, 0, 0).L(cx + r, cy).A(r, cx - r, cy, 0, 0).Z(), "none")


def launch_button(d, w, h, pressed=False):
    """The big round launch button: red, with a ring and a burst of chevrons pointing up-right."""
    base, dark, light = ROLES["danger"]
    if pressed:
        base, light = darken(base, UI["pressDarken"]), darken(light, UI["pressDarken"])
    lip = 4 if pressed else LIP + 4
    cx = w / 2
    r = (w - OW) / 2 - 2
    cy = OW / 2 + 2 + r + (LIP + 4 - lip)
    d.circle(cx, cy + lip, r, dark)
    d.circle(cx, cy, r, d.rad([(0, lighten(base, 0.12)), (0.7, base), (1, darken(base, 0.1))], 45, 40, 60))
    d.circle(cx, cy, r * 0.8, "none", stroke=light, sw=6, opacity=0.6)
    d.path(P().M(cx - r * 0.7, cy - r * 0.5).A(r * 0.86, cx + r * 0.3, cy - r * 0.82, 0, 1), "none", stroke=WHITE, sw=9, opacity=0.5)
    # glyph: two bold chevrons
    s = r * 0.42
    for k, off in enumerate((-0.32, 0.2)):
        y = cy + off * s * 2 + s * 0.2
        pts = [(cx - s, y + s * 0.55), (cx, y - s * 0.45), (cx + s, y + s * 0.55), (cx + s * 0.62, y + s * 0.9), (cx, y + s * 0.28), (cx - s * 0.62, y + s * 0.9)]
        d.path(rounded_poly(pts, 6), WHITE if k == 0 else lighten(base, 0.6))


# ---------------------------------------------------------------- gauges


def bar_shape(d, x, y, w, h, fill, stroke=True, sw=None):
    d.rect(x, y, w, h, fill, rx=h / 2, stroke=stroke, sw=sw)


def gauge_back(d, w, h):
    o = OW / 2
    bar_shape(d, o, o, w - OW, h - OW, GAUGE["back"])
    d.rect(o + 8, h - o - 14, w - OW - 16, 6, WHITE, rx=3, stroke=False, opacity=0.12)


def gauge_fill(d, w, h, gradient):
    i = OW + 4
    if gradient:
        fill = d.lin_user([(0, GAUGE["min"]), (0.5, mix(GAUGE["min"], C["money"], 0.8)), (1, GAUGE["max"])], i, 0, w - i, 0)
    else:
        fill = WHITE
    bar_shape(d, i, i, w - 2 * i, h - 2 * i, fill, stroke=False)
    d.rect(i + (h - 2 * i) / 2, i + 4, w - 2 * i - (h - 2 * i), (h - 2 * i) * 0.3, WHITE, rx=(h - 2 * i) * 0.15, stroke=False, opacity=0.45)
    d.rect(i, i + (h - 2 * i) * 0.62, w - 2 * i, (h - 2 * i) * 0.38, "#000000", rx=(h - 2 * i) * 0.19, stroke=False, opacity=0.12)


def gauge_frame(d, w, h):
    o = OW / 2
    bar_shape(d, o, o, w - OW, h - OW, "none")
    bar_shape(d, o + OW, o + OW, w - 3 * OW, h - 3 * OW, "none", stroke=WHITE, sw=2)
    for k in range(1, 4):
        x = w * k / 4
        d.line([(x, OW + 6), (x, OW + 14)], WHITE, 3, opacity=0.5)
        d.line([(x, h - OW - 14), (x, h - OW - 6)], WHITE, 3, opacity=0.5)


def ring_path(cx, cy, r0, r1):
    return P().circle(cx, cy, r1).circle(cx, cy, r0, ccw=True)


def gauge_ring_back(d, w, h, r0, r1):
    d.path(ring_path(w / 2, h / 2, r0, r1), GAUGE["back"], evenodd=True)


def gauge_ring_fill(d, w, h, r0, r1, gradient):
    cx, cy = w / 2, h / 2
    a0, a1 = r0 + OW / 2 + 3, r1 - OW / 2 - 3
    if not gradient:
        d.path(ring_path(cx, cy, a0, a1), WHITE, stroke=False, evenodd=True)
    else:
        # the radial fill starts at the top and runs clockwise: colour by angle from the top
        n = 48
        for i in range(n):
            t0, t1 = i / n, (i + 1.05) / n
            t = (i + 0.5) / n
            col = mix(GAUGE["min"], C["money"], t / 0.5 * 0.8) if t < 0.5 else mix(mix(GAUGE["min"], C["money"], 0.8), GAUGE["max"], (t - 0.5) / 0.5)
            ang0, ang1 = -90 + 360 * t0, -90 + 360 * min(t1, 1.0)
            pts = []
            for k in range(5):
                a = math.radians(ang0 + (ang1 - ang0) * k / 4)
                pts.append((cx + a1 * math.cos(a), cy + a1 * math.sin(a)))
            for k in range(5):
                a = math.radians(ang1 - (ang1 - ang0) * k / 4)
                pts.append((cx + a0 * math.cos(a), cy + a0 * math.sin(a)))
            d.poly(pts, col, stroke=False)
    d.path(P().circle(cx, cy, (a0 + a1) / 2 + (a1 - a0) * 0.18), "none", stroke=WHITE, sw=(a1 - a0) * 0.16, opacity=0.35)


def gauge_ring_frame(d, w, h, r0, r1):
    cx, cy = w / 2, h / 2
    d.path(ring_path(cx, cy, r0, r1), "none", evenodd=True)
    for k in range(12):
        a = math.radians(-90 + k * 30)
        d.line([(cx + (r1 + 2) * math.cos(a), cy + (r1 + 2) * math.sin(a)), (cx + (r1 + 9) * math.cos(a), cy + (r1 + 9) * math.sin(a))], INK, 4)


# ---------------------------------------------------------------- panels


def panel(d, w, h, face, lip_col, r=UI["panelCornerRadius"], lip=LIP, inner=None, opacity=None):
    o = OW / 2
    d.rect(o, o, w - OW, h - OW, lip_col, rx=r, stroke=False, opacity=opacity)
    d.rect(o, o, w - OW, h - OW - lip, face, rx=r, stroke=False, opacity=opacity)
    if inner:
        d.rect(o + 10, o + 10, w - OW - 20, h - OW - lip - 20, "none", rx=r - 10, stroke=inner, sw=3, opacity=0.8)
    d.rect(o, o, w - OW, h - OW, "none", rx=r)


def panel_end(d, w, h):
    # the end-of-run panel: cream face framed by a gold band
    o = OW / 2
    r = UI["panelCornerRadius"] + 8
    d.rect(o, o, w - OW, h - OW, C["moneyDark"], rx=r, stroke=False)
    d.rect(o, o, w - OW, h - OW - LIP, C["money"], rx=r, stroke=False)
    d.rect(o + r * 0.7, o + 5, w - OW - r * 1.4, 9, C["moneyLight"], rx=4.5, stroke=False, opacity=0.8)
    d.rect(o + 20, o + 20, w - OW - 40, h - OW - LIP - 40, C["panel"], rx=r - 18)
    d.rect(o + 20, h - o - LIP - 20 - 10, w - OW - 40, 10, C["panelDark"], rx=5, stroke=False)
    d.rect(o, o, w - OW, h - OW, "none", rx=r)


def ribbon(d, w, h, role="action"):
    base, dark, light = ROLES[role]
    o = OW / 2
    notch = 26
    tail = [(o, h * 0.3), (notch + 14, h * 0.3), (notch + 14, h - o), (o, h - o), (notch * 0.6, h * 0.65)]
    d.poly(tail, dark)
    d.poly([(w - x, y) for x, y in tail], dark)
    d.rect(notch, o, w - 2 * notch, h * 0.78, base, rx=14)
    d.rect(notch + 10, o + 7, w - 2 * notch - 20, 8, light, rx=4, stroke=False, opacity=0.8)


def row(d, w, h, face, edge):
    o = OW / 2
    d.rect(o, o, w - OW, h - OW, edge, rx=20, stroke=False)
    d.rect(o, o, w - OW, h - OW - 5, face, rx=20, stroke=False)
    d.rect(o, o, w - OW, h - OW, "none", rx=20, stroke=darken(edge, 0.25), sw=3)


def card(d, w, h, selected=False, locked=False):
    o = OW / 2
    r = 32
    if selected:
        d.rect(0, 0, w, h, C["action"], rx=r + 4, stroke=False)
    face, edge = (C["panel"], C["panelDark"])
    inset = 8 if selected else o
    d.rect(inset, inset, w - 2 * inset, h - 2 * inset, edge, rx=r, stroke=False)
    d.rect(inset, inset, w - 2 * inset, h - 2 * inset - LIP, face, rx=r, stroke=False)
    d.rect(inset + 14, inset + 12, w - 2 * inset - 28, 10, WHITE, rx=5, stroke=False, opacity=0.8)
    d.rect(inset, inset, w - 2 * inset, h - 2 * inset, "none", rx=r)
    if locked:
        d.rect(inset, inset, w - 2 * inset, h - 2 * inset, C["lockedTint"], rx=r, stroke=False)


def pill(d, w, h, face, opacity=1.0):
    o = OW / 2
    # corner radius kept inside the nine-slice border
    d.rect(o, o, w - OW, h - OW, face, rx=min((h - OW) / 2, 30), opacity=opacity)
    d.rect(o + h * 0.3, o + 6, w - OW - h * 0.6, 6, WHITE, rx=3, stroke=False, opacity=0.2)


def countdown_badge(d, w, h):
    cx, cy, r = w / 2, h / 2 - 3, w / 2 - OW
    d.circle(cx, cy + LIP * 0.6, r, C["dangerDark"])
    d.circle(cx, cy, r, d.rad([(0, lighten(C["danger"], 0.1)), (1, C["danger"])], 45, 40, 60))
    d.circle(cx, cy, r * 0.8, "none", stroke=WHITE, sw=8)
    for k in range(12):
        a = math.radians(-90 + k * 30)
        d.line([(cx + r * 0.88 * math.cos(a), cy + r * 0.88 * math.sin(a)), (cx + r * 0.95 * math.cos(a), cy + r * 0.95 * math.sin(a))], WHITE, 4, opacity=0.8)
    d.path(P().M(cx - r * 0.6, cy - r * 0.5).A(r * 0.78, cx + r * 0.2, cy - r * 0.76, 0, 1), "none", stroke=WHITE, sw=7, opacity=0.35)


def badge_dot(d, w, h):
    d.circle(w / 2, h / 2, w / 2 - OW / 2 - 1, d.shade(C["danger"], "d", 0.6, SHADE, LIGHT))


# ---------------------------------------------------------------- coin


def coin(d, cx, cy, r, edge=True):
    m, md, ml = C["money"], C["moneyDark"], C["moneyLight"]
    if edge:
        d.circle(cx, cy + r * 0.1, r, md)
    d.circle(cx, cy, r, d.lin([(0, ml), (0.45, m), (0.5, darken(m, 0.06)), (1, md)], 20, 0, 80, 100))
    d.circle(cx, cy, r * 0.74, "none", stroke=md, sw=max(2.0, r * 0.07))
    d.circle(cx, cy, r * 0.74, darken(m, 0.02), stroke=False)
    # an embossed star instead of a letter
    d.poly(star_points(cx, cy + r * 0.03, r * 0.46, r * 0.2, 5), d.lin([(0, ml), (1, m)]), stroke=md, sw=max(2.0, r * 0.06))
    d.path(P().M(cx - r * 0.62, cy - r * 0.38).A(r * 0.72, cx - r * 0.1, cy - r * 0.72, 0, 1), "none", stroke=WHITE, sw=max(2.0, r * 0.1), opacity=0.8)
    d.circle(cx, cy, r, "none")


def coin_stack(d, w, h):
    r = w * 0.26
    for k, (x, y) in enumerate(((0.34, 0.78), (0.34, 0.66), (0.34, 0.54), (0.66, 0.78), (0.66, 0.66))):
        d.ellipse(w * x, h * y + r * 0.18, r, r * 0.42, C["moneyDark"])
        d.ellipse(w * x, h * y, r, r * 0.42, d.lin([(0, C["moneyLight"]), (1, C["money"])]))
        d.ellipse(w * x, h * y, r * 0.66, r * 0.26, "none", stroke=C["moneyDark"], sw=3)
    coin(d, w * 0.5, h * 0.33, w * 0.26)


# ---------------------------------------------------------------- icons (white glyphs with the dark outline)


def glyph(d, p, fill=WHITE, sw=None):
    d.path(p, fill, sw=sw, evenodd=True)


def icon(d, w, h, kind):
    s = w / 96.0
    d.push(0, 0, s)
    ICONS[kind](d)
    d.pop()


def i_eject(d):
    glyph(d, rounded_poly([(48, 14), (82, 54), (14, 54)], 6))
    d.rect(14, 64, 68, 16, WHITE, rx=6)


def i_props(d):
    # a crate with a traffic cone leaning on it
    d.rect(10, 34, 52, 52, WHITE, rx=6)
    d.rect(18, 42, 36, 36, "none", stroke=INK, sw=3)
    d.line([(20, 76), (52, 44)], INK, 5)
    d.path(rounded_poly([(70, 12), (80, 12), (92, 84), (58, 84)], 4), WHITE)
    d.poly([(66, 40), (84, 40), (86, 52), (64, 52)], C["danger"], stroke=False)
    d.rect(54, 80, 42, 8, WHITE, rx=3)


def i_vehicle(d):
    body = P().M(10, 62).L(12, 46).Q(14, 40, 22, 40).L(30, 40).L(40, 26).Q(43, 22, 50, 22).L(66, 22).Q(72, 22, 76, 28).L(84, 40).Q(88, 42, 88, 48).L(88, 62).Z()
    d.path(body, WHITE)
    d.path(P().M(44, 30).L(54, 30).L(54, 40).L(38, 40).Z(), INK, stroke=False)
    d.path(P().M(60, 30).L(68, 30).L(75, 40).L(60, 40).Z(), INK, stroke=False)
    for x in (28, 70):
        d.circle(x, 64, 12, WHITE)
        d.circle(x, 64, 4, INK, stroke=False)


def i_skin(d):
    shirt = [(30, 16), (40, 16), (48, 24), (56, 16), (66, 16), (88, 32), (78, 48), (70, 42), (70, 82), (26, 82), (26, 42), (18, 48), (8, 32)]
    d.path(rounded_poly(shirt, 5), WHITE)
    d.poly(star_points(48, 54, 12, 5, 5), INK, stroke=False)


def i_settings(d):
    pts = []
    n = 8
    for i in range(n * 4):
        a = 2 * math.pi * (i - 1.5) / (n * 4)
        r = 40 if (i % 4) in (0, 1) else 31
        pts.append((48 + r * math.cos(a), 48 + r * math.sin(a)))
    p = rounded_poly(pts, 3)
    p.circle(48, 48, 13, ccw=True)
    glyph(d, p)


def speaker(d):
    d.path(rounded_poly([(12, 36), (28, 36), (50, 16), (50, 80), (28, 60), (12, 60)], 5), WHITE)


def i_sound_on(d):
    speaker(d)
    for r in (16, 30):
        d.path(P().M(56 + r * 0.0, 48 - r).A(r, 56, 48 + r, 0, 1), "none", stroke=INK, sw=10 + 2 * d.ow, cap="round")
        d.path(P().M(56, 48 - r).A(r, 56, 48 + r, 0, 1), "none", stroke=WHITE, sw=10, cap="round")


def cross(d, cx, cy, r, t=10):
    for a, b in (((cx - r, cy - r), (cx + r, cy + r)), ((cx + r, cy - r), (cx - r, cy + r))):
        d.line([a, b], INK, t + 2 * d.ow)
    for a, b in (((cx - r, cy - r), (cx + r, cy + r)), ((cx + r, cy - r), (cx - r, cy + r))):
        d.line([a, b], WHITE, t)


def i_sound_off(d):
    speaker(d)
    cross(d, 71, 48, 13, 9)


def stopwatch(d):
    d.rect(40, 8, 16, 10, WHITE, rx=3)
    d.circle(48, 54, 34, WHITE)
    d.circle(48, 54, 25, "none", stroke=INK, sw=3)
    d.line([(48, 54), (48, 36)], INK, 6)
    d.line([(48, 54), (60, 60)], INK, 6)
    d.circle(48, 54, 5, INK, stroke=False)


def i_slowmo_on(d):
    stopwatch(d)
    d.line([(74, 18), (82, 26)], INK, 6)


def i_slowmo_off(d):
    stopwatch(d)
    d.line([(12, 86), (84, 14)], INK, 10 + 2 * d.ow)
    d.line([(12, 86), (84, 14)], WHITE, 10)


def i_replay(d):
    p = P().M(48 + 30 * math.cos(math.radians(-50)), 50 + 30 * math.sin(math.radians(-50)))
    p.A(30, 48 + 30 * math.cos(math.radians(200)), 50 + 30 * math.sin(math.radians(200)), 1, 1)
    d.curve(p, INK, 14 + 2 * d.ow)
    d.curve(p, WHITE, 14)
    ax, ay = 48 + 30 * math.cos(math.radians(-50)), 50 + 30 * math.sin(math.radians(-50))
    d.path(rounded_poly([(ax - 18, ay - 14), (ax + 14, ay - 20), (ax + 4, ay + 12)], 4), WHITE)


def i_home(d):
    d.path(rounded_poly([(48, 10), (88, 46), (78, 46), (78, 84), (58, 84), (58, 62), (38, 62), (38, 84), (18, 84), (18, 46), (8, 46)], 4), WHITE)


def i_back(d):
    d.path(rounded_poly([(10, 48), (44, 16), (44, 36), (86, 36), (86, 60), (44, 60), (44, 80)], 5), WHITE)


def i_shop(d):
    d.path(P().M(34, 34).L(34, 26).Q(34, 10, 48, 10).Q(62, 10, 62, 26).L(62, 34), "none", stroke=INK, sw=8 + 2 * d.ow, cap="round")
    d.path(P().M(34, 34).L(34, 26).Q(34, 10, 48, 10).Q(62, 10, 62, 26).L(62, 34), "none", stroke=WHITE, sw=8, cap="round")
    d.path(rounded_poly([(16, 30), (80, 30), (86, 86), (10, 86)], 6), WHITE)
    d.circle(34, 44, 4, INK, stroke=False)
    d.circle(62, 44, 4, INK, stroke=False)


def i_play(d):
    d.path(rounded_poly([(26, 14), (84, 48), (26, 82)], 8), WHITE)


def i_pause(d):
    d.rect(22, 16, 18, 64, WHITE, rx=5)
    d.rect(56, 16, 18, 64, WHITE, rx=5)


def i_video(d):
    d.rect(8, 24, 62, 48, WHITE, rx=10)
    d.path(rounded_poly([(70, 42), (88, 28), (88, 68), (70, 54)], 4), WHITE)
    d.path(rounded_poly([(30, 36), (50, 48), (30, 60)], 3), C["danger"], sw=3)


def i_share(d):
    pts = [(72, 20), (24, 48), (72, 76)]
    d.line([pts[0], pts[1], pts[2]], INK, 8 + 2 * d.ow)
    d.line([pts[0], pts[1], pts[2]], WHITE, 8)
    for x, y in pts:
        d.circle(x, y, 14, WHITE)


def star_icon(d, fill=None):
    fill = fill or d.lin([(0, C["moneyLight"]), (0.5, C["money"]), (1, C["moneyDark"])])
    d.path(rounded_poly(star_points(48, 52, 42, 18, 5), 4), fill)
    d.path(P().M(30, 40).L(44, 38), "none", stroke=WHITE, sw=5, cap="round", opacity=0.8)


def i_star(d):
    star_icon(d)


def i_star_empty(d):
    d.path(rounded_poly(star_points(48, 52, 42, 18, 5), 4), "#00000040")


def i_lock(d):
    d.path(P().M(30, 46).L(30, 32).Q(30, 12, 48, 12).Q(66, 12, 66, 32).L(66, 46), "none", stroke=INK, sw=10 + 2 * d.ow)
    d.path(P().M(30, 46).L(30, 32).Q(30, 12, 48, 12).Q(66, 12, 66, 32).L(66, 46), "none", stroke=lighten(C["neutral"], 0.6), sw=10)
    d.rect(16, 40, 64, 46, d.lin([(0, C["moneyLight"]), (0.6, C["money"]), (1, C["moneyDark"])]), rx=10)
    d.circle(48, 58, 7, INK, stroke=False)
    d.rect(45, 58, 6, 16, INK, rx=3, stroke=False)


def i_check(d):
    pts = [(10, 50), (24, 36), (40, 52), (74, 16), (88, 30), (40, 80)]
    d.path(rounded_poly(pts, 5), WHITE)


def i_gift(d):
    red, gold = C["danger"], C["money"]
    d.rect(14, 44, 68, 42, d.shade(red, "v", 0.6, SHADE, LIGHT), rx=6)
    d.rect(8, 30, 80, 18, d.shade(red, "v", 0.5, SHADE, LIGHT), rx=6)
    d.rect(40, 30, 16, 56, gold, sw=4)
    for s in (-1, 1):
        p = P().M(48, 30).Q(48 + s * 30, 0, 48 + s * 34, 20).Q(48 + s * 30, 32, 48, 30).Z()
        d.path(p, gold, sw=4)


def i_target(d):
    for r, c in ((40, C["danger"]), (30, WHITE), (20, C["danger"]), (10, WHITE)):
        d.circle(48, 48, r, c, sw=4)
    d.line([(48, 48), (84, 12)], INK, 6 + 2 * d.ow)
    d.line([(48, 48), (84, 12)], lighten(C["neutral"], 0.6), 6)
    d.path(rounded_poly([(70, 10), (90, 6), (86, 26)], 2), C["action"], sw=3)


def i_coin(d):
    coin(d, 48, 46, 40)


def i_close(d):
    cross(d, 48, 48, 28, 16)


def i_globe(d):
    d.circle(48, 48, 38, WHITE)
    d.ellipse(48, 48, 16, 38, "none", stroke=INK, sw=4)
    d.line([(10, 48), (86, 48)], INK, 4, cap="butt")
    d.path(P().M(16, 30).Q(48, 38, 80, 30), "none", stroke=INK, sw=4)
    d.path(P().M(16, 66).Q(48, 58, 80, 66), "none", stroke=INK, sw=4)
    d.line([(48, 10), (48, 86)], INK, 4, cap="butt")


def i_plus(d):
    d.path(rounded_poly([(38, 10), (58, 10), (58, 38), (86, 38), (86, 58), (58, 58), (58, 86), (38, 86), (38, 58), (10, 58), (10, 38), (38, 38)], 4), WHITE)


def i_trophy(d):
    gold, dark, light = C["money"], C["moneyDark"], C["moneyLight"]
    for s in (-1, 1):
        d.path(P().M(48 + s * 26, 22).Q(48 + s * 44, 22, 48 + s * 36, 44).Q(48 + s * 30, 52, 48 + s * 18, 50), "none", stroke=INK, sw=6 + 2 * d.ow)
        d.path(P().M(48 + s * 26, 22).Q(48 + s * 44, 22, 48 + s * 36, 44).Q(48 + s * 30, 52, 48 + s * 18, 50), "none", stroke=gold, sw=6)
    d.path(P().M(22, 14).L(74, 14).Q(74, 58, 48, 60).Q(22, 58, 22, 14).Z(), d.lin([(0, light), (0.5, gold), (1, dark)], 0, 0, 100, 0))
    d.rect(42, 58, 12, 14, dark)
    d.rect(28, 72, 40, 14, d.shade(gold, "v"), rx=4)
    d.poly(star_points(48, 34, 11, 5, 5), light, stroke=False)


def i_hand(d):
    p = P().M(36, 50).L(36, 20).Q(36, 12, 43, 12).Q(50, 12, 50, 20).L(50, 42).L(52, 38).Q(58, 34, 62, 40).L(64, 42).Q(70, 38, 74, 44)
    p.L(76, 46).Q(84, 44, 84, 54).L(82, 70).Q(78, 86, 62, 86).L(50, 86).Q(40, 86, 34, 78).L(18, 58).Q(16, 50, 24, 48).Q(30, 48, 36, 56).Z()
    d.path(p, WHITE)


def i_cat_hit(d):
    d.path(rounded_poly(star_points(48, 48, 42, 22, 8, -70), 3), d.lin([(0, C["moneyLight"]), (1, C["money"])]))
    d.path(rounded_poly(star_points(48, 48, 22, 11, 8, -70), 2), C["danger"], stroke=False)


def i_cat_bone(d):
    bone = FX["bone"]
    d.push(48, 48, rot=-35)
    d.rect(-26, -8, 52, 16, bone, stroke=False)
    for x in (-26, 26):
        for y in (-9, 9):
            d.circle(x, y, 11, bone)
    d.rect(-27, -8, 54, 16, bone, stroke=False)
    d.line([(-26, -8), (26, -8)], INK, d.ow, cap="butt")
    d.line([(-26, 8), (26, 8)], INK, d.ow, cap="butt")
    d.poly([(-4, -10), (4, -2), (-2, 2), (6, 10), (10, 10), (2, 0), (8, -4), (0, -10)], C["danger"], stroke=False)
    d.pop()


def i_cat_limb(d):
    # a torn-off arm: jagged red end, elbow, fist
    skin = "#F5F5F0"
    upper = P().M(16, 30).L(22, 20).L(28, 27).L(34, 18).L(40, 24).L(58, 52).L(44, 62).Z()
    d.path(upper, skin)
    d.line([(16, 30), (22, 20), (28, 27), (34, 18), (40, 24)], FX["blood"], 7)
    d.tubes([[(51, 57), (70, 76)]], 20, skin)
    d.circle(74, 78, 14, skin)
    d.circle(51, 57, 10, skin, stroke=False)
    d.circle(20, 40, 4, FX["blood"], sw=2)
    d.circle(12, 48, 3, FX["blood"], sw=2)


def i_cat_vehicle(d):
    # a wheel that has come off, with a crack line
    d.path(P().circle(48, 52, 36).circle(48, 52, 20, ccw=True), "#2B2E36", evenodd=True)
    d.circle(48, 52, 20, lighten(C["neutral"], 0.55))
    d.circle(48, 52, 7, C["danger"], sw=3)
    d.line([(16, 12), (30, 26), (24, 30), (38, 40)], INK, 6 + 2 * d.ow)
    d.line([(16, 12), (30, 26), (24, 30), (38, 40)], C["money"], 6)


def i_cat_air(d):
    for k, y in enumerate((28, 48, 68)):
        x0 = 14 + k * 6
        p = P().M(x0, y).L(66 - k * 8, y).Q(82 - k * 6, y, 80 - k * 6, y - 12).Q(76 - k * 6, y - 20, 68 - k * 6, y - 14)
        d.curve(p, INK, 9 + 2 * d.ow)
        d.curve(p, WHITE, 9)


def i_cat_flip(d):
    p = P().M(48 + 32 * math.cos(math.radians(150)), 50 + 32 * math.sin(math.radians(150)))
    p.A(32, 48 + 32 * math.cos(math.radians(60)), 50 + 32 * math.sin(math.radians(60)), 1, 1)
    d.curve(p, INK, 12 + 2 * d.ow)
    d.curve(p, WHITE, 12)
    ax, ay = 48 + 32 * math.cos(math.radians(60)), 50 + 32 * math.sin(math.radians(60))
    d.path(rounded_poly([(ax - 20, ay - 2), (ax + 8, ay - 16), (ax + 4, ay + 14)], 3), WHITE)
    d.circle(48, 50, 9, C["action"], sw=4)


ICONS = {
    "eject": i_eject, "props": i_props, "vehicle": i_vehicle, "skin": i_skin, "settings": i_settings, "sound_on": i_sound_on,
    "sound_off": i_sound_off, "slowmo_on": i_slowmo_on, "slowmo_off": i_slowmo_off, "replay": i_replay, "home": i_home,
    "back": i_back, "shop": i_shop, "play": i_play, "pause": i_pause, "video": i_video, "share": i_share, "star": i_star,
    "star_empty": i_star_empty, "lock": i_lock, "check": i_check, "gift": i_gift, "target": i_target, "coin": i_coin,
    "close": i_close, "globe": i_globe, "plus": i_plus, "trophy": i_trophy, "hand": i_hand, "cat_hit": i_cat_hit,
    "cat_bone": i_cat_bone, "cat_limb": i_cat_limb, "cat_vehicle": i_cat_vehicle, "cat_air": i_cat_air, "cat_flip": i_cat_flip,
}


def arrow_button(d, w, h, left):
    round_button(d, w, h, "neutral")
    s = w / 128
    cx = w / 2 + (-4 if left else 4) * s
    cy = h / 2 - 4 * s
    sign = -1 if left else 1
    pts = [(cx - sign * 14 * s, cy - 30 * s), (cx + sign * 22 * s, cy), (cx - sign * 14 * s, cy + 30 * s), (cx - sign * 26 * s, cy + 18 * s),
           (cx - sign * 4 * s, cy), (cx - sign * 26 * s, cy - 18 * s)]
    d.path(rounded_poly(pts, 4 * s), WHITE)


# ---------------------------------------------------------------- effects


def coin_sparkle(d, w, h):
    c = FX["coinFlash"]
    d.circle(w / 2, h / 2, w / 2, d.rad([(0, c, 0.8), (1, c, 0)]), stroke=False)
    d.poly(star_points(w / 2, h / 2, w * 0.46, w * 0.08, 4), c, stroke=False)
    d.poly(star_points(w / 2, h / 2, w * 0.26, w * 0.05, 4, -45), WHITE, stroke=False, opacity=0.9)
    d.circle(w / 2, h / 2, w * 0.07, WHITE, stroke=False)


def rays(d, w, h):
    cx, cy = w / 2, h / 2
    R = w / 2
    n = 16
    for i in range(n):
        a0 = 2 * math.pi * i / n
        a1 = a0 + math.pi / n
        d.poly([(cx, cy), (cx + R * math.cos(a0), cy + R * math.sin(a0)), (cx + R * math.cos(a1), cy + R * math.sin(a1))],
               d.rad([(0, C["moneyLight"], 0.7), (1, C["moneyLight"], 0)], 50, 50, 50), stroke=False)


def glow(d, w, h, color):
    d.circle(w / 2, h / 2, w / 2, d.rad([(0, color, 0.9), (0.5, color, 0.35), (1, color, 0)]), stroke=False)


def confetti(d, w, h, color):
    d.push(w / 2, h / 2, rot=20)
    d.rect(-w * 0.35, -h * 0.2, w * 0.7, h * 0.4, d.shade(color, "v", 0.5, SHADE, LIGHT), rx=3, sw=3)
    d.pop()


# ---------------------------------------------------------------- output


def main():
    bw, bh = 144, 144
    for role in ROLES:
        save(f"button_{role}", bw, bh, button, slice_border=52, role=role,
             note="nine-sliced button; the caption sits on the face, 4 px above the centre")
        save(f"button_{role}_pressed", bw, bh, button, slice_border=52, role=role, pressed=True)
        s = UI["iconButtonSize"] + 16
        save(f"button_round_{role}", s, s + LIP, round_button, role=role, note="round icon button; put an icon in its face")
        save(f"button_round_{role}_pressed", s, s + LIP, round_button, role=role, pressed=True)
    save("launch_button", 280, 292, launch_button, note="round launch button (hold to charge)")
    save("launch_button_pressed", 280, 292, launch_button, pressed=True)
    gw, gh = UI["gaugeWidth"], UI["gaugeHeight"]
    save("gauge_bar_back", gw, gh, gauge_back, slice_border=28, note="layer 1 of the horizontal gauge")
    save("gauge_bar_fill", gw, gh, gauge_fill, gradient=False,
         note="layer 2, white: tint it from gauge.min to gauge.max; cut by a horizontal fill, or slice (border 28) to shrink")
    save("gauge_bar_fill_gradient", gw, gh, gauge_fill, gradient=True, note="layer 2 alternative with the colours built in; cut with a horizontal fill")
    save("gauge_bar_frame", gw, gh, gauge_frame, note="layer 3, on top: outline and quarter ticks")
    rs = 400
    r0, r1 = 150, 190
    save("gauge_ring_back", rs, rs, gauge_ring_back, r0=r0, r1=r1, note="radial gauge around the launch button (its radius 140)")
    save("gauge_ring_fill", rs, rs, gauge_ring_fill, r0=r0, r1=r1, gradient=False, note="white ring: radial fill from the top, clockwise; tint it")
    save("gauge_ring_fill_gradient", rs, rs, gauge_ring_fill, r0=r0, r1=r1, gradient=True, note="coloured by angle from the top, clockwise")
    save("gauge_ring_frame", rs, rs, gauge_ring_frame, r0=r0, r1=r1)
    save("arrow_left", 128, 128 + LIP, arrow_button, left=True, note="pose arrow")
    save("arrow_right", 128, 128 + LIP, arrow_button, left=False, note="pose arrow")
    for kind in ICONS:
        save(f"icons/{kind}", 96, 96, icon, kind=kind, note="96 px glyph, fits a round button's face")
    save("coin", UI["coinIconSize"], UI["coinIconSize"], lambda d, w, h: coin(d, w / 2, h / 2 - 2, w / 2 - OW / 2 - 2),
         note="the gold coin")
    save("coin_large", 160, 160, lambda d, w, h: coin(d, w / 2, h / 2 - 4, w / 2 - OW / 2 - 4), note="the coin for reward panels and coin flights")
    save("coin_stack", 128, 128, coin_stack, note="coin pack for the shop")
    save("panel", 160, 160, panel, slice_border=56, face=C["panel"], lip_col=C["panelDark"], note="light panel, nine-sliced")
    save("panel_dark", 160, 160, panel, slice_border=56, face=C["neutralDark"], lip_col=darken(C["neutralDark"], 0.3),
         inner=C["neutral"], note="dark panel for over the game view")
    save("panel_end", 200, 200, panel_end, slice_border=72, note="end-of-run panel, gold frame")
    save("panel_header", 320, 96, ribbon, role="action", note="title ribbon; draw the title on its face")
    save("panel_header_money", 320, 96, ribbon, role="money")
    save("panel_header_danger", 320, 96, ribbon, role="danger")
    save("row", 96, 72, row, slice_border=30, face=C["neutralLight"], edge=mix(C["neutralLight"], C["neutral"], 0.35),
         note="list row background")
    save("row_alt", 96, 72, row, slice_border=30, face=mix(C["neutralLight"], C["neutral"], 0.15), edge=mix(C["neutralLight"], C["neutral"], 0.45))
    save("row_highlight", 96, 72, row, slice_border=30, face=C["moneyLight"], edge=C["money"], note="the total or best row")
    save("card", 160, 192, card, slice_border=60, note="shop entry card")
    save("card_selected", 160, 192, card, slice_border=60, selected=True)
    save("card_locked", 160, 192, card, slice_border=60, locked=True, note="card with the locked tint; add icons/lock")
    save("pill_dark", 120, 72, pill, slice_border=34, face=C["neutralDark"], note="coin balance and counters; the coin sits on its left end")
    save("pill_light", 120, 72, pill, slice_border=34, face=C["panel"])
    save("bar_back", 120, 40, lambda d, w, h: d.rect(OW / 2, OW / 2, w - OW, h - OW, C["progressBack"], rx=15), slice_border=18,
         note="progress bar (missions)")
    save("bar_fill", 120, 40, lambda d, w, h: (d.rect(OW / 2, OW / 2, w - OW, h - OW, C["progress"], rx=15),
                                                d.rect(14, 9, w - 28, 7, WHITE, rx=3, stroke=False, opacity=0.5)), slice_border=18)
    save("countdown_badge", 200, 206, countdown_badge, note="countdown before the end panel; the number goes in the middle")
    save("badge_dot", 40, 40, badge_dot, note="notification dot")
    save("fx/coin_sparkle", 64, 64, coin_sparkle)
    save("fx/rays", 512, 512, rays, note="reward sun rays, turn slowly")
    save("fx/glow", 128, 128, glow, color=C["moneyLight"])
    save("fx/glow_white", 128, 128, glow, color=WHITE)
    for nm, col in (("confetti_red", C["danger"]), ("confetti_green", C["action"]), ("confetti_gold", C["money"]), ("confetti_blue", HZ["springPad"])):
        save(f"fx/{nm}", 32, 24, confetti, color=col)
    gone = remove_stale([OUT], WRITTEN)
    for g in gone:
        print(f"removed stale {g.relative_to(ASSETS)}")
    doc = {
        "about": ("Interface pictures written by tools/make_ui_art.py: native size in virtual-screen pixels (1920 x 1080) and, "
                  "for nine-sliced pictures, the slice border in native pixels (use it as Image.sliceBorder)."),
        "sprites": {k: MANIFEST[k] for k in sorted(MANIFEST)},
    }
    text = json.dumps(doc, indent=1, ensure_ascii=False)
    text = re.sub(r"\[\s+(-?[\d.]+(?:,\s+-?[\d.]+)*)\s+\]", lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    write_text(ASSETS / "settings" / "ui_art.json", text + "\n", WRITTEN)
    print(f"wrote {len(WRITTEN)} files")


if __name__ == "__main__":
    main()
