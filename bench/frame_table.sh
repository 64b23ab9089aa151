#!/usr/bin/env bash
# Prints the frame-budget table for LP_NUM_THREADS default, 4 and 1 (one process each: the
# rasterizer reads it when the context is made). Each figure is the fastest of REPS (5) runs: the
# machine is shared, and the fastest run is the one least disturbed.
# Usage: bench/frame_table.sh [bench_frame_budget]
set -euo pipefail
bin=${1:-build/release/bench/bench_frame_budget}
out=$(mktemp -d)
for t in default 4 1; do
  if [ "$t" = default ]; then
    env -u LP_NUM_THREADS SDL_VIDEODRIVER=offscreen "$bin" --benchmark_format=json --benchmark_repetitions=${REPS:-5} --benchmark_min_time=0.5 >"$out/$t.json" 2>/dev/null
  else
    LP_NUM_THREADS=$t SDL_VIDEODRIVER=offscreen "$bin" --benchmark_format=json --benchmark_repetitions=${REPS:-5} --benchmark_min_time=0.5 >"$out/$t.json" 2>/dev/null
  fi
done
python3 - "$out" <<'PY'
import json, sys
d = sys.argv[1]
print(f"{'scene':8} {'threads':>7} {'wall ms':>8} {'cpu ms':>7} {'all cpu':>7} {'draws':>6} {'tris':>7} {'states':>7} {'mallocs':>8} {'(main)':>7} {'peak MB':>8}")
for t in ("default", "4", "1"):
    best = {}
    for b in json.load(open(f"{d}/{t}.json"))["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        key = b["name"].split("/")[0]
        if key not in best or b["real_time"] < best[key]["real_time"]:
            best[key] = b
    for b in best.values():
        name = b["name"].split("/")[0].replace("BM_", "").replace("Frame", "")
        print(f"{name:8} {t:>7} {b['real_time']:8.2f} {b['cpu_ms']:7.2f} {b['all_cpu_ms']:7.2f} {b['draws']:6.0f} {b['tris']:7.0f} "
              f"{b['states']:7.0f} {b['mallocs']:8.1f} {b['mallocs_main']:7.1f} {b['peakRSS_MB']:8.0f}")
PY
rm -rf "$out"
