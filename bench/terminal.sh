#!/usr/bin/env bash
# kalvo-term's start-up and memory in tmux, beside the floor (cat writing
# kalvo-term's own first screen, then waiting on the terminal) and orpie. The
# programs take turns in one existing 80x24 pane of a private tmux server: a
# small shell in the pane reads each command line from a FIFO and runs it, so
# tmux's own start-up and window creation stay out of the figure, and the
# screen is polled over one control-mode connection instead of a tmux process
# per poll. A run lasts from the write into the FIFO to the screen's last line
# on the screen; RSS is read from /proc then. Raw figures go to build/bench/figures/.
#   RUNS  rounds (default 21)
#   TERM_PROGRAM_UNDER_TEST  the kalvo-term to time (default: the bench preset's, built first)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-21}
out=$PWD/build/bench/figures
mkdir -p "$out" "$out/home"
if [ -z "${TERM_PROGRAM_UNDER_TEST:-}" ]; then
    cmake --preset bench >/dev/null
    cmake --build --preset bench -j 6 --target kalvo-term >/dev/null
fi
term=${TERM_PROGRAM_UNDER_TEST:-$PWD/build/bench/terminal/kalvo-term}
export LANG=C.UTF-8 LC_ALL=C.UTF-8 HOME="$out/home"

fifo=$out/terminal-commands.fifo
rm -f "$fifo"
mkfifo "$fifo"
# The pane's shell: clears the screen, runs the next command line, again. Its
# INT trap is a handler, so the programs it starts keep Ctrl+C's default.
launcher=$out/terminal-launcher.sh
cat >"$launcher" <<EOF
trap : INT
while :; do
    printf '\\033[H\\033[2J'
    read -r line <"$fifo" || exit 0
    eval "\$line"
done
EOF

socket=kalvo-term-bench-$$
tmux_() { tmux -u -L "$socket" -f /dev/null "$@"; }
tmux_ new-session -d -x 80 -y 24 -s bench "sleep 100000" \; set -g default-terminal screen-256color \; \
    set -g window-size manual \; respawn-pane -k -t bench "sh $launcher"
# exec, so that the coproc's PID is the client's own and the kill at the end
# reaches it: a client left attached kept its server running.
coproc control { exec tmux -u -L "$socket" -f /dev/null -C attach-session -t bench; }
socket_path=$(tmux_ display-message -p '#{socket_path}')
# A killed server leaves its socket behind.
trap 'kill "${control_PID:-}" 2>/dev/null || true; tmux_ kill-server 2>/dev/null || true; rm -f "$fifo" "$socket_path"' EXIT
pane_pid=$(tmux_ display -p -t bench '#{pane_pid}')

screen="" # the pane's last capture
# Reads the next reply on the control connection into $screen.
read_reply() {
    local line inside=0
    screen=""
    while IFS= read -r line <&"${control[0]}"; do
        case $line in
        %begin*) inside=1 ;;
        %end* | %error*) [ "$inside" = 1 ] && return ;;
        *) [ "$inside" = 1 ] && screen+=$line$'\n' ;;
        esac
    done
}
# Captures the pane into $screen (OPTIONS: capture-pane's).
capture() {
    echo "capture-pane -p $* -t bench" >&"${control[1]}"
    read_reply
}
read_reply # the reply to attach-session
until_shown() { until capture && [[ $screen == *"$1"* ]]; do :; done; }
until_gone() { while capture && [[ $screen == *"$1"* ]]; do :; done; }
program_pid() { # the launcher's child, the program being run
    local pids=""
    until [ -n "$pids" ]; do pids=$(<"/proc/$pane_pid/task/$pane_pid/children"); done
    echo "${pids%% *}"
}
now_us() {
    local t=${EPOCHREALTIME/[.,]/}
    echo "$t"
}

# NAME MARKER COMMAND: one run; appends "microseconds RSS-kB" to $out/NAME.runs.
run_once() {
    local name=$1 marker=$2 command=$3 start end pid
    start=$(now_us)
    echo "$command" >"$fifo"
    until_shown "$marker"
    end=$(now_us)
    pid=$(program_pid)
    echo "$((end - start)) $(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")" >>"$out/$name.runs"
    kill "$pid"
    until_gone "$marker"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# The floor's screen: kalvo-term's first, captured once with its attributes.
echo "$term" >"$fifo"
until_shown "Ctrl+C quit"
capture -e
printf '%s' "$screen" >"$out/terminal-screen.txt"
kill "$(program_pid)"
until_gone "Ctrl+C quit"

names="kalvo-term cat"
have_orpie=$(command -v orpie >/dev/null && echo 1 || echo 0)
[ "$have_orpie" = 1 ] && names="$names orpie"
for name in $names; do : >"$out/$name.runs"; done
load_before=$(cut -d ' ' -f 1-3 /proc/loadavg)
for ((i = 0; i < runs; i++)); do
    run_once kalvo-term "Ctrl+C quit" "$term"
    run_once cat "Ctrl+C quit" "cat $out/terminal-screen.txt -"
    [ "$have_orpie" = 0 ] || run_once orpie "quit                    : Q" "orpie"
done
load_after=$(cut -d ' ' -f 1-3 /proc/loadavg)

{
    echo "runs: $runs; load average before: $load_before, after: $load_after ($(nproc) CPUs)"
    for name in $names; do
        printf '%-10s start-up %6.2f ms median, RSS %6d kB median\n' "$name" \
            "$(cut -d' ' -f1 "$out/$name.runs" | median | awk '{ print $1 / 1000 }')" \
            "$(cut -d' ' -f2 "$out/$name.runs" | median)"
    done
    awk -v t="$(cut -d' ' -f1 "$out/kalvo-term.runs" | median)" \
        -v c="$(cut -d' ' -f1 "$out/cat.runs" | median)" \
        -v tr="$(cut -d' ' -f2 "$out/kalvo-term.runs" | median)" \
        -v cr="$(cut -d' ' -f2 "$out/cat.runs" | median)" \
        'BEGIN { printf "kalvo-term / cat: start-up %.2f, RSS %.2f\n", t / c, tr / cr }'
} | tee "$out/terminal.txt"
