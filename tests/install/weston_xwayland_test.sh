#!/usr/bin/env bash
# The real program in a Weston session that runs an X server for older
# programs: Weston draws no frames for Wayland clients, so the game goes to
# its X server, where Weston frames it, maps no GL driver and plays.
set -euo pipefail
binary=$1
source "$(dirname "$0")/session.sh"

start_xvfb
start_weston --xwayland
x_display=$(grep -oE 'xserver listening on display :[0-9]+' "$scratch/weston.log" | grep -oE ':[0-9]+$') ||
    fail "Weston started no X server"
# As a Weston session hands them to its programs.
export XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=$weston_socket DISPLAY=$x_display
game_stderr=$scratch/stderr
start_game "$binary" 2>"$game_stderr"
window=$(visible_window '^Kubrano$') # on Weston's X server: the game took that route
shot_window=$window
focus_window "$window"
play_a_little
whole_board --outer="$(outer_geometry "$window" | awk '{ print $3 "x" $4 }')"
no_gl_driver_mapped
quit_with_f12
[ ! -s "$game_stderr" ] || fail "the program printed on standard error"
