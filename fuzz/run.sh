#!/usr/bin/env bash
# Runs every fuzz target side by side for a bounded time (seconds each,
# default 60): the engine's keys, the pasted-text reader, kalvo-term's byte
# decoder, kalvo-cli's token and line reader, the memory file's parser, the
# programs' command-line reader and the page build's decimals (libFuzzer,
# with ASan and UBSan), and the page's server (a node loop against a real
# server on 127.0.0.1). Each starts from its seeds in fuzz/ and the inputs
# earlier runs kept. A finding stops with a non-zero status; the input is
# left in build/fuzz/findings/NAME/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz
mkdir -p "$build/logs"

# NAME SEEDS MAX_LEN: one libFuzzer target in the background.
start() {
    local name=$1 seeds=$2 max_len=$3 binary=kalvo_${1}_fuzz
    [ "$name" = key ] && binary=kalvo_fuzz
    local kept=$build/corpus/$name findings=$build/findings/$name
    mkdir -p "$kept" "$findings"
    "$build/fuzz/$binary" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$kept" "$seeds" \
        >"$build/logs/$name.log" 2>&1 &
    pids+=("$!")
    names+=("$name")
}

pids=() names=()
start key fuzz/corpus $((1 << 10))
start paste fuzz/paste-corpus $((1 << 12))
start terminal_input fuzz/terminal-corpus 70000
start cli_input fuzz/cli-corpus 140000
start state fuzz/state-corpus $((1 << 13))
start command_line fuzz/command-line-corpus $((1 << 12))
start decimal fuzz/decimal-corpus 256
node fuzz/serve-fuzz.mjs "$seconds" >"$build/logs/serve.log" 2>&1 &
pids+=("$!")
names+=(serve)

failed=0
for i in "${!pids[@]}"; do
    name=${names[$i]} log=$build/logs/${names[$i]}.log
    if wait "${pids[$i]}"; then
        echo "$name: $(grep -E '^#[0-9]+[[:space:]]+DONE|^serve-fuzz:' "$log" | tail -n 1)"
    else
        failed=1
        tail -n 40 "$log"
        echo "$name: a fault; the input is in $build/findings/$name/ (replay: the target and the file)"
    fi
done
exit "$failed"
