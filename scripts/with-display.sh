#!/usr/bin/env bash
# Runs a command with an X display: the Vulkan tests and benchmarks present into X windows.
# Without DISPLAY, a private Xvfb on a free display number (-noreset: it must outlive the
# command's clients) lives as long as the command.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
read -r number <"$fifo" || true
rm -f "$fifo"
[ -n "${number:-}" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$number
"$@"
