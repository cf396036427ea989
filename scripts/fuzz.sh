#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time over its seed
# corpus (fuzz/corpus/<target>). Usage: fuzz.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
shopt -s nullglob
for target in build/fuzz/fuzz/*_fuzzer; do
  name=$(basename "$target")
  corpus=fuzz/corpus/${name%_fuzzer}
  work=build/fuzz/corpus-work/$name
  mkdir -p "$work"
  echo "-- $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    "$work" $( [ -d "$corpus" ] && echo "$corpus" ) 2>&1 | tail -n 15
done
