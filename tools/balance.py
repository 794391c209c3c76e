#!/usr/bin/env python3
"""Plays every map with no vehicle and with four vehicles through the simulation mode and
writes the balance table, docs/balance.md: median and quartile score and coins per map, and how
much of the score the crash itself makes (hits, bone breaks, torn limbs and vehicle parts)
against the acrobatics (air time and flips). Then every vehicle of the shop on the first and
the last map: what it pays there against a run without one.

    python3 tools/balance.py [--build build] [--runs 20] [--shop-runs 10] [--out docs/balance.md]

Each run launches at a power drawn from its seed, uniform in [0.4, 1] (a player out for a
score holds the gauge past its middle); the seeds are fixed, so the table is the same on every
machine that builds the same game.
"""
import argparse
import json
import random
import statistics
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
VEHICLES = [0, 1, 7, 14, 17]  # none, the first, a middle, a late and a heavy vehicle
CRASH = ("Regular", "BoneBreak", "Dismembered", "VehicleBreak")


def play(exe, map_id, vehicle, seed):
    power = round(random.Random(seed * 7919 + map_id).uniform(0.4, 1.0), 3)
    out = subprocess.run([exe, "--simulate", "--map", str(map_id), "--vehicle", str(vehicle),
                          "--power", str(power), "--seed", str(seed), "--json"],
                         capture_output=True, text=True, check=False)
    line = next((ln for ln in out.stdout.splitlines() if ln.startswith("{")), None)
    if line is None:
        sys.exit(f"balance: map {map_id} vehicle {vehicle} seed {seed} gave no result:\n"
                 f"{out.stderr}")
    return json.loads(line)


def quartiles(values):
    q = statistics.quantiles(values, n=4, method="inclusive")
    return q[0], statistics.median(values), q[2]


def crash_of(r):
    return sum(r["categories"][c] for c in CRASH)


def share(rs):
    """The part of the median run's score the crash makes."""
    return statistics.median(crash_of(r) for r in rs) / max(1, statistics.median(
        r["score"] for r in rs))


def median_score(rs):
    return statistics.median(r["score"] for r in rs)


