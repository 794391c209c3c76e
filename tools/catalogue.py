#!/usr/bin/env python3
"""Checks the shop catalogue in assets/Data and prints the coin economy it gives.

Run from anywhere: python3 tools/catalogue.py [--check]. With --check it only validates
the five catalogue files (and that the palette in assets/settings/theme.json names the
same maps, skins and vehicles) and exits non-zero on the first broken rule. The score model
below is our own estimate of what a good run makes on each map; see tools/economy.md.
"""
import json
import math
import re
import sys
from pathlib import Path

ASSETS = Path(__file__).resolve().parent.parent / "assets"
DATA = ASSETS / "Data"
POSITION = re.compile(r"^-?\d+(\.\d+)?:-?\d+(\.\d+)?$")
FILE_NAME_SAFE = re.compile(r"^[A-Za-z0-9][A-Za-z0-9 _]*$")

PAY_RATE = 0.007          # share of the score paid as coins at the end of a run
RUNS_PER_HOUR = 60        # set-up, crash, countdown and count-up take about a minute
AVERAGE_SHARE = 0.6       # an ordinary run scores about 60 % of a good one


def good_score(map_id):
    """Expected score of a good run: 1,800 on the first map (measured with --simulate at full
    power, no vehicle), 750 more per later map (more hazards, vehicles shedding parts)."""
    return 1800 + 750 * (map_id - 1)


def coins_for(score):
    return int(score * PAY_RATE)


def load(name):
    with open(DATA / f"{name}.json", encoding="utf-8") as f:
        data = json.load(f)
    if not isinstance(data, list):
        raise SystemExit(f"{name}.json: root is not an array")
    return data


def fail(msg):
    print(f"catalogue error: {msg}", file=sys.stderr)
    sys.exit(1)


def check_ids(entries, first, name):
    ids = [e.get("ID") for e in entries]
    if ids != list(range(first, first + len(entries))):
        fail(f"{name}: IDs must run {first}..{first + len(entries) - 1} in order, got {ids}")


def check_keys(entries, keys, name):
    for e in entries:
        if set(e) != set(keys):
            fail(f"{name}: entry {e.get('ID')} has keys {sorted(e)}, expected {sorted(keys)}")
        for k in ("Coin", "Ads"):
            if k in e and (not isinstance(e[k], int) or e[k] < 0):
                fail(f"{name}: entry {e['ID']} {k} must be a whole number >= 0")


def check_names(entries, key, name):
    names = [e[key] for e in entries]
    if len(set(names)) != len(names):
        fail(f"{name}: duplicate {key}")
    for n in names:
        if not FILE_NAME_SAFE.match(n):
            fail(f"{name}: {key} {n!r} is not a safe resource name")


def check_positions(entries, key, name):
    for e in entries:
        if not POSITION.match(e[key]):
            fail(f"{name}: entry {e['ID']} {key} {e[key]!r} is not x:y")


def check_prices(entries, name, free_first=True):
    prices = [e["Coin"] for e in entries]
    if free_first and prices[0] != 0:
        fail(f"{name}: the first entry must be free")
    if any(b <= a for a, b in zip(prices, prices[1:])):
        fail(f"{name}: prices must rise with the ID")


def check():
    maps, props = load("Map"), load("Props")
    skins, vehicles, poses = load("StickShop"), load("VehicleShop"), load("Pose")

    check_keys(maps, ("ID", "LevelName", "Coin", "Posi"), "Map")
    check_ids(maps, 1, "Map")
    check_names(maps, "LevelName", "Map")
    check_positions(maps, "Posi", "Map")
    check_prices(maps, "Map")

    check_keys(props, ("ID", "Name", "Coin", "Ads", "PosiInShop"), "Props")
    check_ids(props, 0, "Props")
    check_names(props, "Name", "Props")
    check_positions(props, "PosiInShop", "Props")
    check_prices(props, "Props")

    check_keys(skins, ("ID", "NameDoll", "Coin", "Ads"), "StickShop")
    check_ids(skins, 1, "StickShop")
    check_names(skins, "NameDoll", "StickShop")
    check_prices(skins, "StickShop")

    check_keys(vehicles, ("ID", "NameVehicle", "Coin", "Ads", "PosiInShop"), "VehicleShop")
    check_ids(vehicles, 0, "VehicleShop")
    check_names(vehicles, "NameVehicle", "VehicleShop")
    check_positions(vehicles, "PosiInShop", "VehicleShop")
    check_prices(vehicles, "VehicleShop")
    if len(vehicles) != 19:
        fail("VehicleShop: vehicles 0..18 are expected")
    for vid, vname in ((0, "None"), (13, "Vespa"), (14, "Moto"), (15, "Moto 2"), (17, "Truck")):
        if vehicles[vid]["NameVehicle"] != vname:
            fail(f"VehicleShop: vehicle {vid} must be {vname!r}")

    for n, count in (("Map", len(maps)), ("Props", len(props)), ("StickShop", len(skins))):
        if count < 10:
            fail(f"{n}: at least 10 entries expected")

    pose_names = [p["Name"] for p in poses]
    if len(set(pose_names)) != len(pose_names):
        fail("Pose: duplicate set names")
    for v in vehicles:
        if v["NameVehicle"] not in pose_names:
            fail(f"Pose: no pose set for vehicle {v['NameVehicle']!r}")
    all_poses = []
    for p in poses:
        if set(p) != {"Name", "NameAnim"}:
            fail(f"Pose: set {p.get('Name')!r} has keys {sorted(p)}")
        anims = p["NameAnim"].split("-")
        if len(anims) < 3 or any(not re.match(r"^\d+_[A-Za-z0-9_]+$", a) for a in anims):
            fail(f"Pose: set {p['Name']!r} needs three or more poses named like 1_Sit_Bike")
        all_poses += anims
    if poses[pose_names.index("None")]["NameAnim"].split("-")[0] != "1_Stand_NoVehicleNeck":
        fail("Pose: the first pose without a vehicle must be 1_Stand_NoVehicleNeck")
    if len(set(all_poses)) != len(all_poses):
        fail("Pose: pose names must be unique across sets (they are animator states)")
    check_theme(maps, skins, vehicles)
    return maps, props, skins, vehicles


