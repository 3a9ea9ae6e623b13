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

# Starts Xvfb on a free display number and exports DISPLAY; arguments as
# for scripts/private-xvfb (--size=WxH).
start_xvfb() {
    local started=0
    start_private_xvfb "$scratch/xvfb.log" "$@" && started=1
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

# The window the pixel checks look at: the whole screen, or the game's main
# window (an X server of a Wayland session keeps no picture of its root).
# `shot_command` takes the screenshot instead where no X server shows the
# screen (grim on sway). `shot_scale` is the scale the game draws at.
shot_window=root
shot_command=
shot_scale=1

# A screenshot, PNG on standard output.
shot() {
    if [ -n "$shot_command" ]; then
        $shot_command 2>/dev/null
    else
        import -silent -window "$shot_window" png:- 2>/dev/null
    fi
}

# A length of the layout in device pixels at `shot_scale`.
scaled() { awk -v n="$1" -v s="$shot_scale" 'BEGIN { printf "%d", n * s + 0.5 }'; }

# Topmost row showing `colour` (#RRGGBB) in the screenshot, or nothing. Only
# the board's columns count: the preview beside it shows the next piece in
# the falling piece's colour. On the whole screen the whole-board check finds
# the board (once a tick has drawn it; the whole screen until then).
top_row_of() {
    local image=$scratch/top-row.png crop box
    shot >"$image" || return 0
    if [ "$shot_window" = root ]; then
        crop=$("$KUBRANO_BOARD_CHECK" --scale="$shot_scale" "$image" |
            sed -nE 's/^board at ([0-9]+),[0-9]+: ([0-9]+) x .*/\2x100000+\1+0/p') || true
    else
        crop="$(scaled 128)x100000+$(scaled 8)+0"
    fi
    box=$(convert "$image" ${crop:+-crop "$crop" +repage} -fill black +opaque "$1" -format '%@' info: 2>/dev/null)
    case "$box" in
    0x0*) ;;
    *) echo "${box##*+}" ;;
    esac
}

# The whole-board check (tests/e2e/board_check_main.cpp) on a screenshot: the
# board's rows all inside the window, it and the preview exact copies of the
# pictures at `shot_scale`. Arguments go to the check: --outer=WxH (the main
# window's outer size in device pixels) or --least (its frame unknown) check
# the size by the rule too. Prints what it saw; fails where that is wrong.
board_seen() { shot | "$KUBRANO_BOARD_CHECK" --scale="$shot_scale" "$@" -; }

# Fails the test unless the whole-board check holds within a few seconds;
# prints what it saw.
whole_board() {
    wait_until 5 board_seen "$@" >/dev/null || fail "$(board_seen "$@" || true)"
    echo "whole board $*: $(board_seen "$@")"
}

