#!/usr/bin/env bash
# Fuzzes for a bounded time (seconds, default 60): the engine through its keys,
# then the memory file's parser for half as long, each starting from its seed
# corpus and the inputs earlier runs kept. A finding stops the run with a
# non-zero status and is left in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
findings=build/fuzz/findings
mkdir -p "$findings"

# fuzz TARGET SECONDS SEEDS KEPT MAX-LENGTH
fuzz() {
    local fuzzer=build/fuzz/fuzz/$1 kept=build/fuzz/$4 log=build/fuzz/$1.log
    mkdir -p "$kept"
    if "$fuzzer" -max_total_time="$2" -max_len="$5" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$kept" "$3" >"$log" 2>&1; then
        grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
        grep -E "^#[0-9]+[[:space:]]+DONE" "$log" | tail -n 1 || true
    else
        local status=$?
        tail -n 60 "$log"
        echo "Fuzzing found a fault; the input is in $findings/ (replay: $fuzzer FILE)"
        exit "$status"
    fi
}

fuzz kalvo_fuzz "$seconds" fuzz/corpus corpus $((1 << 10))
fuzz kalvo_state_fuzz $((seconds / 2)) fuzz/state-corpus state-corpus $((1 << 13))
