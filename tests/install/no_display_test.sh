#!/usr/bin/env bash
# Without a reachable display the program says so in one line and exits 1.
set -euo pipefail
binary=$1
source "$(dirname "$0")/session.sh"

# A display number no server here listens on.
number=900
while [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done

check() {
    local expected=$1
    shift
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        "$@" "$binary" >"$scratch/out" 2>"$scratch/err" || status=$?
    [ "$status" -eq 1 ] || fail "status $status, not 1, for: $*"
    [ ! -s "$scratch/out" ] || fail "printed on stdout for: $*"
    [ "$(cat "$scratch/err")" = "$expected" ] || fail "for $*: got '$(cat "$scratch/err")'"
}

check 'kubrano: cannot open display (DISPLAY is not set)'
check "kubrano: cannot open display \":$number\"" DISPLAY=":$number"
check "kubrano: cannot open display \":$number\"" QT_QPA_PLATFORM=xcb DISPLAY=":$number"
check 'kubrano: cannot open display "kubrano-nowhere"' QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=kubrano-nowhere
check 'kubrano: cannot open display "kubrano-nowhere"' XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=kubrano-nowhere