# Fails the test unless `shot_window`, the splash window, shows a copy of its
# picture at `shot_scale` within a few seconds.
splash_seen() { shot | "$KUBRANO_BOARD_CHECK" --scale="$shot_scale" --splash -; }
whole_splash() {
    wait_until 5 splash_seen >/dev/null || fail "$(splash_seen || true)"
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

# The first mapped window named `pattern`, waiting up to 30 s for it; a window
# is named before it is mapped, and an unmapped one cannot take the focus.
visible_window() {
    local found
    found=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -n1) || true
    [ -n "$found" ] || fail "no window named '$1' appeared on display $DISPLAY"
    echo "$found"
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

# Whether the game's standard error (game_stderr), a Wayland trace or its
# messages, holds the pattern.
traced() { grep -q -- "$1" "$game_stderr"; }

# Whether a window of the program on Wayland has the keyboard and has since
# answered a configure (the trace in game_stderr). Qt 6.4 makes a window the
# active one only as it acknowledges the configure that says so, and a
# shortcut pressed before that finds no active window and is lost.
active_on_wayland() {
    awk '/wl_keyboard@[0-9]+\.enter\(/ { entered = 1; acked = 0 }
         /wl_keyboard@[0-9]+\.leave\(/ { entered = 0 }
         entered && /-> xdg_surface@[0-9]+\.ack_configure\(/ { acked = 1 }
         END { exit !(entered && acked) }' "$game_stderr"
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

# Weston in a window of the X server, drawing on the CPU; sets `weston_socket`
# and gives Weston's window the keyboard. More arguments go to Weston.
start_weston() {
    weston_socket=kubrano-test-$$
    weston --backend=x11-backend.so --use-pixman --width=640 --height=480 --idle-time=0 \
        --socket="$weston_socket" --log="$scratch/weston.log" "$@" 2>"$scratch/weston.err" &
    pids+=($!)
    wait_until 20 test -S "$XDG_RUNTIME_DIR/$weston_socket" || fail "Weston did not start"
    # Focused before the program starts: Weston hands its keyboard to the window it
    # activates only while its own window has the focus.
    focus_window "$(xdotool search --sync --onlyvisible --class weston | head -n1)"
}

# The most memory the program started by start_game has held so far, in kB.
peak_memory_kb() {
    local pid
    pid=$(pgrep -P "$game" | head -n1) # below `timeout`
    [ -n "$pid" ] || fail "the program is not running"
    awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status"
}

# Plays a little with `binary` on the plain X server of DISPLAY and sets
# `reference_kb` to the most memory it held: what the same program may cost on
# a desktop.
measure_reference_memory() {
    start_game "$1"
    focus_window "$(visible_window '^Kubrano$')"
    play_a_little
    reference_kb=$(peak_memory_kb)
    quit_with_f12
}

# Fails unless the program started by start_game has held at most half as
# much again as `reference_kb`: a GL driver, Qt's Wayland client or its own
# frames would cost tens of megabytes more.
within_reference_memory() {
    local peak_kb
    peak_kb=$(peak_memory_kb)
    [ "$peak_kb" -le $((reference_kb * 3 / 2)) ] ||
        fail "peak memory ${peak_kb} kB against ${reference_kb} kB on a plain X server"
}

# GNOME's compositor, headless on a 1024 x 768 screen, as a GNOME session on
# Wayland gives it to programs: WAYLAND_DISPLAY and the session's variables,
# and DISPLAY with XAUTHORITY for its X server unless `--no-x11` is given.
# With `--nested` first, it draws its screen of 1024 x 768 into a window of
# the X server DISPLAY names instead, where xdotool types into it and the
# screen can be seen; that server stays in `nested_display`. `mutter_backend`
# (headless unless nested) names the virtual screen's size.
mutter_backend=(--headless --virtual-monitor 1024x768)
start_mutter() {
    local socket=kubrano-gnome-$$ runner
    nested_display=
    if [ "${1:-}" = --nested ]; then
        shift
        nested_display=$DISPLAY
        mutter_backend=(--nested)
        export MUTTER_DEBUG_DUMMY_MODE_SPECS=${MUTTER_DEBUG_DUMMY_MODE_SPECS:-1024x768}
    fi
    dbus-run-session -- mutter "${mutter_backend[@]}" --wayland --wayland-display "$socket" "$@" \
        >"$scratch/mutter.log" 2>&1 &
    runner=$!
    mutter_ready() { grep -q 'Using Wayland display' "$scratch/mutter.log" && test -S "$XDG_RUNTIME_DIR/$socket"; }
    wait_until 30 mutter_ready || { kill "$runner"; cat "$scratch/mutter.log" >&2; fail "mutter did not start"; }
    # Only mutter is ended: the session's bus then ends with it.
    pids+=("$(pgrep -P "$runner" -x mutter)")
    export WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
    unset DISPLAY XAUTHORITY
    [ "${1:-}" != --no-x11 ] || return 0
    DISPLAY=$(grep -o 'Using public X11 display :[0-9]*' "$scratch/mutter.log" | grep -o ':[0-9]*$') ||
        fail "mutter named no X display"
    XAUTHORITY=$(compgen -G "$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*" | head -n1) || fail "mutter left no X authority"
    export DISPLAY XAUTHORITY
}

# Starts the game with its Wayland trace in `game_stderr` (set to a file of
# the scratch folder) and fails unless its main window stays on Wayland, drawn
# at `scale`, with no window on the session's X server.
start_game_on_wayland_at_scale() {
    local scale=$1
    shift
    game_stderr=$scratch/trace
    WAYLAND_DEBUG=client start_game "$@" 2>"$game_stderr"
    wait_until 20 traced 'xdg_toplevel@[0-9]*\.set_title("Kubrano")' || fail "the main window did not stay on Wayland"
    wait_until 10 traced "wl_surface@[0-9]*\\.set_buffer_scale($scale)" || fail "the window is not drawn at scale $scale"
    [ -z "$(xdotool search --name '^Kubrano$' 2>/dev/null)" ] || fail "a window went to the session's X server"
}

# The outer size, "WxH" in device pixels at `scale` (1 unless given), that
# the window geometry of the first picture in the Wayland trace `trace` gives
# (a window in Qt's frame: the frame included), once that picture has come.
first_picture_outer() {
    local trace=$1 scale=${2:-1} geometry
    wait_until 10 grep -q 'wl_surface@[0-9]*\.attach' "$trace" || fail "the window never showed a picture"
    geometry=$(sed -n '/wl_surface@[0-9]*\.attach/q;p' "$trace" |
        grep -oE 'set_window_geometry\(0, 0, [0-9]+, [0-9]+\)' | tail -n1)
    [[ $geometry =~ ^set_window_geometry\(0,\ 0,\ ([0-9]+),\ ([0-9]+)\)$ ]] ||
        fail "the first picture came without a window geometry"
    echo "$((BASH_REMATCH[1] * scale))x$((BASH_REMATCH[2] * scale))"
}

# The window's outer rectangle "x y width height": its own and the frame the
# window manager says it drew (_NET_FRAME_EXTENTS, none if it says nothing).
outer_geometry() {
    local left=0 right=0 top=0 bottom=0 extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | grep -oE '[0-9]+, [0-9]+, [0-9]+, [0-9]+' | tr -d ,) || true
    [ -z "$extents" ] || read -r left right top bottom <<<"$extents"
    xwininfo -id "$1" | awk -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
        END { print x - l, y - t, w + l + r, h + t + b }'
}

# The .deb that `make package` left in folder `dir`; fails the test without one.
package_in() {
    local deb
    deb=$(ls "$1"/kubrano_*.deb 2>/dev/null | head -n1) || true
    [ -n "$deb" ] || fail "no package in $1; run 'make package' first"
    echo "$deb"
}

# Starts the game in the background under a time limit; sets `game`.
start_game() {
    SDL_AUDIODRIVER=dummy timeout 60 "$@" &
    game=$!
}

# KDE Plasma's compositor, KWin, with KWin's default settings (kept in the
# scratch folder) and what is installed there with
# `cmake --install BUILD --prefix "$scratch"` among its applications, as a
# Plasma session gives it to programs: its session bus and variables.
#   start_kwin x11      kwin_x11 as the window manager of the Xvfb (start_xvfb first)
#   start_kwin wayland  kwin_wayland drawing on the CPU into a window of the Xvfb,
#                       with its X server for older programs: WAYLAND_DISPLAY and
#                       DISPLAY of that X server.
# More arguments go to KWin. kwin_script talks to it.
start_kwin() {
    local session=$1
    shift
    # The session's bus, starting no services on demand (session-bus.conf).
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
    dbus-daemon --config-file="$(dirname "${BASH_SOURCE[0]}")/session-bus.conf" --nofork \
        --address="$DBUS_SESSION_BUS_ADDRESS" >"$scratch/dbus.log" 2>&1 &
    pids+=($!)
    wait_until 10 test -S "$XDG_RUNTIME_DIR/bus" || fail "the session bus did not start"
    kwin_log=$scratch/kwin.log
    # What its scripts print lands in its log as "js: ..." whatever the caller's Qt logging settings.
    local kwin=(env XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" XDG_DATA_HOME="$scratch/share"
        KWIN_COMPOSE=Q QT_LOGGING_RULES=js.debug=true QT_MESSAGE_PATTERN='%{category}: %{message}'
        setpriv --pdeathsig TERM) # ended with the test, even when a time limit kills it
    case "$session" in
    x11)
        "${kwin[@]}" kwin_x11 --replace "$@" >"$kwin_log" 2>&1 &
        pids+=($!)
        export XDG_SESSION_TYPE=x11
        ;;
    wayland)
        # The installed binary carries a file capability (cap_sys_resource) that
        # containers cannot grant, so the kernel refuses to run it; a copy has none.
        cp "$(command -v kwin_wayland)" "$scratch/kwin_wayland"
        # KWin picks a free X display number itself and tells it to the programs
        # it starts once its X server is up: this one writes it down.
        printf '#!/bin/sh\necho "$DISPLAY" >%s.new && mv %s.new %s\n' \
            "$scratch/kwin-x" "$scratch/kwin-x" "$scratch/kwin-x" >"$scratch/tell-x"
        chmod +x "$scratch/tell-x"
        local socket=kubrano-kwin-$$
        "${kwin[@]}" "$scratch/kwin_wayland" --x11-display "$DISPLAY" --width 1024 --height 768 \
            --socket "$socket" --xwayland "$@" "$scratch/tell-x" >"$kwin_log" 2>&1 &
        pids+=($!)
        wait_until 30 test -s "$scratch/kwin-x" || { cat "$kwin_log" >&2; fail "KWin did not start its X server"; }
        DISPLAY=$(cat "$scratch/kwin-x")
        export WAYLAND_DISPLAY=$socket DISPLAY XDG_SESSION_TYPE=wayland
        ;;
    *) fail "no KWin session named '$session'" ;;
    esac
    export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
    kwin_answers() { kwin_call /Scripting org.freedesktop.DBus.Introspectable.Introspect >/dev/null 2>&1; }
    wait_until 30 kwin_answers || { cat "$kwin_log" >&2; fail "KWin did not come up on its session bus"; }
}

