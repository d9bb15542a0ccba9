#!/usr/bin/env bash
# Start-up and memory of the Qt window beside other desktop calculators, in one
# run on one private Xvfb display: kalvo, galculator, xcalc, and kalvo.exe
# under Wine (its wineserver already running, so warm). Each program is started
# RUNS times in turn after one warm-up round; a run's time is from the launch
# to its window mapped (polled every few milliseconds), its RSS the program's
# VmRSS half a second later, once its start-up work has settled. Medians are
# printed; raw figures go to build/bench/figures/.
#   RUNS   timed runs of each program (default 9)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-9}
out=$PWD/build/bench/figures
mkdir -p "$out"

if [ -z "${KALVO_BENCH_DISPLAY:-}" ]; then
    cmake --preset native >/dev/null
    cmake --build --preset native -j "$(nproc)" --target kalvo close-window >/dev/null
    cmake --preset mingw >/dev/null
    cmake --build --preset mingw -j "$(nproc)" --target kalvo >/dev/null
    state=build/mingw/wine-bench
    tests/wine/wine-env.sh start "$state" >/dev/null
    trap 'tests/wine/wine-env.sh stop "$state"' EXIT
    DISPLAY=":$(cat "$state/display")" KALVO_BENCH_DISPLAY=1 WINE_STATE=$state "$0"
    exit
fi

settle_seconds=0.5
close_seconds=2 # xcalc ignores the close request and is ended by a signal
close_window=build/native/qt/tests/close-window

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# NAME WINDOW-NAME COMMAND...: one start; prints "MILLISECONDS RSS-KIB".
start_once() {
    local window_name=$1 start now window="" pid rss
    shift
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 4000); do
        window=$(xdotool search --onlyvisible --name "$window_name" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.002
    done
    now=$(date +%s%N)
    [ -n "$window" ] || {
        echo "bench: no window \"$window_name\" from $*" >&2
        kill "$pid"
        return 1
    }
    # Wine runs the program in a process of its own; the window names it.
    local owner
    owner=$(xdotool getwindowpid "$window" 2>/dev/null || echo "$pid")
    sleep "$settle_seconds"
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$owner/status")
    # Closed as a window manager closes it; Wine needs that to end cleanly.
    "$close_window" "$window"
    timeout "$close_seconds" tail --pid="$pid" -f /dev/null || kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    while xdotool search --onlyvisible --name "$window_name" >/dev/null 2>&1; do sleep 0.01; done
    echo "$(((now - start) / 1000000)) $rss"
}

programs=(kalvo galculator xcalc kalvo.exe)
command_of() {
    case $1 in
    kalvo) echo "^Kalvo\$ build/native/qt/kalvo" ;;
    galculator) echo "^galculator\$ galculator" ;;
    xcalc) echo "^Calculator\$ xcalc" ;;
    kalvo.exe) echo "^Kalvo\$ tests/wine/wine-env.sh run $WINE_STATE build/mingw/shell/kalvo.exe" ;;
    esac
}
for program in "${programs[@]}"; do : >"$out/desktop-$program.txt"; done
for round in $(seq 0 "$runs"); do
    for program in "${programs[@]}"; do
        read -ra command <<<"$(command_of "$program")"
        figures=$(start_once "${command[@]}")
        [ "$round" -gt 0 ] && echo "$figures" >>"$out/desktop-$program.txt"
        echo "round $round $program: $figures" >&2
    done
done

echo "program       start-up ms   RSS MiB   (medians of $runs runs)"
for program in "${programs[@]}"; do
    ms=$(awk '{ print $1 }' "$out/desktop-$program.txt" | median)
    kib=$(awk '{ print $2 }' "$out/desktop-$program.txt" | median)
    printf '%-13s %11s %9.1f\n' "$program" "$ms" "$(echo "$kib / 1024" | bc -l)"
done | tee "$out/desktop.txt"
awk 'NR == FNR { t[$1] = $2; r[$1] = $3; next } END {
    printf "kalvo / galculator: start-up %.2f, RSS %.2f\n", t["kalvo"] / t["galculator"], r["kalvo"] / r["galculator"] }' \
    "$out/desktop.txt" /dev/null | tee -a "$out/desktop.txt"
