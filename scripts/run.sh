#!/usr/bin/env bash
# Builds what the main job needs and runs it: graphics_test playing its own host
# ("emulate") on the run layout the build lays out in build/default/tessarin. It reads
# bin/x64/kolvar_emulator_settings.txt and, after a successful run, writes
# bin/x64/emulator_result.xml. The exit status is the program's (255 after an error).
# Tests and benchmarks are left to scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
# The program, and the data set it plays (generated into the run layout).
targets=(graphics_test data_set)
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target "${targets[@]}"
run_dir=build/default/tessarin/bin/x64
rm -f "$run_dir/emulator_result.xml"
status=0
(cd "$run_dir" && ../../../graphics_test/graphics_test --emulate) || status=$?
if [ "$status" -eq 0 ] && [ -f "$run_dir/emulator_result.xml" ]; then
  cat "$run_dir/emulator_result.xml"
else
  echo "graphics_test --emulate ended with exit status $status (reason above)." >&2
fi
exit "$status"
