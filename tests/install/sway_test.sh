#!/usr/bin/env bash
# The real program on a compositor that draws window frames itself: sway,
# headless, drawing on the CPU. The program must leave its frame to the
# compositor, show its window with the whole board at the least size that
# holds it (the frame's size is the compositor's secret), play, and map no
# GL driver.
#
#   sway_test.sh BINARY [SCALE]   the output scaled by SCALE (1 unless given)
set -euo pipefail
binary=$1
scale=${2:-1}
source "$(dirname "$0")/session.sh"

# sway refuses to run as root: as root, both run as an unprivileged user, from
# the runtime directory that user owns.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
    chmod 711 "$scratch"  # the way to it
    chown nobody:nogroup "$XDG_RUNTIME_DIR"
    cp "$binary" "$XDG_RUNTIME_DIR/kubrano"
    binary=$XDG_RUNTIME_DIR/kubrano
    export HOME=$XDG_RUNTIME_DIR
    # A sanitizer build reads its suppressions as that user too.
    for var in LSAN_OPTIONS TSAN_OPTIONS; do
        if [[ ${!var:-} =~ suppressions=([^:]+) ]]; then
            cp "${BASH_REMATCH[1]}" "$XDG_RUNTIME_DIR/$var.supp"
            export "$var=${!var/${BASH_REMATCH[1]}/$XDG_RUNTIME_DIR/$var.supp}"
        fi
    done
fi
# A scaled output is a dense one: the same room in the compositor's pixels.
# The game's window floats, at the size it asks for, as dialogs do.
cat >"$XDG_RUNTIME_DIR/sway.conf" <<CONF
xwayland disable
for_window [app_id="io.github.kubrano.Kubrano"] floating enable
output HEADLESS-1 resolution $(awk -v s="$scale" 'BEGIN { printf "%dx%d", 1024 * s, 768 * s }') scale $scale
CONF
WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    "${as_user[@]}" sway --config "$XDG_RUNTIME_DIR/sway.conf" >"$scratch/sway.log" 2>&1 &
pids+=($!)
socket_up() { compgen -G "$XDG_RUNTIME_DIR/wayland-*" | grep -qv '\.lock$'; }
wait_until 20 socket_up || { cat "$scratch/sway.log" >&2; fail "sway did not start"; }
socket=$(basename "$(compgen -G "$XDG_RUNTIME_DIR/wayland-*" | grep -v '\.lock$' | head -n1)")

game_stderr=$scratch/trace
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
    start_game "${as_user[@]}" "$binary" 2>"$game_stderr"
wait_until 20 traced 'xdg_toplevel@[0-9]*\.set_title("Kubrano")' || fail "the main window never appeared"
wait_until 10 traced 'wl_surface@[0-9]*\.attach' || fail "the window never showed a picture"
# Mode 2 of xdg-decoration: the compositor draws the frame.
wait_until 10 traced 'zxdg_toplevel_decoration_v1@[0-9]*\.configure(2)' ||
    fail "the frame was not left to the compositor"

no_gl_driver_mapped

# Keys through the compositor's virtual keyboard, into the focused window;
# the screen through its screencopy. The program binds the keyboard once
# wtype's appears, within the wait before the key; F2 is held a moment. The
# keyboard stays until the checks are done: without one the window is not
# active, and the game waits.
export WAYLAND_DISPLAY=$socket
wtype -s 3000 -P F2 -s 200 -p F2 -s 60000 &
typist=$!
pids+=("$typist")
keyboard_entered() { grep -qE 'wl_keyboard@[0-9]+\.enter\(' "$game_stderr"; }
wait_until 3 keyboard_entered || fail "the program did not take the virtual keyboard in time"
shot_command="grim -"
shot_scale=$scale
wait_until 10 shows_falling_piece || fail "F2 brought no piece"
# Qt draws at the next whole scale and sway shrinks that to a fractional
# one, which blends the pieces' edges: there only the board's rows and the
# size count.
if [ "$scale" = "${scale%.*}" ]; then
    whole_board --least
else
    board_size="$(scaled 128) x $(scaled 320)"
    whole_and_sized() { board_seen --least | grep -q ": $board_size of $board_size device pixels, $(scaled 8) below"; }
    wait_until 5 whole_and_sized || fail "$(board_seen --least || true)"
fi

# Closed as the compositor closes a window: the program ends with status 0.
SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n1) \
    swaymsg '[app_id="io.github.kubrano.Kubrano"] kill' >/dev/null || fail "sway found no window with the app id"
status=0
wait "$game" || status=$?
[ "$status" -eq 0 ] || fail "closing the window ended the program with status $status"

# WAYLAND_DEBUG lines start with a time stamp in brackets; anything else is a complaint.
if grep -qv '^\[' "$game_stderr"; then fail "the program printed more than the protocol trace"; fi
