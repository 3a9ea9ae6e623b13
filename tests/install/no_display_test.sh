#!/usr/bin/env bash
# Without a reachable display the program says so in one line and exits 1,
# and the manual page's EXIT STATUS gives each of those lines.
set -euo pipefail
binary=$1
manual=$2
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
    messages+=("$(sed -E 's/display "[^"]*"/display "NAME"/' <<<"$expected")")
}
messages=()

check 'kubrano: cannot open display (DISPLAY is not set)'
check "kubrano: cannot open display \":$number\"" DISPLAY=":$number"
check "kubrano: cannot open display \":$number\"" QT_QPA_PLATFORM=xcb DISPLAY=":$number"
check 'kubrano: cannot open display "kubrano-nowhere"' QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=kubrano-nowhere
check 'kubrano: cannot open display "kubrano-nowhere"' XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=kubrano-nowhere
check 'kubrano: cannot open display "wayland-0"' QT_QPA_PLATFORM=wayland

# As a reader sees the page: bold and underline overstrikes taken out, lines joined.
shown=$(mandoc -Tutf8 -Owidth=1000 "$manual" | sed 's/.\x08//g' | sed -n '/^EXIT STATUS/,/^SEE ALSO/p' | tr -s ' \n' ' ')
for message in "${messages[@]}"; do
    grep -qF "$message" <<<"$shown" || fail "the manual page's EXIT STATUS does not give '$message'"
done