def check_theme(maps, skins, vehicles):
    with open(ASSETS / "settings" / "theme.json", encoding="utf-8") as f:
        theme = json.load(f)
    for section, entries, key in (("mapThemes", maps, "LevelName"), ("skins", skins, "NameDoll"),
                                  ("vehicles", vehicles, "NameVehicle")):
        want = {e[key] for e in entries}
        have = set(theme.get(section, {}))
        if want != have:
            fail(f"theme.json {section}: missing {sorted(want - have)}, extra {sorted(have - want)}")


def hours(runs):
    return runs / RUNS_PER_HOUR


def report(maps, props, skins, vehicles):
    print(f"Pay {PAY_RATE * 100:.1f} % of the score, {RUNS_PER_HOUR} runs an hour, "
          f"ordinary run = {AVERAGE_SHARE:.0%} of a good one.\n")
    print("map  name         price   good run  coins/good  coins/ordinary")
    for m in maps:
        s = good_score(m["ID"])
        print(f"{m['ID']:>3}  {m['LevelName']:<11} {m['Coin']:>6}   {s:>8}  {coins_for(s):>10}"
              f"  {coins_for(s * AVERAGE_SHARE):>14}")

    base = coins_for(good_score(1))
    print(f"\nGood runs on map 1 ({base} coins each) to buy the cheapest item of each shop:")
    for label, entries, key in (("prop", props, "Name"), ("skin", skins, "NameDoll"),
                                ("vehicle", vehicles, "NameVehicle"), ("map", maps, "LevelName")):
        cheapest = min((e for e in entries if e["Coin"] > 0), key=lambda e: e["Coin"])
        print(f"  {label:<8} {cheapest[key]:<12} {cheapest['Coin']:>6} coins: "
              f"{math.ceil(cheapest['Coin'] / base)} runs")

    # A player who saves for maps only, in order, playing good runs on the newest map.
    print("\nSaving for maps in order, good runs on the newest map owned:")
    total_runs, owned = 0, 1
    for m in maps[1:]:
        runs = math.ceil(m["Coin"] / coins_for(good_score(owned)))
        total_runs += runs
        owned = m["ID"]
        print(f"  map {m['ID']:>2} {m['LevelName']:<11} after {runs:>4} more runs, "
              f"{hours(total_runs):5.1f} h in")

    top = coins_for(good_score(len(maps)))
    everything = sum(e["Coin"] for e in props + skins + vehicles)
    dearest = max(props + skins + vehicles + maps, key=lambda e: e["Coin"])
    dearest_name = dearest.get("NameVehicle") or dearest.get("NameDoll") or dearest.get("Name") \
        or dearest.get("LevelName")
    print(f"\nDearest item: {dearest_name} at {dearest['Coin']} coins = "
          f"{math.ceil(dearest['Coin'] / top)} good runs ({hours(dearest['Coin'] / top):.1f} h) "
          f"on the last map, {hours(dearest['Coin'] / base):.1f} h on map 1.")
    print(f"Props, skins and vehicles together: {everything} coins = "
          f"{hours(everything / top):.1f} h of good runs on the last map, "
          f"{hours(everything / (top * AVERAGE_SHARE)):.1f} h of ordinary ones.")
    print(f"Whole catalogue: {everything + sum(m['Coin'] for m in maps)} coins.")


def main():
    catalogue = check()
    if "--check" in sys.argv[1:]:
        print("catalogue ok")
        return
    report(*catalogue)


if __name__ == "__main__":
    main()
