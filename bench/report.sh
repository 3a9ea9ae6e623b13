#!/usr/bin/env bash
# The benchmark report behind `make bench`: runs every benchmark program of a
# Release build, prints their figures, then one verdict per target.
# Benchmarks are not tests: the status is 0 even when a target is missed.
set -uo pipefail

usage() {
  cat <<'TEXT'
Usage: bench/report.sh BUILD_DIR
Runs the benchmark programs built in BUILD_DIR (a Release build) and prints
one line per figure, "name: value unit (target ...)", then a verdict line per
target. Programs that need a display get a private Xvfb.
TEXT
}
case "${1:-}" in
  -h | --help) usage; exit 0 ;;
  '' | -*) usage >&2; exit 2 ;;
esac
[ $# -eq 1 ] || { usage >&2; exit 2; }
build=$1

# One line per program: report name | program in the build tree | display | arguments.
# "x" in the display column runs it on the private Xvfb.
programs=(
  "rules|bench/rules/bench_rules||"
  "draw|bench/draw/bench_draw||"
  "timer|bench/timer/bench_timer||--seconds 15"  # at 60 ms, 4 s gave 66 ticks, whose p99 was their worst but one
  "sound|bench/sound/bench_sound||"
  "game load|bench/window/bench_game_load|x|--seconds 10"  # long enough that a game's start (cue, stream) does not dominate
  "start-up|bench/startup/bench_startup|x|--runs 15"  # at 7 the same binary's ratios swung by 0.1 from run to run
  # Wake-ups per second, cue latency and the open stream's cost, on each sound stack.
  "idle pipewire|bench/idle/bench_idle|x|--stack pipewire"
  "idle pipewire-pulse|bench/idle/bench_idle|x|--stack pipewire-pulse"
  "idle pulseaudio|bench/idle/bench_idle|x|--stack pulseaudio"
  "idle alsa|bench/idle/bench_idle|x|--stack alsa"
)

figures=$(mktemp)
errors=$(mktemp)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -f "$figures" "$errors"
}
trap cleanup EXIT

# A black root window and no window manager: the start-up watch relies on both.
# shellcheck source=scripts/private-xvfb.sh
source "$(dirname "$0")/../scripts/private-xvfb.sh"
start_xvfb() { start_private_xvfb /dev/null -br; }

# Devices of the machine must not change the figures: cues go to SDL's dummy
# output unless the caller chose a driver (bench_idle chooses its stack's).
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

echo "Benchmark report, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
for entry in "${programs[@]}"; do
  IFS="|" read -r name program needs args <<<"$entry"
  echo "== $name"
  if [ ! -x "$build/$program" ]; then
    echo "$name: not built" | tee -a "$figures"
    continue
  fi
  env_display=()
  if [ "$needs" = x ]; then
    if [ -z "$xvfb_pid" ] && ! start_xvfb; then
      echo "$name: not measured (Xvfb did not start)" | tee -a "$figures"
      continue
    fi
    env_display=(env DISPLAY="$display" QT_QPA_PLATFORM=xcb)
  fi
  # Warnings go to a log, shown only when the program fails.
  # shellcheck disable=SC2086 # arguments are words
  "${env_display[@]}" "$build/$program" $args 2>"$errors" | tee -a "$figures"
  status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ]; then
    cat "$errors"
    echo "$name: program failed with status $status" | tee -a "$figures"
  fi
done

echo "== verdicts"
pattern='^(.+): (-?[0-9.]+|-?nan) ([^ ]+) \(target (<=|>=) (-?[0-9.]+) [^)]*\)$'
met=0
total=0
while IFS= read -r line; do
  [[ $line =~ $pattern ]] || continue
  value=${BASH_REMATCH[2]} op=${BASH_REMATCH[4]} bound=${BASH_REMATCH[5]}
  verdict=MISSED
  if [[ $value != *nan ]] && awk -v v="$value" -v b="$bound" -v op="$op" \
    'BEGIN { exit !(op == "<=" ? v + 0 <= b + 0 : v + 0 >= b + 0) }'; then
    verdict=MET
    met=$((met + 1))
  fi
  total=$((total + 1))
  echo "$verdict ${BASH_REMATCH[1]}: $value ${BASH_REMATCH[3]}, target $op $bound"
done <"$figures"
echo "$met of $total targets met"
exit 0
