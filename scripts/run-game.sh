#!/usr/bin/env bash
# Starts the game, or explains plainly why it cannot open a window here.
set -euo pipefail
game="$1"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Kubrano needs a graphical display, and none is set (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
  echo "Start it from a desktop session, or in a virtual display:  xvfb-run -s '-screen 0 1024x768x24' $game" >&2
  exit 1
fi
exec "$game"
