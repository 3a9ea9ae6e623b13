#!/usr/bin/env bash
# Runs the rules' fuzz target for a while, starting from the committed corpus,
# and prints its speed and coverage. A crash input is kept in the work folder
# and the status is 1; copy it to tests/fuzz/crashes/ to keep it as a test.
set -euo pipefail

if [ $# -ne 3 ] || [[ ! $3 =~ ^[0-9]+$ ]]; then
  echo "Usage: $0 FUZZ_PROGRAM WORK_FOLDER SECONDS" >&2
  exit 2
fi
program=$1 work=$2 seconds=$3
here=$(dirname "$0")

mkdir -p "$work/corpus"
cp -n "$here"/corpus/* "$work/corpus/"
log="$work/fuzz.log"
status=0
"$program" -max_total_time="$seconds" -timeout=10 -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$work/" "$work/corpus" >"$log" 2>&1 || status=$?

grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n1 || true
grep -E 'stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' "$log" || true
if [ "$status" -ne 0 ]; then
  grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$log" >&2 || true
  echo "fuzzing found a fault (status $status); full log: $log" >&2
fi
exit "$status"
