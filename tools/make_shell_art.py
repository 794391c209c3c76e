#!/usr/bin/env python3
"""Writes the game shell's own pictures as SVG under assets/sprites/shell, their manifest
assets/settings/shell_art.json (native size and nine-slice border), and the desktop icon
packaging/wreckdoll.svg. Same style as tools/make_ui_art.py: flat shapes, one dark outline,
two-tone shading, colours from assets/settings/theme.json.

    python3 tools/make_shell_art.py           # write the files
    python3 tools/make_shell_art.py --check   # fail if a written file would change
"""
import json
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from generated import sync  # noqa: E402
from svgart import (ASSETS, Drawing, P, arc_pts, darken, lighten, load_theme,  # noqa: E402
                    star_points)

THEME = load_theme()
C = THEME["colors"]
INK = THEME["outline"]["color"]
OW = THEME["outline"]["ui"]
SKY = THEME["mapThemes"]["Playground"]
ROOT = ASSETS.parent
OUT = ASSETS / "sprites" / "shell"

FILES = {}
MANIFEST = {}


def save(name, w, h, draw, slice_border=0, path=None):
    d = Drawing(INK, OW)
    draw(d, w, h)
    FILES[path or OUT / f"{name}.svg"] = d.svg(w, h)
    if path is None:
        entry = {"px": [w, h]}
        if slice_border:
            entry["sliceBorder"] = slice_border
        MANIFEST[f"sprites/shell/{name}"] = entry


# [SECTION] pictures


def focus_ring(d, w, h):
    """A bright rounded ring with a dark edge inside and out: readable over any button colour."""
    o = 10
    d.rect(o, o, w - 2 * o, h - 2 * o, "none", rx=44, stroke=INK, sw=18)
    d.rect(o, o, w - 2 * o, h - 2 * o, "none", rx=44, stroke=C["money"], sw=10)
    d.rect(o + 3, o + 3, w - 2 * o - 6, h - 2 * o - 6, "none", rx=41,
           stroke=lighten(C["money"], 0.6), sw=3)


def title_banner(d, w, h):
    """A tilted ribbon behind the title: red face, darker folded ends, a crack of light."""
    red, dark = C["danger"], C["dangerDark"]
    m = 40
    # Folded tails behind the face.
    d.poly([(0, h * 0.38), (m * 2.6, h * 0.30), (m * 2.6, h * 0.92), (0, h * 0.98),
            (m * 0.9, h * 0.68)], dark)
    d.poly([(w, h * 0.02), (w - m * 2.6, h * 0.08), (w - m * 2.6, h * 0.70), (w, h * 0.62),
            (w - m * 0.9, h * 0.32)], dark)
    face = [(m * 1.6, h * 0.22), (w - m * 1.6, h * 0.06), (w - m * 1.6, h * 0.78),
            (m * 1.6, h * 0.94)]
    d.poly(face, red)
    d.poly([(m * 1.6, h * 0.22), (w - m * 1.6, h * 0.06), (w - m * 1.6, h * 0.20),
            (m * 1.6, h * 0.36)], lighten(red, 0.25), stroke=False)
    d.poly([(m * 1.6, h * 0.80), (w - m * 1.6, h * 0.64), (w - m * 1.6, h * 0.78),
            (m * 1.6, h * 0.94)], darken(red, 0.18), stroke=False)
    d.poly(face, "none")
    # Impact stars at the corners.
    for cx, cy, r in ((m * 1.4, h * 0.2, 34), (w - m * 1.2, h * 0.78, 28)):
        d.poly(star_points(cx, cy, r, r * 0.45, 8), C["money"])


def ground(d, x0, y0, x1, y1, r, colour):
    """The bottom band of a tile with rounded corners of radius r, following those corners."""
    pts = [(x0, y0), (x1, y0)] + arc_pts(x1 - r, y1 - r, r, 0, 90) + arc_pts(x0 + r, y1 - r, r,
                                                                           90, 180)
    d.poly(pts, colour, stroke=False)


