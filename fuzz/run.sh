#!/usr/bin/env bash
# Fuzzes the engine for a bounded time (seconds, default 60), starting from the
# seed corpus in fuzz/corpus and the inputs earlier runs kept. A finding stops
# the run with a non-zero status and is left in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
fuzzer=build/fuzz/fuzz/kalvo_fuzz
kept=build/fuzz/corpus
findings=build/fuzz/findings
log=build/fuzz/fuzz.log
mkdir -p "$kept" "$findings"

if "$fuzzer" -max_total_time="$seconds" -max_len=$((1 << 10)) -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$kept" fuzz/corpus >"$log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
    grep -E "^#[0-9]+[[:space:]]+DONE" "$log" | tail -n 1 || true
else
    status=$?
    tail -n 60 "$log"
    echo "Fuzzing found a fault; the input is in $findings/ (replay: $fuzzer FILE)"
    exit "$status"
fi
