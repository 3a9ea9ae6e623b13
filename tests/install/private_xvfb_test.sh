#!/usr/bin/env bash
# scripts/private-xvfb, as the shell tests and the benchmark report start it:
# a display of the depth asked for, and a server that cannot start is told at
# once rather than after the time limit.
set -euo pipefail
source "$(dirname "$0")/session.sh"

# depth, size asked for (-: none, the default), size expected
while read -r depth size expected; do
    [ "$size" != - ] || size=
    start_private_xvfb "$scratch/xvfb-$depth.log" "--depth=$depth" ${size:+"--size=$size"}
    pids+=("$xvfb_pid")
    [[ $display =~ ^:[0-9]+$ ]] || fail "depth $depth: display '$display'"
    root=$(DISPLAY=$display xwininfo -root) || fail "depth $depth: no server on $display"
    grep -q "Depth: $depth\$" <<<"$root" || fail "depth $depth: the root window says $(grep Depth <<<"$root")"
    seen=$(awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w "x" h }' <<<"$root")
    [ "$seen" = "$expected" ] || fail "depth $depth, size '$size': the screen is $seen, not $expected"
done <<'EOF2'
16 - 1024x768
24 3840x2160 3840x2160
EOF2

# A dense screen, as the scaled desktops' tests ask for.
start_private_xvfb "$scratch/xvfb-large.log" --size=2048x1536
pids+=("$xvfb_pid")
DISPLAY=$display xwininfo -root | grep -q 'geometry 2048x1536+0+0' || fail "--size=2048x1536 gave another screen"

# Xvfb knows no screen of 7 bits per pixel and ends at once.
started=$SECONDS
if start_private_xvfb "$scratch/xvfb-7.log" --depth=7; then
    pids+=("$xvfb_pid")
    fail "a 7-bit server reported display $display"
fi
[ $((SECONDS - started)) -lt 10 ] || fail "a server that could not start was reported after $((SECONDS - started)) s"
echo "PASS"
