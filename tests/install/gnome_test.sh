#!/usr/bin/env bash
# The real program in a GNOME session on Wayland: GNOME's compositor, mutter,
# headless, draws no frames for Wayland clients.
#
#   gnome_test.sh BINARY xwayland     the session as players have it, with its X
#                                     server: the game goes there, and GNOME frames,
#                                     centres and focuses its windows
#   gnome_test.sh BINARY wayland-only no X server: the game stays on Wayland and
#                                     Qt draws its frame, the window sized by it
set -euo pipefail
binary=$1
session=$2
source "$(dirname "$0")/session.sh"

in_xwayland_session() {
    # The same binary on a plain X server first: the memory it needs there.
    start_xvfb
    measure_reference_memory "$binary"

    start_mutter
    game_stderr=$scratch/stderr
    start_game "$binary" 2>"$game_stderr"
    local window
    window=$(visible_window '^Kubrano$') # on GNOME's X server: the game took that route
    shot_window=$window
    placed() {
        local x y w h
        read -r x y w h <<<"$(outer_geometry "$window")"
        [ "$w" -eq 230 ] && [ "$h" -ge 384 ] && [ "$x" -eq $(((1024 - w) / 2)) ] && [ "$y" -eq $(((768 - h) / 2)) ]
    }
    wait_until 10 placed || fail "the main window is at $(outer_geometry "$window"), not centred at 230 x 384 or taller"
    local top
    top=$(xprop -id "$window" _NET_FRAME_EXTENTS | grep -oE '= [0-9]+, [0-9]+, [0-9]+' | awk -F', ' '{ print $3 }' || true)
    [ "${top:-0}" -gt 0 ] || fail "GNOME drew no title bar: $(xprop -id "$window" _NET_FRAME_EXTENTS)"
    focus_window "$window"
    play_a_little
    # GNOME's title bar is taller than the layout's: the window grows to show the whole board.
    local outer
    outer=$(outer_geometry "$window" | awk '{ print $3 "x" $4 }')
    whole_board --outer="$outer"
    no_gl_driver_mapped

    # The splash: centred too, and GNOME keeps it above the main window it belongs to.
    xdotool key ctrl+s
    local splash
    two_windows() { [ "$(xdotool search --onlyvisible --name '^Kubrano$' | wc -l)" -ge 2 ]; }
    wait_until 10 two_windows || fail "Ctrl+S showed no splash window"
    splash=$(xdotool search --onlyvisible --name '^Kubrano$' | grep -vx "$window" | head -n1)
    splash_centred() {
        local x y w h
        read -r x y w h <<<"$(outer_geometry "$splash")"
        [ "$x" -eq $(((1024 - w) / 2)) ] && [ "$y" -eq $(((768 - h) / 2)) ]
    }
    wait_until 10 splash_centred || fail "the splash is at $(outer_geometry "$splash"), not centred"
    [ "$(printf '%d' "$(xprop -id "$splash" WM_TRANSIENT_FOR | grep -oE '0x[0-9a-f]+$')")" = "$window" ] ||
        fail "the splash does not belong to the main window: $(xprop -id "$splash" WM_TRANSIENT_FOR)"
    xdotool windowactivate "$window" 2>/dev/null || true
    splash_on_top() {
        [ "$(printf '%d' "$(xprop -root _NET_CLIENT_LIST_STACKING | grep -oE '0x[0-9a-f]+$')")" = "$splash" ]
    }
    wait_until 5 splash_on_top || fail "the splash went behind the main window"

    # After a message box the keyboard is the game's again: F12 reaches it.
    focus_window "$window"
    xdotool key F5
    local box
    box=$(visible_window '^kubrano\.exe$')
    active() { [ "$(printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | grep -oE '0x[0-9a-f]+$')")" = "$1" ]; }
    wait_until 10 active "$box" || fail "the Pause box did not get the keyboard"
    xdotool key Escape
    wait_until 10 active "$window" || fail "the keyboard did not come back to the main window"

    local peak_kb
    peak_kb=$(peak_memory_kb)
    # A GL driver or Qt's Wayland client would cost tens of megabytes more.
    [ "$peak_kb" -le $((reference_kb * 3 / 2)) ] ||
        fail "peak memory ${peak_kb} kB against ${reference_kb} kB on a plain X server"
    quit_with_f12
    [ ! -s "$game_stderr" ] || fail "the program printed on standard error"
}

in_wayland_only_session() {
    # Nested in a window of an X server that only the test uses: its keys and its picture.
    start_xvfb
    start_mutter --nested --no-x11
    game_stderr=$scratch/trace
    WAYLAND_DEBUG=client start_game "$binary" 2>"$game_stderr"
    export DISPLAY=$nested_display
    traced() { grep -q -- "$1" "$game_stderr"; }
    wait_until 20 traced 'xdg_toplevel@[0-9]*\.set_title("Kubrano")' || fail "the main window never appeared"
    wait_until 10 traced 'wl_surface@[0-9]*\.attach' || fail "the window never showed a picture"
    # GNOME offers no frames, so Qt draws one, and the window's size follows it.
    ! traced '"zxdg_decoration_manager_v1"' || fail "mutter offers to draw frames after all"
    local first_geometry
    first_geometry=$(sed -n '/wl_surface@[0-9]*\.attach/q;p' "$game_stderr" |
        grep -oE 'set_window_geometry\(0, 0, [0-9]+, [0-9]+\)' | tail -n1)
    [[ $first_geometry =~ ^set_window_geometry\(0,\ 0,\ ([0-9]+),\ ([0-9]+)\)$ ]] ||
        fail "the first picture came without a window geometry"
    local outer="${BASH_REMATCH[1]}x${BASH_REMATCH[2]}"
    local screen_window
    screen_window=$(xwininfo -root -children | awk '$2 == "\"mutter\":" { print $1; exit }')
    [ -n "$screen_window" ] || fail "mutter drew into no window"
    focus_window "$(printf '%d' "$screen_window")"
    play_a_little
    whole_board --outer="$outer"
    quit_with_f12
    if grep -qv '^\[' "$game_stderr"; then fail "the program printed more than the protocol trace"; fi
}

case "$session" in
xwayland) in_xwayland_session ;;
wayland-only) in_wayland_only_session ;;
*) fail "no session named '$session'" ;;
esac
