#!/usr/bin/env bash
# The real program in a KDE Plasma session: KWin frames, places and stacks its
# windows, with Plasma's Breeze frames and KWin's default settings.
#
#   kde_test.sh BINARY BUILD wayland   Plasma on Wayland, with its X server: the
#                                      game stays on Wayland and KWin draws the
#                                      frames; BUILD's desktop entry gives the icon
#   kde_test.sh BINARY BUILD x11       Plasma on X11: KWin is the window manager
#
# KWin tells each window's place, owner, stacking and activity through its
# scripting; a screenshot of the Xvfb shows what the player sees: on Wayland
# KWin draws its whole screen into a window there.
set -euo pipefail
binary=$1
build=$2
session=$3
source "$(dirname "$0")/session.sh"

# The same binary on the plain X server first: the memory it needs there.
start_xvfb
screen_display=$DISPLAY
measure_reference_memory "$binary"

# The desktop entry and icons, where KWin looks for applications.
cmake --install "$build" --prefix "$scratch" >/dev/null
start_kwin "$session"

game_stderr=$scratch/stderr
if [ "$session" = wayland ]; then
    WAYLAND_DEBUG=client start_game "$binary" 2>"$game_stderr"
else
    start_game "$binary" 2>"$game_stderr"
fi

# The windows KWin manages, as kwin_windows gives them, in `windows`; the main
# window's line in `main`, the splash's in `splash`.
read_windows() {
    windows=$(kwin_windows)
    main=$(awk '$3 == "false" && $14 == "Kubrano"' <<<"$windows")
    splash=$(awk '$3 == "true" && $14 ~ /^Kubrano/' <<<"$windows")
}
# Fields of a window's line.
id_of() { cut -d' ' -f1 <<<"$1"; }
active() { [ "$(cut -d' ' -f2 <<<"$1")" = true ]; }
owner_of() { cut -d' ' -f4 <<<"$1"; }
keep_above_of() { cut -d' ' -f5 <<<"$1"; }
frame_of() { cut -d' ' -f6-9 <<<"$1"; }

main_shown() { read_windows && [ -n "$main" ]; }
wait_until 20 main_shown || fail "KWin shows no main window: ${windows:-nothing}"

# The route: on Wayland the windows stay there and KWin draws their frames
# (mode 2 of xdg-decoration); nothing goes to its X server.
if [ "$session" = wayland ]; then
    wait_until 10 traced 'zxdg_toplevel_decoration_v1@[0-9]*\.configure(2)' ||
        fail "the frame was not left to KWin"
    [ -z "$(xdotool search --name '^Kubrano$' 2>/dev/null)" ] || fail "a window went to KWin's X server"
    traced 'xdg_toplevel@[0-9]*\.set_app_id("io.github.kubrano.Kubrano")' || fail "the window has no app id"
    x_window=
else
    x_window=$(visible_window '^Kubrano$')
    shot_window=$x_window
fi

# Everything below is seen and typed on the Xvfb. It has no window manager, so
# its keyboard goes to the window under the pointer: on Wayland KWin's, which
# covers the screen.
export DISPLAY=$screen_display

# A window's client area "x y width height": on Wayland the surface KWin shows
# inside the frame, on X11 the X window (argument 2).
client_area() {
    if [ -n "${2:-}" ]; then
        xwininfo -id "$2" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
            /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
    else
        cut -d' ' -f10-13 <<<"$1"
    fi
}
# The rectangle "x y width height" of the Xvfb's screen, as a PNG.
root_crop() {
    local x y w h
    read -r x y w h <<<"$1"
    import -silent -window root png:- | convert png:- -crop "${w}x${h}+$x+$y" +repage png:-
}

# On Wayland the pixel checks look at the main window's client area, cut from
# the Xvfb's screen.
if [ -z "$x_window" ]; then
    client_shot() { root_crop "$(client_area "$main")"; }
    shot_command=client_shot
    shot_window=client
fi

# KWin centres a new window on the screen by its default placement policy;
# the centre may fall on a half pixel.
centred() {
    local x y w h
    read -r x y w h <<<"$(frame_of "$1")"
    [ $((2 * x + w - 1024)) -ge -1 ] && [ $((2 * x + w - 1024)) -le 1 ] &&
        [ $((2 * y + h - 768)) -ge -1 ] && [ $((2 * y + h - 768)) -le 1 ]
}
main_placed() { read_windows && centred "$main"; }
wait_until 10 main_placed || fail "the main window is at $(frame_of "$main"), not centred"