def icon(d, w, h):
    """The desktop icon: a rounded sky tile, a stick figure tumbling head first into a red burst."""
    d.rect(8, 8, w - 16, h - 16, d.lin([(0, SKY["skyTop"]), (100, SKY["skyBottom"])]), rx=48)
    ground(d, 8, h * 0.74, w - 8, h - 8, 48, SKY["groundDark"])
    d.rect(8, 8, w - 16, h - 16, "none", rx=48)
    d.poly(star_points(w * 0.7, h * 0.66, 62, 30, 10), C["danger"])
    d.poly(star_points(w * 0.7, h * 0.66, 30, 15, 10), C["money"], stroke=False)
    # The doll: body along a diagonal, limbs flung back.
    d.place(doll, w * 0.42, h * 0.42)


def promo_banner(d, w, h):
    """The house cross-promotion banner (our own game): a sky strip, a brick wall, and the doll
    flying into it from a ramp, with the title ribbon's colours along the top."""
    d.rect(6, 6, w - 12, h - 12, d.lin([(0, SKY["skyTop"]), (100, SKY["skyBottom"])]), rx=26)
    ground(d, 6, h * 0.72, w - 6, h - 6, 26, SKY["groundDark"])
    d.poly([(w * 0.06, h * 0.72), (w * 0.30, h * 0.72), (w * 0.30, h * 0.46)], C["moneyDark"])
    # The wall, two bricks wide, with a burst where the doll meets it.
    bw, bh = w * 0.07, h * 0.13
    for row in range(4):
        for col in range(2):
            x = w * 0.74 + col * bw + (bw / 2 if row % 2 else 0)
            d.rect(x, h * 0.72 - (row + 1) * bh, bw, bh, C["danger"], sw=3)
    d.poly(star_points(w * 0.72, h * 0.40, h * 0.30, h * 0.14, 10), C["money"])
    d.place(doll, w * 0.52, h * 0.38, s=h / 256.0 * 0.9, rot=-20)
    # Coins spilling from the crash.
    for cx, cy in ((w * 0.88, h * 0.22), (w * 0.93, h * 0.42), (w * 0.62, h * 0.16)):
        d.circle(cx, cy, h * 0.07, C["money"], sw=3)
    d.rect(6, 6, w - 12, h - 12, "none", rx=26)


def doll(d):
    """The tumbling stick figure of the icon, drawn around its own centre."""
    a = math.radians(35)
    ux, uy = math.cos(a), math.sin(a)
    hip = (-ux * 34, -uy * 34)
    neck = (ux * 30, uy * 30)
    limb = 15
    for end in ((hip[0] - 52, hip[1] + 10), (hip[0] - 30, hip[1] - 48)):
        d.line([hip, end], INK, limb + 8)
        d.line([hip, end], "#FFFFFF", limb)
    for end in ((neck[0] - 20, neck[1] - 52), (neck[0] - 56, neck[1] + 4)):
        d.line([neck, end], INK, limb + 8)
        d.line([neck, end], "#FFFFFF", limb)
    d.line([hip, neck], INK, limb + 12)
    d.line([hip, neck], "#FFFFFF", limb + 4)
    d.circle(neck[0] + ux * 26, neck[1] + uy * 26, 24, "#FFFFFF")


# [SECTION] output


def main():
    check = "--check" in sys.argv[1:]
    save("focus_ring", 200, 200, focus_ring, slice_border=64)
    save("title_banner", 1100, 250, title_banner)
    save("icon", 256, 256, icon, path=ROOT / "packaging" / "wreckdoll.svg")
    # The house cross-promotion's pictures: our own game, until remote settings name others.
    save("promo_icon", 256, 256, icon)
    save("promo_banner", 400, 100, promo_banner)
    manifest = {"about": "Written by tools/make_shell_art.py: native sizes and nine-slice "
                         "borders of the shell's pictures.", "sprites": MANIFEST}
    FILES[ASSETS / "settings" / "shell_art.json"] = json.dumps(manifest, indent=1) + "\n"
    sync(FILES, "make_shell_art.py", check)


if __name__ == "__main__":
    main()
