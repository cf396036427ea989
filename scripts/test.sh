#!/usr/bin/env bash
# Builds and runs the whole test suite of one preset (default: "default").
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}

# The Vulkan swap-chain tests present into an X window. Without a display, a private Xvfb on
# a free display number (-noreset: it must outlive the tests' clients) lives until we end.
if [ -z "${DISPLAY:-}" ]; then
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  read -r number <"$fifo" || true
  rm -f "$fifo"
  [ -n "${number:-}" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$number
fi
werror=${VYRE_WERROR:-OFF}
cmake --preset "$preset" -DVYRE_WERROR="$werror" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
