#!/usr/bin/env bash
# The real program in a Weston session that runs an X server for older
# programs. Weston draws no frames for Wayland clients, so the game goes to
# its X server, where Weston frames it, maps no GL driver and plays, with
# the whole board. On a scaled output Weston would enlarge that X server's
# windows, blurred: there the game stays on Wayland, in Qt's own frame, and
# draws at the output's scale, exactly.
#
#   weston_xwayland_test.sh BINARY [SCALE]   Weston's output scaled by SCALE (1 unless given)
set -euo pipefail
binary=$1
scale=${2:-1}
source "$(dirname "$0")/session.sh"

start_xvfb --size=2048x1536
start_weston --xwayland --scale="$scale"
x_display=$(grep -oE 'xserver listening on display :[0-9]+' "$scratch/weston.log" | grep -oE ':[0-9]+$') ||
    fail "Weston started no X server"
weston_window=$DISPLAY
# As a Weston session hands them to its programs.
export XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=$weston_socket DISPLAY=$x_display
game_stderr=$scratch/stderr
if [ "$scale" = 1 ]; then
    start_game "$binary" 2>"$game_stderr"
    window=$(visible_window '^Kubrano$') # on Weston's X server: the game took that route
    shot_window=$window
    focus_window "$window"
    play_a_little
    whole_board --outer="$(outer_geometry "$window" | awk '{ print $3 "x" $4 }')"
    no_gl_driver_mapped
    quit_with_f12
    [ ! -s "$game_stderr" ] || fail "the program printed on standard error"
    exit 0
fi

start_game_on_wayland_at_scale "$scale" "$binary"
outer=$(first_picture_outer "$game_stderr" "$scale")
# Weston's screen in its window of the X server the test started.
export DISPLAY=$weston_window
shot_scale=$scale
play_a_little
whole_board --outer="$outer"
quit_with_f12
if grep -qv '^\[' "$game_stderr"; then fail "the program printed more than the protocol trace"; fi
