#!/usr/bin/env bash
# The real program in a GNOME session on Wayland: GNOME's compositor, mutter,
# headless, draws no frames for Wayland clients.
#
#   gnome_test.sh BINARY xwayland     the session as players have it, with its X
#                                     server: the game goes there, and GNOME frames,
#                                     centres and focuses its windows
#   gnome_test.sh BINARY wayland-only no X server: the game stays on Wayland and
#                                     Qt draws its frame, the window sized by it
#   gnome_test.sh BINARY scale2       with its X server on a 2048 x 1536 screen at
#                                     scale 2, GNOME's default whole-number mode:
#                                     X programs are told twice the density
#   gnome_test.sh BINARY framebuffer2 the same with scale-monitor-framebuffer, where
#                                     mutter would enlarge X programs' windows: the
#                                     game stays on Wayland and draws at scale 2
set -euo pipefail
binary=$1
session=$2
source "$(dirname "$0")/session.sh"

# GNOME's settings for the session, as a user's dconf database holds them,
# read by mutter and the settings daemon: `gnome_settings` lines of a dconf
# keyfile, written before mutter starts.
gnome_settings() {
    export XDG_CONFIG_HOME=$scratch/config
    mkdir -p "$XDG_CONFIG_HOME/dconf" "$scratch/dconf-keyfiles"
    printf '%s\n' "$@" >"$scratch/dconf-keyfiles/session"
    dconf compile "$XDG_CONFIG_HOME/dconf/user" "$scratch/dconf-keyfiles" || fail "dconf could not compile the settings"
}

# GNOME's settings daemon for X programs on mutter's X server and session bus:
# it tells them the density (Xft.dpi) that the monitors' scale gives.
start_gsd_xsettings() {
    local bus
    bus=$(tr '\0' '\n' <"/proc/${pids[-1]}/environ" | sed -n 's/^DBUS_SESSION_BUS_ADDRESS=//p')
    [ -n "$bus" ] || fail "mutter has no session bus"
    DBUS_SESSION_BUS_ADDRESS=$bus /usr/libexec/gsd-xsettings >"$scratch/gsd-xsettings.log" 2>&1 &
    pids+=($!)
    # xprop shows the tab after the name as \t.
    told() { xprop -root RESOURCE_MANAGER | grep -qE "Xft\\.dpi:(\\\\t|[[:space:]])+$1\\\\n"; }
    wait_until 20 told "$1" || fail "gsd-xsettings did not tell X programs Xft.dpi $1"
}

# Gives nested mutter's window the keyboard, which it hands to the game.
focus_nested_mutter() {
    local screen_window
    screen_window=$(xwininfo -root -children | awk '$2 == "\"mutter\":" { print $1; exit }')
    [ -n "$screen_window" ] || fail "mutter drew into no window"
    focus_window "$(printf '%d' "$screen_window")"
    # With the keyboard the compositor activates the game's window; Qt takes
    # keys for shortcuts only once it has applied that, acknowledging the
    # configure that came with the keyboard, and drops the ones before (F2
    # lost when a slow start, the sanitizers', acknowledged late).
    wait_until 10 active_on_wayland || fail "the game's window did not take the activation"
}

# The main window of the game started by start_game, once centred on a
# `width` x `height` screen, on mutter's X server, within `slack` device pixels
# (0 unless given: Qt places windows in its own pixels, which are larger on a
# scaled screen); sets `window` and `outer` ("WxH" in device pixels, frame
# included).
centred_main_window() {
    local screen_width=$1 screen_height=$2 slack=${3:-0}
    window=$(visible_window '^Kubrano$') # on GNOME's X server: the game took that route
    shot_window=$window
    centred() {
        local x y w h
        read -r x y w h <<<"$(outer_geometry "$window")"
        outer=${w}x$h
        local dx=$((x - (screen_width - w) / 2)) dy=$((y - (screen_height - h) / 2))
        [ "${dx#-}" -le "$slack" ] && [ "${dy#-}" -le "$slack" ]
    }
    wait_until 10 centred || fail "the main window is at $(outer_geometry "$window"), not centred"
}

