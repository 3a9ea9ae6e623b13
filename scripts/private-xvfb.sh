# shellcheck shell=bash
# Sourced by the shell tests and the benchmark report: one way to start a
# private X server.

# start_private_xvfb LOG [MORE_XVFB_ARGUMENTS...]
# Starts Xvfb on a display number it picks itself and sets `xvfb_pid` and
# `display` (":N"); returns 1 when the server did not come up within 20 s.
# -noreset: a server that starts over when its last client leaves drops the
# client that connects meanwhile, and the game's display check leaves just
# before Qt connects.
start_private_xvfb() {
    local log=$1
    shift
    local dir number=
    dir=$(mktemp -d)
    mkfifo "$dir/displayfd"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset "$@" 3>"$dir/displayfd" 2>"$log" &
    # shellcheck disable=SC2034 # for the caller
    xvfb_pid=$!
    read -r -t 20 number <"$dir/displayfd" || true
    rm -rf "$dir"
    [ -n "$number" ] || return 1
    # shellcheck disable=SC2034 # for the caller
    display=":$number"
}
