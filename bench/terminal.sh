#!/usr/bin/env bash
# kalvo-term's start-up and memory in tmux, beside orpie and beside the floor:
# cat writing kalvo-term's own first screen. Each run opens a new 80x24 window
# in a private tmux server and polls until the screen's last line has come;
# RSS is read from /proc once it has. Raw figures go to build/bench/figures/.
#   RUNS  timed runs of each program (default 21)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-21}
out=$PWD/build/bench/figures
mkdir -p "$out" "$out/home"
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target kalvo-term >/dev/null
term=$PWD/build/bench/terminal/kalvo-term

socket=kalvo-term-bench-$$
tmux_() { tmux -u -L "$socket" -f /dev/null "$@"; }
tmux_ start-server \; set -g default-terminal screen-256color \; set -g remain-on-exit on \; \
    new-session -d -x 80 -y 24 -s bench sleep 100000
trap 'tmux_ kill-server 2>/dev/null || true' EXIT
export LANG=C.UTF-8 LC_ALL=C.UTF-8 HOME="$out/home"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# NAME MARKER COMMAND: microseconds from opening the window to MARKER on the
# screen, and the program's RSS in kB then, one line per run in $out/NAME.runs.
measure() {
    local name=$1 marker=$2 command=$3 start end pid i
    : >"$out/$name.runs"
    for ((i = 0; i < runs; i++)); do
        start=$(date +%s%N)
        tmux_ new-window -d -t bench -n run "exec $command"
        until tmux_ capture-pane -p -t bench:run | grep -qF -- "$marker"; do :; done
        end=$(date +%s%N)
        pid=$(tmux_ display -p -t bench:run '#{pane_pid}')
        echo "$(((end - start) / 1000)) $(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")" >>"$out/$name.runs"
        tmux_ kill-window -t bench:run
    done
}

# The floor: kalvo-term's first screen, captured once, written by cat, which
# then waits on the terminal as the calculator would.
tmux_ new-window -d -t bench -n run "exec $term"
until tmux_ capture-pane -p -t bench:run | grep -qF "Ctrl+C quit"; do :; done
tmux_ capture-pane -e -p -t bench:run >"$out/terminal-screen.txt"
tmux_ kill-window -t bench:run

measure kalvo-term "Ctrl+C quit" "$term"
measure cat "Ctrl+C quit" "cat $out/terminal-screen.txt -"
measure orpie "quit                    : Q" "orpie"

{
    echo "runs: $runs"
    for name in kalvo-term cat orpie; do
        printf '%-10s start-up %6.1f ms median, RSS %6d kB median\n' "$name" \
            "$(cut -d' ' -f1 "$out/$name.runs" | median | awk '{ print $1 / 1000 }')" \
            "$(cut -d' ' -f2 "$out/$name.runs" | median)"
    done
    awk -v t="$(cut -d' ' -f1 "$out/kalvo-term.runs" | median)" \
        -v c="$(cut -d' ' -f1 "$out/cat.runs" | median)" \
        -v o="$(cut -d' ' -f1 "$out/orpie.runs" | median)" \
        'BEGIN { printf "kalvo-term / cat: %.2f   orpie / cat: %.2f\n", t / c, o / c }'
} | tee "$out/terminal.txt"
