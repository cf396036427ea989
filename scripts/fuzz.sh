#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time over its seed
# corpus (fuzz/corpus/<target>). Usage: fuzz.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
shopt -s nullglob
# The targets run side by side, one core each, so the whole run takes about `seconds`.
mkdir -p build/fuzz/logs
pids=()
names=()
for target in build/fuzz/fuzz/*_fuzzer; do
  name=$(basename "$target")
  corpus=fuzz/corpus/${name%_fuzzer}
  work=build/fuzz/corpus-work/$name
  mkdir -p "$work"
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    "$work" $( [ -d "$corpus" ] && echo "$corpus" ) >"build/fuzz/logs/$name.log" 2>&1 &
  pids+=("$!")
  names+=("$name")
done
failed=0
for i in "${!pids[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  echo "-- ${names[$i]} for ${seconds}s: exit $status"
  tail -n 15 "build/fuzz/logs/${names[$i]}.log"
  [ "$status" -eq 0 ] || failed=1
done
exit "$failed"