in_xwayland_session() {
    # The same binary on a plain X server first: the memory it needs there.
    start_xvfb
    measure_reference_memory "$binary"

    start_mutter
    game_stderr=$scratch/stderr
    start_game "$binary" 2>"$game_stderr"
    local window outer
    centred_main_window 1024 768
    local top
    top=$(xprop -id "$window" _NET_FRAME_EXTENTS | grep -oE '= [0-9]+, [0-9]+, [0-9]+' | awk -F', ' '{ print $3 }' || true)
    [ "${top:-0}" -gt 0 ] || fail "GNOME drew no title bar: $(xprop -id "$window" _NET_FRAME_EXTENTS)"
    focus_window "$window"
    play_a_little
    # GNOME's title bar is taller than the layout's: the window grows to show the whole board.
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

    within_reference_memory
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
    wait_until 20 traced 'xdg_toplevel@[0-9]*\.set_title("Kubrano")' || fail "the main window never appeared"
    local outer
    outer=$(first_picture_outer "$game_stderr")
    # GNOME offers no frames, so Qt draws one, and the window's size follows it.
    ! traced '"zxdg_decoration_manager_v1"' || fail "mutter offers to draw frames after all"
    focus_nested_mutter
    play_a_little
    whole_board --outer="$outer"
    quit_with_f12
    if grep -qv '^\[' "$game_stderr"; then fail "the program printed more than the protocol trace"; fi
}

in_scaled_session() {
    gnome_settings '[org/gnome/desktop/interface]' 'scaling-factor=uint32 2'
    mutter_backend=(--headless --virtual-monitor 2048x1536)
    start_mutter
    start_gsd_xsettings 192
    game_stderr=$scratch/stderr
    start_game "$binary" 2>"$game_stderr"
    local window outer
    centred_main_window 2048 1536 1
    focus_window "$window"
    shot_scale=2
    play_a_little
    # GNOME draws its title bar at twice the height too: the window grows by it.
    whole_board --outer="$outer"
    xdotool key ctrl+s
    two_windows() { [ "$(xdotool search --onlyvisible --name '^Kubrano$' | wc -l)" -ge 2 ]; }
    wait_until 10 two_windows || fail "Ctrl+S showed no splash window"
    shot_window=$(xdotool search --onlyvisible --name '^Kubrano$' | grep -vx "$window" | head -n1)
    whole_splash
    no_gl_driver_mapped
    quit_with_f12
    [ ! -s "$game_stderr" ] || fail "the program printed on standard error"
}

in_framebuffer_scaled_session() {
    gnome_settings '[org/gnome/mutter]' "experimental-features=['scale-monitor-framebuffer']"
    # Nested, so that the screen can be seen: its monitor at scale 2. Nested
    # mutter shows its screen in a window of the screen's logical size, halved;
    # the game's picture, drawn in 2 x 2 blocks, comes out of that exactly as at
    # scale 1, while the trace tells that it was drawn at scale 2.
    start_xvfb --size=2048x1536
    export MUTTER_DEBUG_DUMMY_MODE_SPECS=2048x1536 MUTTER_DEBUG_DUMMY_MONITOR_SCALES=2
    start_mutter --nested
    start_game_on_wayland_at_scale 2 "$binary"
    local outer
    outer=$(first_picture_outer "$game_stderr")
    export DISPLAY=$nested_display
    focus_nested_mutter
    play_a_little
    whole_board --outer="$outer"
    quit_with_f12
    if grep -qv '^\[' "$game_stderr"; then fail "the program printed more than the protocol trace"; fi
}

case "$session" in
xwayland) in_xwayland_session ;;
wayland-only) in_wayland_only_session ;;
scale2) in_scaled_session ;;
framebuffer2) in_framebuffer_scaled_session ;;
*) fail "no session named '$session'" ;;
esac
