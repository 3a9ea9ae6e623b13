#!/usr/bin/env bash
# On X11 the window's class names the program as the desktop entry expects.
set -euo pipefail
binary=$1
source "$(dirname "$0")/session.sh"

start_xvfb
QT_QPA_PLATFORM=xcb start_game "$binary"
window=$(xdotool search --sync --name '^Kubrano$' | head -n1)
class=$(xprop -id "$window" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "kubrano", "kubrano.exe"' ] || fail "WM_CLASS is $class"
xdotool windowfocus --sync "$window"
play_a_little
quit_with_f12
