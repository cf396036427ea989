#!/usr/bin/env bash
# Builds and runs the whole test suite of one preset (default: "default").
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
werror=${VYRE_WERROR:-OFF}
cmake --preset "$preset" -DVYRE_WERROR="$werror" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
bash scripts/with-display.sh ctest --preset "$preset"
