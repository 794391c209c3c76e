#!/usr/bin/env python3
"""Plays every map with no vehicle and with three vehicles through the simulation mode and
writes the balance table, docs/balance.md: median and quartile score and coins per map, and how
much of the score the crash itself makes (hits, bone breaks, torn limbs and vehicle parts)
against the acrobatics (air time and flips).

    python3 tools/balance.py [--build build] [--runs 20] [--out docs/balance.md]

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
VEHICLES = [0, 1, 7, 14]  # none, the first, a middle and a late vehicle of the shop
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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=str(ROOT / "build"))
    ap.add_argument("--runs", type=int, default=20)
    ap.add_argument("--out", default=str(ROOT / "docs/balance.md"))
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()
    exe = str(Path(args.build) / "wreckdoll")
    maps = json.loads((ROOT / "assets/Data/Map.json").read_text(encoding="utf-8"))
    shop = {e["ID"]: e["NameVehicle"]
            for e in json.loads((ROOT / "assets/Data/VehicleShop.json").read_text())}
    jobs = [(m["ID"], v, s) for m in maps for v in VEHICLES for s in range(1, args.runs + 1)]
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
        all_scores, all_crash = [], []
        for v in VEHICLES:
            rs = by[m["ID"]][v]
            scores = [r["score"] for r in rs]
            coins = [r["coins"] for r in rs]
            crash = [sum(r["categories"][c] for c in CRASH) for r in rs]
            sq, cq = quartiles(scores), quartiles(coins)
            share = statistics.median(crash) / max(1, sq[1])
            unfinished = sum(not r["finished"] for r in rs)
            all_scores += scores
            all_crash += crash
            lines.append(f"| {m['ID']} {m['LevelName']} | {shop[v]} | {sq[0]:,.0f} | "
                         f"{sq[1]:,.0f} | {sq[2]:,.0f} | {cq[0]:.0f} | {cq[1]:.0f} | "
                         f"{cq[2]:.0f} | {share:.0%} | {unfinished} |")
        rs = by[m["ID"]][0]
        solo = [r["score"] for r in rs]
        bare.append((m, statistics.median(solo),
                     statistics.median([sum(r["categories"][c] for c in CRASH) for r in rs])
                     / max(1, statistics.median(solo))))
        summary.append((m, statistics.median(all_scores),
                        statistics.median(all_crash) / max(1, statistics.median(all_scores))))
    for title, rows in (("Per map without a vehicle", bare),
                        ("Per map, no vehicle and the three vehicles together", summary)):
        lines += ["", f"## {title}", "",
                  "| Map | Median score | Median coins | x map 1 | Crash share |",
                  "|---|---:|---:|---:|---:|"]
        base = rows[0][1]
        for m, med, share in rows:
            lines.append(f"| {m['ID']} {m['LevelName']} | {med:,.0f} | {int(med * 0.007)} | "
                         f"{med / base:.1f} | {share:.0%} |")
    Path(args.out).write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"wrote {args.out}")
    base = bare[0][1]
    for m, med, share in bare:
        print(f"no vehicle {m['ID']:2} {m['LevelName']:10} median {med:7,.0f}  "
              f"x{med / base:4.1f}  crash {share:4.0%}")
    base = summary[0][1]
    for m, med, share in summary:
        print(f"{m['ID']:2} {m['LevelName']:10} median {med:7,.0f}  x{med / base:4.1f}  "
              f"crash {share:4.0%}")


if __name__ == "__main__":
    main()