def quick(exe, maps, shop, args):
    """One map's rows on the terminal: each table vehicle's median and the combined one."""
    jobs = [(m["ID"], v, s) for m in maps for v in VEHICLES for s in range(1, args.runs + 1)]
    with ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda j: play(exe, *j), jobs))
    by = {}
    for (m, v, _), r in zip(jobs, results):
        by.setdefault(m, {}).setdefault(v, []).append(r)
    for m in maps:
        rows = by[m["ID"]]
        together = [r for v in VEHICLES for r in rows[v]]
        cells = "  ".join(f"{shop[v]} {median_score(rows[v]):,.0f} ({share(rows[v]):.0%})"
                          for v in VEHICLES)
        unfinished = sum(not r["finished"] for r in together)
        print(f"{m['ID']:2} {m['LevelName']:10} {cells}  together {median_score(together):,.0f} "
              f"({share(together):.0%})  unfinished {unfinished}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=str(ROOT / "build"))
    ap.add_argument("--runs", type=int, default=20)
    ap.add_argument("--shop-runs", type=int, default=10,
                    help="seeds per vehicle of the shop on the first and the last map")
    ap.add_argument("--out", default=str(ROOT / "docs/balance.md"))
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--maps", help="comma-separated map IDs to play and print only (for tuning "
                    "one map: nothing is written)")
    args = ap.parse_args()
    exe = str(Path(args.build) / "wreckdoll")
    maps = json.loads((ROOT / "assets/Data/Map.json").read_text(encoding="utf-8"))
    shop = {e["ID"]: e["NameVehicle"]
            for e in json.loads((ROOT / "assets/Data/VehicleShop.json").read_text())}
    first, last = maps[0]["ID"], maps[-1]["ID"]
    if args.maps:
        quick(exe, [m for m in maps if str(m["ID"]) in args.maps.split(",")], shop, args)
        return
    jobs = [(m["ID"], v, s) for m in maps for v in VEHICLES for s in range(1, args.runs + 1)]
    # The rest of the shop on the first and the last map (the table's vehicles are played there
    # already, on more seeds).
    jobs += [(m, v, s) for v in sorted(shop) if v not in VEHICLES for m in (first, last)
             for s in range(1, args.shop_runs + 1)]
    with ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda j: play(exe, *j), jobs))
    by = {}
    for (m, v, _), r in zip(jobs, results):
        by.setdefault(m, {}).setdefault(v, []).append(r)

    lines = [
        "# Balance",
        "",
        "Written by `python3 tools/balance.py` (change the game, then run it again). Every map "
        f"played {args.runs} times with no vehicle and with each of "
        + ", ".join(shop[v] for v in VEHICLES[1:])
        + " through `wreckdoll --simulate` (seeds 1.."
        f"{args.runs}, power uniform in [0.4, 1] from the seed). Score and coins are the end "
        "panel's; *crash share* is the part of the median run's score made by hits, bone "
        "breaks, torn limbs and vehicle parts (the rest is air time and flips).",
        "",
        "| Map | Vehicle | Score Q1 | Median | Q3 | Coins Q1 | Median | Q3 | Crash share "
        "| Unfinished |",
        "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|",
    ]
    summary, bare = [], []
    for m in maps:
        together = []
        for v in VEHICLES:
            rs = by[m["ID"]][v]
            sq = quartiles([r["score"] for r in rs])
            cq = quartiles([r["coins"] for r in rs])
            unfinished = sum(not r["finished"] for r in rs)
            together += rs
            lines.append(f"| {m['ID']} {m['LevelName']} | {shop[v]} | {sq[0]:,.0f} | "
                         f"{sq[1]:,.0f} | {sq[2]:,.0f} | {cq[0]:.0f} | {cq[1]:.0f} | "
                         f"{cq[2]:.0f} | {share(rs):.0%} | {unfinished} |")
        rs = by[m["ID"]][0]
        bare.append((m, median_score(rs), share(rs)))
        summary.append((m, median_score(together), share(together)))
    together_title = "Per map, no vehicle and the %s vehicles together" % (
        ["no", "one", "two", "three", "four", "five", "six"][len(VEHICLES) - 1])
    for title, rows in (("Per map without a vehicle", bare), (together_title, summary)):
        lines += ["", f"## {title}", "",
                  "| Map | Median score | Median coins | x map 1 | Crash share |",
                  "|---|---:|---:|---:|---:|"]
        base = rows[0][1]
        for m, med, crash in rows:
            lines.append(f"| {m['ID']} {m['LevelName']} | {med:,.0f} | {int(med * 0.007)} | "
                         f"{med / base:.1f} | {crash:.0%} |")

    # Per vehicle: the first and the last map, against a run without a vehicle on the same map.
    lines += ["", "## Per vehicle on the first and the last map", "",
              f"Median score of every vehicle of the shop on map {first} and map {last} "
              f"({args.runs} seeds for the vehicles of the table above, {args.shop_runs} for "
              "the rest; the same seeds and powers as without a vehicle); *x none* is the "
              "median against the median run without a vehicle on the same map, *x map "
              f"{first}* the last map's median against the first's, *crash* the smaller crash "
              "share of the two maps.", "",
              f"| Vehicle | Map {first} | x none | Map {last} | x none | x map {first} "
              "| Crash | Unfinished |",
              "|---|---:|---:|---:|---:|---:|---:|---:|"]
    n1, n12 = median_score(by[first][0][:args.runs]), median_score(by[last][0][:args.runs])
    per_vehicle = []
    for v in sorted(shop):
        a, b = by[first][v], by[last][v]
        m1, m12 = median_score(a), median_score(b)
        unfinished = sum(not r["finished"] for r in a + b)
        per_vehicle.append((v, m1, m12))
        lines.append(f"| {v} {shop[v]} | {m1:,.0f} | {m1 / max(1, n1):.1f} | {m12:,.0f} | "
                     f"{m12 / max(1, n12):.1f} | {m12 / max(1, m1):.1f} | "
                     f"{min(share(a), share(b)):.0%} | {unfinished} |")
    Path(args.out).write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"wrote {args.out}")
    base = bare[0][1]
    for m, med, crash in bare:
        print(f"no vehicle {m['ID']:2} {m['LevelName']:10} median {med:7,.0f}  "
              f"x{med / base:4.1f}  crash {crash:4.0%}")
    base = summary[0][1]
    for m, med, crash in summary:
        print(f"{m['ID']:2} {m['LevelName']:10} median {med:7,.0f}  x{med / base:4.1f}  "
              f"crash {crash:4.0%}")
    for v, m1, m12 in per_vehicle:
        print(f"vehicle {v:2} {shop[v]:12} map {first} {m1:7,.0f} (x{m1 / max(1, n1):4.1f})  "
              f"map {last} {m12:7,.0f} (x{m12 / max(1, n12):4.1f})  x{m12 / max(1, m1):4.1f}")


if __name__ == "__main__":
    main()
