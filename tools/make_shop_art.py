#!/usr/bin/env python3
"""Writes the shop's own pictures as SVG under assets/sprites/shop and their manifest
assets/settings/shop_art.json (native sizes). Same style as tools/make_ui_art.py.

    python3 tools/make_shop_art.py           # write the files
    python3 tools/make_shop_art.py --check   # fail if a written file would change

  zc          the status dot of an unlocked map (a green disc with a tick)
  dot_locked  the status dot of a locked map (a grey disc with a keyhole)
"""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from generated import sync  # noqa: E402
from svgart import ASSETS, Drawing, darken, lighten, load_theme  # noqa: E402

THEME = load_theme()
C = THEME["colors"]
INK = THEME["outline"]["color"]
OW = THEME["outline"]["ui"]
ROOT = ASSETS.parent
OUT = ASSETS / "sprites" / "shop"

FILES = {}
MANIFEST = {}


def save(name, w, h, draw):
    d = Drawing(INK, OW)
    draw(d, w, h)
    FILES[OUT / f"{name}.svg"] = d.svg(w, h)
    MANIFEST[f"sprites/shop/{name}"] = {"px": [w, h]}


def zc(d, w, h):
    r = w / 2 - 6
    d.circle(w / 2, h / 2, r, darken(C["action"], 0.25))
    d.circle(w / 2, h / 2 - 3, r - 6, C["action"], stroke=False)
    d.circle(w / 2 - 8, h / 2 - 12, r * 0.35, lighten(C["action"], 0.35), stroke=False,
             opacity=0.6)
    d.line([(w * 0.3, h * 0.52), (w * 0.45, h * 0.68), (w * 0.72, h * 0.36)], INK, 14)
    d.line([(w * 0.3, h * 0.52), (w * 0.45, h * 0.68), (w * 0.72, h * 0.36)], "#FFFFFF", 7)


def dot_locked(d, w, h):
    r = w / 2 - 6
    d.circle(w / 2, h / 2, r, darken(C["neutral"], 0.25))
    d.circle(w / 2, h / 2 - 3, r - 6, C["neutral"], stroke=False)
    d.circle(w / 2, h * 0.44, r * 0.22, INK, stroke=False)
    d.poly([(w * 0.45, h * 0.46), (w * 0.55, h * 0.46), (w * 0.58, h * 0.7), (w * 0.42, h * 0.7)],
           INK, stroke=False)


def main():
    check = "--check" in sys.argv[1:]
    save("zc", 64, 64, zc)
    save("dot_locked", 64, 64, dot_locked)
    manifest = {"about": "Written by tools/make_shop_art.py: native sizes of the shop's "
                         "pictures.", "sprites": MANIFEST}
    FILES[ASSETS / "settings" / "shop_art.json"] = json.dumps(manifest, indent=1) + "\n"
    sync(FILES, "make_shop_art.py", check)


if __name__ == "__main__":
    main()
