#!/usr/bin/env bash
# Makes the README's screenshot: the real game in a virtual display, a few
# seconds of play typed by xdotool, then the window grabbed.
#   scripts/screenshot.sh [BINARY] [OUTPUT]   (defaults: build/kubrano doc/screenshot.png)
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(realpath "${1:-build/kubrano}")
output=${2:-doc/screenshot.png}
source tests/install/session.sh

start_xvfb
start_game "$binary"
window=$(xdotool search --sync --name '^Kubrano$' | head -n1)
sleep 0.5
xdotool windowfocus --sync "$window"
xdotool key F2
sleep 0.5
# The game samples held keys once a tick, so each key is held for a few ticks.
tap() {
    xdotool keydown "$1"
    sleep 0.08
    xdotool keyup "$1"
    sleep 0.12
}
# Each piece goes to its own place, so the stack shows a few shapes and gaps.
placements=("Left Left Left Left" "Right Right Right Right" "Up Left Left" "Up Right Right" "Right")
for moves in "${placements[@]}"; do
    sleep 0.6  # until the piece has entered the well
    for key in $moves; do tap "$key"; done
    tap space
    sleep 0.6
done
# Grab while the next piece is on its way down.
sleep 0.5
import -window "$window" "$output"
quit_with_f12
echo "wrote $output"
