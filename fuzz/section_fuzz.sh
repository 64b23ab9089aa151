#!/usr/bin/env bash
# Builds fuzz/section_fuzz.cpp with clang's libFuzzer (ASan + UBSan) and runs it for RUNS executions
# (default 1000000), seeded with the shipped section maps and the test fixtures.
set -euo pipefail
runs=${1:-1000000}
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/fuzz"
mkdir -p "$out/corpus"
cd "$root"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Isrc -I/usr/include/utf8cpp -DGLM_FORCE_RADIANS -DGLM_ENABLE_EXPERIMENTAL \
  fuzz/section_fuzz.cpp src/level/Section.cpp src/level/MapProperties.cpp src/engine/json/*.cpp \
  src/engine/core/*.cpp src/engine/routine/*.cpp src/engine/tween/*.cpp -o "$out/section_fuzz"
cp assets/sections/*.json "$out/corpus/"
find tests/fixtures/level -name '*.json' \( -path '*sections*' -o -path '*tiled*' \) -exec cp {} "$out/corpus/" \;
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$out/section_fuzz" -runs="$runs" -max_len=16384 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/" "$out/corpus"
