#!/usr/bin/env bash
# Makes the screenshot of the README and the AppStream listing: the real game
# at three times its size, so that the board's pixels stay crisp, on a virtual
# screen as large as a 4K monitor, framed by openbox; a few seconds of play
# typed by xdotool, then the whole window grabbed with its frame.
#   scripts/screenshot.sh [BINARY] [OUTPUT]   (defaults: build/kubrano doc/screenshot.png)
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(realpath "${1:-build/kubrano}")
output=${2:-doc/screenshot.png}
source tests/install/session.sh

start_xvfb --size=3840x2160
openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
pids+=($!)
manages_the_screen() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
wait_until 10 manages_the_screen || fail "openbox did not start"

QT_SCALE_FACTOR=3 start_game "$binary"
window=$(visible_window '^Kubrano$')
sleep 0.5
xdotool windowactivate --sync "$window"
focus_window "$window"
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
    sleep 0.6 # until the piece has entered the well
    for key in $moves; do tap "$key"; done
    tap space
    sleep 0.6
done
# Grab while the next piece is on its way down: the window and the frame
# openbox drew around it, no more.
sleep 0.5
read -r x y width height < <(outer_geometry "$window")
import -silent -window root -crop "${width}x$height+$x+$y" +repage "$output"
quit_with_f12
echo "wrote $output (${width}x$height)"