# The icon in the title bar, left of the caption: KWin takes it from the
# desktop entry the app id names (on X11 the window carries it too). The flask's
# blue liquid stands out against Breeze's grey title bar.
icon_shown() {
    local x y client_y count
    read -r x y _ _ <<<"$(frame_of "$main")"
    client_y=$(client_area "$main" "$x_window" | cut -d' ' -f2)
    count=$(root_crop "$x $y 40 $((client_y - y))" |
        convert png:- -fx 'b - r > 0.25' -format '%[fx:round(mean * w * h)]' info:)
    [ "$count" -ge 20 ]
}
wait_until 10 icon_shown || fail "the title bar shows no icon"

# F2 plays in the main window, which KWin gave the keyboard.
main_active() { read_windows && active "$main"; }
wait_until 10 main_active || fail "the main window is not active: $windows"
[ "$session" = x11 ] || wait_until 10 active_on_wayland || fail "the program never took its window for the active one"
play_a_little

# What the player sees, once a game has drawn the board: the board whole in the
# main window, at the size the rule gives, centred. KWin's title bar is taller
# than the layout's, so on X11 the window grows to show the board; on Wayland
# KWin draws a frame whose size no program can learn, and the client area is
# the least that holds the contents.
board_by_the_rule() {
    read_windows
    if [ -n "$x_window" ]; then
        board_seen --outer="$(frame_of "$main" | awk '{ print $3 "x" $4 }')"
    else
        board_seen --least
    fi
}
wait_until 5 board_by_the_rule >/dev/null || fail "$(board_by_the_rule || true)"
centred "$main" || fail "the main window is at $(frame_of "$main"), not centred"
no_gl_driver_mapped

# The splash: centred too, owned by the main window, above it, its picture
# whole and exact.
xdotool key ctrl+s
splash_placed() { read_windows && [ -n "$splash" ] && centred "$splash"; }
wait_until 10 splash_placed || fail "Ctrl+S showed no centred splash window: $windows"
[ "$(owner_of "$splash")" = "$(id_of "$main")" ] || fail "the splash does not belong to the main window: $windows"
# On X11 it asks to stay above all windows; a Wayland window cannot ask.
want_above=true
[ "$session" = x11 ] || want_above=false
[ "$(keep_above_of "$splash")" = "$want_above" ] || fail "the splash's keep-above is not $want_above: $splash"
splash_window=
[ -z "$x_window" ] || splash_window=$(xdotool search --onlyvisible --name '^Kubrano$' | grep -vx "$x_window" | head -n1)
splash_seen() { root_crop "$(client_area "$splash" "$splash_window")" | "$KUBRANO_BOARD_CHECK" --splash -; }
whole_splash

# A click in the main window's lower margin, below the splash, activates the
# main window; KWin keeps the splash above it.
read -r cx cy _ ch <<<"$(client_area "$main" "$x_window")"
click_x=$((cx + 4)) click_y=$((cy + ch - 4))
[ "$click_y" -ge "$(frame_of "$splash" | awk '{ print $2 + $4 }')" ] ||
    fail "the splash covers the main window's lower margin"
xdotool mousemove "$click_x" "$click_y" click 1
wait_until 10 main_active || fail "a click did not activate the main window: $windows"
[ "$(tail -n1 <<<"$windows" | cut -d' ' -f1)" = "$(id_of "$splash")" ] ||
    fail "the splash went behind the main window: $windows"

# A second Ctrl+S brings the open splash to the front: KWin grants it the
# activation the program asks for (xdg_activation_v1 on Wayland).
xdotool key ctrl+s
splash_active() { read_windows && active "$splash"; }
wait_until 10 splash_active || fail "a second Ctrl+S did not bring the splash to the front: $windows"
[ "$session" = x11 ] || traced 'xdg_activation_v1@[0-9]*\.activate(' || fail "the program asked for no activation"

# After a message box the keyboard is the game's again: KWin hands it back.
xdotool mousemove "$click_x" "$click_y" click 1
wait_until 10 main_active || fail "a click did not activate the main window: $windows"
xdotool key F5
box_active() { read_windows && awk '$14 == "kubrano.exe" && $2 == "true"' <<<"$windows" | grep -q .; }
wait_until 10 box_active || fail "the Pause box did not get the keyboard: $windows"
xdotool key Escape
wait_until 10 main_active || fail "the keyboard did not come back to the main window: $windows"

within_reference_memory
quit_with_f12
if [ "$session" = wayland ]; then
    # WAYLAND_DEBUG lines start with a time stamp in brackets; anything else is a complaint.
    if grep -qv '^\[' "$game_stderr"; then fail "the program printed more than the protocol trace"; fi
else
    [ ! -s "$game_stderr" ] || fail "the program printed on standard error"
fi
