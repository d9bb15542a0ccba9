#!/usr/bin/env bash
# Start-up and memory of the Qt window beside other desktop calculators, in one
# run on one private Xvfb display that keeps its state between clients
# (-noreset), as a desktop's X server does: kalvo, galculator with GTK's
# cached GL visuals (the root window's GDK_VISUALS, which its first run
# leaves) and without them (the property removed before each run), and
# xcalc. The programs take turns RUNS times after one warm-up round; a run's
# time is from the launch to its window mapped (the X server's MapNotify, as
# map-timer sees it), its RSS the program's VmRSS half a second later, once its
# start-up work has settled. Medians are printed, with the load average;
# raw figures go to build/bench/figures/.
#   RUNS   timed runs of each program (default 9)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-9}
out=$PWD/build/bench/figures
mkdir -p "$out"

if [ -z "${KALVO_BENCH_DISPLAY:-}" ]; then
    cmake --preset native >/dev/null
    cmake --build --preset native -j 6 --target kalvo close-window map-timer >/dev/null
    display_file=$out/desktop-display
    : >"$display_file"
    Xvfb -noreset -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
    xvfb=$!
    trap 'kill "$xvfb"' EXIT
    until [ -s "$display_file" ]; do sleep 0.05; done
    DISPLAY=":$(cat "$display_file")" KALVO_BENCH_DISPLAY=1 "$0"
    exit
fi

settle_seconds=0.5
close_seconds=2 # xcalc ignores the close request and is ended by a signal
close_window=build/native/qt/tests/close-window
map_timer=build/native/qt/tests/map-timer
timing=$out/desktop-timing
rm -f "$timing"
mkfifo "$timing"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# COMMAND...: one start; prints "MILLISECONDS RSS-KIB".
start_once() {
    local milliseconds pid window rss
    # Read from a pipe, so that nothing polls while the program starts.
    "$map_timer" "$@" >"$timing" 2>/dev/null &
    local timer=$!
    read -r milliseconds pid window <"$timing" || {
        echo "bench: no window from $*" >&2
        return 1
    }
    sleep "$settle_seconds"
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
    # Closed as a window manager closes it.
    "$close_window" "$window"
    timeout "$close_seconds" tail --pid="$pid" -f /dev/null || kill "$pid" 2>/dev/null || true
    wait "$timer" 2>/dev/null || true
    echo "$milliseconds $rss"
}

programs=(kalvo galculator galculator-uncached xcalc)
command_of() {
    case $1 in
    kalvo) echo build/native/qt/kalvo ;;
    galculator | galculator-uncached) echo galculator ;;
    xcalc) echo xcalc ;;
    esac
}
for program in "${programs[@]}"; do : >"$out/desktop-$program.txt"; done
for round in $(seq 0 "$runs"); do
    for program in "${programs[@]}"; do
        read -ra command <<<"$(command_of "$program")"
        [ "$program" != galculator-uncached ] || xprop -root -remove GDK_VISUALS
        figures=$(start_once "${command[@]}")
        [ "$round" -gt 0 ] && echo "$figures" >>"$out/desktop-$program.txt"
        echo "round $round $program: $figures" >&2
    done
done

echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg) ($(nproc) CPUs)"
echo "program              start-up ms   RSS MiB   (medians of $runs runs)"
for program in "${programs[@]}"; do
    ms=$(awk '{ print $1 }' "$out/desktop-$program.txt" | median)
    kib=$(awk '{ print $2 }' "$out/desktop-$program.txt" | median)
    printf '%-20s %11s %9.1f\n' "$program" "$ms" "$(echo "$kib / 1024" | bc -l)"
done | tee "$out/desktop.txt"
awk '$1 ~ /^(kalvo|galculator|galculator-uncached|xcalc)$/ { t[$1] = $2; r[$1] = $3 } END {
    printf "kalvo / galculator (cached visuals): start-up %.2f, RSS %.2f\n", t["kalvo"] / t["galculator"], r["kalvo"] / r["galculator"]
    printf "kalvo / galculator (no cached visuals): start-up %.2f, RSS %.2f\n", t["kalvo"] / t["galculator-uncached"], r["kalvo"] / r["galculator-uncached"] }' \
    "$out/desktop.txt" | tee -a "$out/desktop.txt"