# Calls KWin's `method` on object `path` with dbus-send's typed arguments and
# prints the reply's last value.
kwin_call() {
    local path=$1 method=$2
    shift 2
    dbus-send --session --print-reply --dest=org.kde.KWin "$path" "$method" "$@" |
        awk 'NR > 1 { last = $NF } END { print last }'
}

# Runs the JavaScript `body` in KWin (its scripting, over D-Bus) and prints the
# lines it gives `say`, once KWin has said the script ran to its end.
kwin_script() {
    local file name id
    file=$(mktemp "$scratch/probe-XXXXXX.js")
    name=$(basename "$file" .js)
    {
        echo "function say(line) { print('$name ' + line); }"
        echo "$1"
        echo "print('$name end');"
    } >"$file"
    id=$(kwin_call /Scripting org.kde.kwin.Scripting.loadScript string:"$file" string:"$name") ||
        fail "KWin did not load a script"
    kwin_call "/$id" org.kde.kwin.Script.run >/dev/null || fail "KWin did not run its script $id"
    ran() { grep -q "js: $name end\$" "$kwin_log"; }
    wait_until 10 ran || fail "KWin's script did not run to its end: $(grep "$name" "$kwin_log")"
    kwin_call /Scripting org.kde.kwin.Scripting.unloadScript string:"$name" >/dev/null
    sed -n "s/^js: $name \(.*\)\$/\1/p" "$kwin_log" | grep -vx end
}

# One line per window KWin manages, bottom of the stack first:
#   id active transient owner keep-above frame-x y width height client-x y width height caption
# `owner` is the id of the window it belongs to, or -; the client rectangle is
# the window's own surface on Wayland, its frame on X11.
kwin_windows() {
    kwin_script '
        var all = workspace.clientList().slice().sort(function (a, b) { return a.stackingOrder - b.stackingOrder; });
        function rect(r) { return [r.x, r.y, r.width, r.height].join(" "); }
        all.forEach(function (w) {
            say([w.internalId, w.active, w.transient, w.transientFor ? w.transientFor.internalId : "-",
                 w.keepAbove, rect(w.frameGeometry), rect(w.bufferGeometry), w.caption].join(" "));
        });'
}
