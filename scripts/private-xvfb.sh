# shellcheck shell=bash
# Sourced by the shell tests and the benchmark report: scripts/private-xvfb
# in the background, with its display number and process for the caller.

private_xvfb_script=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/private-xvfb

# start_private_xvfb LOG [--depth=N] [--size=WxH] [MORE_XVFB_ARGUMENTS...]
# Starts the server with its messages in LOG and sets `xvfb_pid` and
# `display` (":N"); returns 1 when it did not come up (the script's time limit).
start_private_xvfb() {
    local log=$1
    shift
    local dir
    dir=$(mktemp -d)
    mkfifo "$dir/display"
    "$private_xvfb_script" "$@" >"$dir/display" 2>"$log" &
    # shellcheck disable=SC2034 # for the caller
    xvfb_pid=$!
    display=
    read -r display <"$dir/display" || true
    rm -rf "$dir"
    [ -n "$display" ]
}
