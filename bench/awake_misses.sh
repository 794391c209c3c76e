#!/bin/sh
# Instructions and misses of one core's L2 cache per awake body-step at 100 and 3,000 bodies,
# counted by callgrind (AwakeBodies/Fixed in physics_bench.cpp, only the timed steps). Unlike
# times on a shared machine these counts repeat exactly, so they tell whether a change makes the
# step's work or its memory traffic grow with the world. Needs valgrind and a Release build;
# takes about six minutes. Usage: bench/awake_misses.sh [build dir]
set -eu
build=${1:-build}
bench=$build/bench/bench_physics_bench
[ -x "$bench" ] || { echo "no $bench: build first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
l2=$(getconf LEVEL2_CACHE_SIZE 2>/dev/null || echo 0)
ways=$(getconf LEVEL2_CACHE_ASSOC 2>/dev/null || echo 0)
[ "${l2:-0}" -gt 0 ] || l2=1048576
[ "${ways:-0}" -gt 0 ] || ways=16
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for n in 100 3000; do
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TimeStep*' \
    --cache-sim=yes --I1=32768,8,64 --D1=32768,8,64 --LL="$l2,$ways,64" \
    --callgrind-out-file="$tmp/cg.$n" "$bench" --benchmark_filter="AwakeBodies/Fixed/$n/" \
    >"$tmp/out.$n" 2>"$tmp/log.$n" &
done
wait
echo "per awake body-step (360,000 body-steps each; L2 of $l2 bytes, $ways ways)"
awk '
  /^events:/ { for (i = 2; i <= NF; ++i) col[$i] = i }
  /^summary:/ {
    n = (FILENAME ~ /cg\.100$/) ? 100 : 3000
    ir[n] = $(col["Ir"]); miss[n] = $(col["DLmr"]) + $(col["DLmw"])
  }
  END {
    printf "%8s %14s %14s\n", "bodies", "instructions", "L2 misses"
    for (k = 0; k < 2; ++k) {
      n = k ? 3000 : 100
      printf "%8d %14.0f %14.1f\n", n, ir[n] / 360000, miss[n] / 360000
    }
    printf "3,000 / 100: instructions %.3fx\n", ir[3000] / ir[100]
  }' "$tmp/cg.100" "$tmp/cg.3000"
