#!/usr/bin/env bash
# On X11 the window's class names the program as the desktop entry expects,
# and the program plays without a GL driver.
set -euo pipefail
binary=$1
source "$(dirname "$0")/session.sh"

start_xvfb
QT_QPA_PLATFORM=xcb start_game "$binary"
window=$(visible_window '^Kubrano$')
shot_window=$window
class=$(xprop -id "$window" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "kubrano", "kubrano.exe"' ] || fail "WM_CLASS is $class"
focus_window "$window"
play_a_little
# Without a window manager the window is the outer size, and the board whole in it.
whole_board --outer=230x384
no_gl_driver_mapped
quit_with_f12
