#!/usr/bin/env python3
"""Writes the maps of the catalogue (assets/Data/Map.json) as assets/Level/<LevelName>.json,
the plain props (assets/Props/Crate, Barrel, Ramp, Tyres) and the bodies the spawners drop
(assets/Level/Drops). One module per map in tools/maps/; map 1 (Playground) and the long flat
test map are built by the same modules but written by tools/make_game_scene.py.

    python3 tools/make_maps.py           # write the files
    python3 tools/make_maps.py --check   # fail if a written file would change

The maps place hazards from the templates of tools/make_hazards.py (assets/Hazards); without
that folder they are written without hazards.
"""
import importlib
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from maps import parts, props  # noqa: E402

ASSETS = Path(__file__).resolve().parent.parent / "assets"
WITH_HAZARDS = (ASSETS / "Hazards").is_dir()
WRITTEN_BY_GAME_SCENE = {"Playground"}


def dump(tree, comment):
    return json.dumps({"_comment": comment, **tree}, indent=1, ensure_ascii=False) + "\n"


def outputs():
    files = {}
    catalogue = json.loads((ASSETS / "Data/Map.json").read_text(encoding="utf-8"))
    for entry in catalogue:
        name = entry["LevelName"]
        if name in WRITTEN_BY_GAME_SCENE:
            continue
        module = importlib.import_module(f"maps.{name.lower()}")
        tree = module.build(WITH_HAZARDS)
        if tree["name"] != name or tree["components"][0]["ID"] != entry["ID"]:
            sys.exit(f"make_maps: maps/{name.lower()}.py does not build map {entry['ID']} {name}")
        files[f"Level/{name}.json"] = dump(tree, f"Map {entry['ID']}, {name}. Written by "
                                                 "tools/make_maps.py (tools/maps).")
    files.update(props.files(dump))
    if WITH_HAZARDS:
        files.update(parts.files(dump))
    return files


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for rel, text in outputs().items():
        path = ASSETS / rel
        old = path.read_text(encoding="utf-8") if path.exists() else None
        if old == text:
            continue
        stale.append(rel)
        if not check:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
            print(f"wrote assets/{rel}")
    if check and stale:
        print("out of date: " + ", ".join(stale) + " (run tools/make_maps.py)")
        sys.exit(1)


if __name__ == "__main__":
    main()
