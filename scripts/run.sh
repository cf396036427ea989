#!/usr/bin/env bash
# Builds the default preset and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
if [ -x build/default/graphics_test/graphics_test ]; then
  cd build/default/graphics_test && ./graphics_test --help
else
  echo "graphics_test is not built yet; the engine libraries and their tests are."
fi
