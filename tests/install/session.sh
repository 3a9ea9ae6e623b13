# Shared by the shell tests: private display servers and a few seconds of play.
# Sourced; every helper fails the test with a message on the first fault.

# Where a test keeps the program's standard error, if it keeps it: shown on a
# failure, so that a sanitizer's report says why the program ended.
game_stderr=

fail() {
    echo "FAIL: $*" >&2
    if [ -n "$game_stderr" ] && [ -s "$game_stderr" ]; then
        echo "--- the program's standard error, Wayland protocol trace left out:" >&2
        grep -v '^\[' "$game_stderr" >&2 || true
    fi
    exit 1
}

scratch=$(mktemp -d)
pids=()
cleanup() {
    # Newest first: a compositor goes before the X server it draws into.
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# A private runtime directory, as a desktop session gives one.
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# shellcheck source=scripts/private-xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/private-xvfb.sh"

# Starts Xvfb on a free display number and exports DISPLAY.
start_xvfb() {
    local started=0
    start_private_xvfb "$scratch/xvfb.log" && started=1
    pids+=("$xvfb_pid")
    [ "$started" = 1 ] || fail "Xvfb did not start"
    export DISPLAY=$display
}

# Polls `command...` every 0.2 s until it succeeds, at most `seconds`.
wait_until() {
    local seconds=$1
    shift
    local end=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.2
    done
}

# Topmost screen row showing `colour` (#RRGGBB), or nothing.
top_row_of() {
    local box
    box=$(import -silent -window root png:- 2>/dev/null |
        convert png:- -fill black +opaque "$1" -format '%@' info: 2>/dev/null)
    case "$box" in
    0x0*) ;;
    *) echo "${box##*+}" ;;
    esac
}

FALLING='#AEC9E4'
FIXED='#EB375D'

shows_falling_piece() { [ -n "$(top_row_of "$FALLING")" ]; }
shows_fixed_piece() { [ -n "$(top_row_of "$FIXED")" ]; }
falling_piece_below() {
    local row
    row=$(top_row_of "$FALLING")
    [ -n "$row" ] && [ "$row" -gt "$1" ]
}

# The first mapped window named `pattern`, waiting for it; a window is named
# before it is mapped, and an unmapped one cannot take the focus.
visible_window() {
    xdotool search --sync --onlyvisible --name "$1" | head -n1
}

# Gives window `id` the keyboard focus and checks that it took it: without a
# window manager a focus asked for too early fails, and every key after it is lost.
focus_window() {
    has_focus() {
        xdotool windowfocus "$1" 2>/dev/null
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
    }
    wait_until 5 has_focus "$1" || fail "window $1 never took the keyboard focus"
}

# With the game window focused: F2 starts a game, a piece appears and falls,
# and Space drops it to rest.
play_a_little() {
    xdotool key F2
    wait_until 10 shows_falling_piece || fail "F2 brought no piece"
    local first
    first=$(top_row_of "$FALLING")
    wait_until 5 falling_piece_below "$first" || fail "the piece did not fall"
    xdotool key space
    wait_until 5 shows_fixed_piece || fail "Space did not drop the piece to rest"
}

# F12 ends the program (started by start_game) with status 0.
quit_with_f12() {
    xdotool key F12
    local status=0
    wait "$game" || status=$?
    [ "$status" -ne 124 ] || fail "F12 did not end the program"
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# Fails when the program started by start_game has a GL driver mapped: it
# paints on the CPU, and a driver costs tens of megabytes. The dispatch
# libraries Qt links (libEGL, libGLX, libGLdispatch) and SDL's libgbm are no drivers.
no_gl_driver_mapped() {
    local pid found
    pid=$(pgrep -P "$game" | head -n1) # below `timeout`
    [ -n "$pid" ] || fail "the program is not running"
    found=$(grep -oE '[^ ]*(libEGL_mesa|libGLX_mesa|_dri\.so)[^ ]*' "/proc/$pid/maps" | sort -u | tr '\n' ' ' || true)
    [ -z "$found" ] || fail "the program mapped a GL driver: $found"
}

# Starts the game in the background under a time limit; sets `game`.
start_game() {
    SDL_AUDIODRIVER=dummy timeout 60 "$@" &
    game=$!
}
