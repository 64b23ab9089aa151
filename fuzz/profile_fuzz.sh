#!/usr/bin/env bash
# Builds the player-data fuzz targets with clang's libFuzzer (ASan + UBSan) and runs each for RUNS
# executions (default 1000000): sealed_value (opening a sealed preference value), ntp_reply (a time
# server's reply through the client over loopback UDP), remote_config (the remote settings reader).
# Usage: fuzz/profile_fuzz.sh [RUNS] [TARGET...]
set -euo pipefail
runs=${1:-1000000}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(sealed_value ntp_reply remote_config)
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/fuzz"
mkdir -p "$out"
cd "$root"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -Isrc -I/usr/include/utf8cpp "-DKESTRIX_SOURCE_DIR=\"$root\"")
declare -A sources=(
  [sealed_value]="src/engine/services/DesCipher.cpp src/engine/core/Logger.cpp src/profile/ValueText.cpp"
  [ntp_reply]="src/engine/services/NtpClient.cpp src/engine/core/Logger.cpp src/profile/TimeNtpConversion.cpp"
  [remote_config]="src/engine/services/RemoteConfig.cpp src/engine/services/AppSettings.cpp src/engine/services/Paths.cpp src/engine/core/Logger.cpp src/profile/RSettings.cpp src/profile/DefaultSettings.cpp src/profile/ValueText.cpp"
)
declare -A libs=([sealed_value]="-lnettle" [ntp_reply]="" [remote_config]="")
declare -A seeds=(
  [sealed_value]='05Cm69YUkDZzkAErFO+sj8A==|0AAAAAAAAAAA=|1True|1-1250|11,2,3|3a;b c'
  [ntp_reply]=''
  [remote_config]='{"ReviveCost": 80, "tm.UseServerTime": false, "nums": "4 x 6"}|{"FreeChestRaw": "2,1,x"}|[1,2]'
)
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export KESTRIX_ASSETS=${KESTRIX_ASSETS:-$root/assets}
for t in "${targets[@]}"; do
  echo "== $t"
  # shellcheck disable=SC2086
  clang++ "${flags[@]}" "fuzz/${t}_fuzz.cpp" ${sources[$t]} -o "$out/${t}_fuzz" ${libs[$t]}
  corpus="$out/${t}_corpus"
  mkdir -p "$corpus"
  IFS='|' read -r -a list <<< "${seeds[$t]}"
  i=0
  for s in "${list[@]}"; do printf '%s' "$s" > "$corpus/seed$i"; i=$((i + 1)); done
  if [ "$t" = ntp_reply ]; then
    # A good reply (2024-01-01, a half second) and a kiss-of-death.
    printf '\x24\x02\x00\x00%36s\xe9\x3c\x7f\x00\x80\x00\x00\x00' '' | tr ' ' '\0' > "$corpus/good"
    printf '\x24\x00\x00\x00%36s\xe9\x3c\x7f\x00\x80\x00\x00\x00' '' | tr ' ' '\0' > "$corpus/kod"
  fi
  "$out/${t}_fuzz" -runs="$runs" -max_len=1024 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/${t}-" "$corpus"
done
