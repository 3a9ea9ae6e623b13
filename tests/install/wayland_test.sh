#!/usr/bin/env bash
# The real program on Wayland: a Weston compositor drawing into Xvfb gives a
# seat that xdotool types into. The window must carry the desktop entry's id
# and a title bar with its caption (Weston leaves frames to the program), show
# the whole board at the size by the rule, play, and print nothing but the
# protocol trace.
set -euo pipefail
binary=$1
source "$(dirname "$0")/session.sh"

start_xvfb
start_weston
game_stderr=$scratch/trace
WAYLAND_DISPLAY=$weston_socket QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client start_game "$binary" 2>"$game_stderr"
wait_until 20 traced 'xdg_toplevel@[0-9]*\.set_app_id("io.github.kubrano.Kubrano")' ||
    fail "the window never got the desktop entry's app id"
traced 'xdg_toplevel@[0-9]*\.set_title("Kubrano")' || fail "the window has no title"
# The window's outer size, Qt's frame included, from the first picture on.
outer=$(first_picture_outer "$game_stderr")

# Weston leaves the frame to the program, so Qt draws the title bar: above the
# window's blue client area, a line of text (the caption and the buttons)
# stands over the menu's, within the light band the window draws there.
text_lines_above_content() {
    local shot=$scratch/screen.png box w x y
    import -silent -window root "$shot" 2>/dev/null || return 1
    box=$(convert "$shot" -fill black +opaque '#3A6EA5' -format '%@' info:)
    case "$box" in 0x0*) echo 0; return ;; esac
    w=${box%%x*} x=${box#*+} y=${box##*+}
    x=${x%%+*}
    convert "$shot" -crop "${w}x${y}+${x}+0" +repage -colorspace Gray -depth 8 txt:- |
        awk -F'[,:() ]+' -v h="$y" -v w="$w" '
            NR > 1 { if ($4 >= 200) light[$2]++; if ($4 < 120) dark[$2]++ }
            END {
                for (r = h - 1; r >= 0; r--) {
                    if (light[r] + dark[r] < w / 2) break  # above the window
                    if (dark[r] > 0) { if (!inText) lines++; inText = 1 } else inText = 0
                }
                print lines + 0
            }'
}
title_bar_shown() { [ "$(text_lines_above_content)" -ge 2 ]; }
wait_until 10 title_bar_shown || fail "the window has no title bar with its caption"
# Keys reach the program only once the compositor has given it the keyboard:
# whether its last keyboard event after the first trace line that matches
# `pattern` (a sed address) handed a surface of the program the keyboard.
keyboard_entered_since() {
    sed -n "/$1/,\$p" "$scratch/trace" |
        grep -E 'wl_keyboard@[0-9]+\.(enter|leave)\(' | tail -n1 | grep -q '\.enter('
}
wait_until 10 keyboard_entered_since 'set_app_id(' || fail "the program never got the keyboard"
wait_until 10 active_on_wayland || fail "the main window never became the active one"
play_a_little
# Qt's title bar is taller than the layout's: the window grows to show the
# whole board, as it would for a window manager's frame.
whole_board --outer="$outer"
# The splash window and a message box: placing and raising windows is the
# compositor's business on Wayland, and asking must not make Qt complain.
xdotool key ctrl+s
two_windows() { [ "$(grep -c 'xdg_toplevel@[0-9]*\.set_title("Kubrano")' "$scratch/trace")" -ge 2 ]; }
wait_until 10 two_windows || fail "Ctrl+S showed no splash window"
xdotool key F5
wait_until 10 traced 'set_title("kubrano.exe")' || fail "F5 showed no message box"
box=$(grep -o 'xdg_toplevel@[0-9]*\.set_title("kubrano.exe")' "$scratch/trace" | head -n1 | cut -d. -f1)
wait_until 10 keyboard_entered_since "$box\\.set_title(" || fail "the message box never got the keyboard"
xdotool key Escape
wait_until 10 traced "$box\.destroy()" || fail "Escape did not close the message box"
# Weston hands the keyboard back only once the box has faded out; until then
# the box's own enter is the last keyboard event.
wait_until 10 keyboard_entered_since "$box\\.destroy()" || fail "no window of the program got the keyboard back"
quit_with_f12

# WAYLAND_DEBUG lines start with a time stamp in brackets; anything else is a complaint.
if grep -qv '^\[' "$scratch/trace"; then fail "the program printed more than the protocol trace"; fi
