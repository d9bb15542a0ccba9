#!/usr/bin/env bash
# Reproduces the figures of docs/BENCHMARKS.md: the machine, keystroke costs,
# the elementary functions' speed against the C library's and their accuracy,
# kalvo-cli against bc, dc and qalc on one million additions (bench/cli.sh),
# start-up under Wine against a minimal dialog program, and program sizes. Raw results go to build/bench/figures/.
#   RUNS      timed runs of each program in the throughput and start-up parts (default 9)
#   KALVO_EXE the kalvo.exe to time (default: the one the bench-mingw preset builds)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-9}
out=build/bench/figures
mkdir -p "$out"
wine_env=tests/wine/wine-env.sh
wine_display=build/wine-displays/bench

echo "== machine"
{
    echo "nproc: $(nproc)"
    lscpu | sed -n 's/^Model name: *//p' | sed 's/^/cpu: /'
    echo "kernel: $(uname -sr)"
    echo "g++: $(g++ --version | head -n 1)"
    echo "mingw: $(x86_64-w64-mingw32-g++ --version | head -n 1)"
    echo "wine: $(wine --version)"
    echo "dc: $(dc --version | head -n 1)"
} | tee "$out/machine.txt"

echo "== build"
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" >/dev/null
cmake --preset bench-mingw >/dev/null
cmake --build --preset bench-mingw -j "$(nproc)" >/dev/null

echo "== keystrokes (medians of 9 repetitions)"
build/bench/bench/keystroke_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/keystrokes.json" --benchmark_out_format=json 2>/dev/null |
    grep -E '_median' | tee "$out/keystrokes.txt"

echo "== elementary functions against the C library (medians of 9 repetitions, ns per call)"
build/bench/elementary/bench/elementary_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/elementary.json" --benchmark_out_format=json 2>/dev/null |
    awk '/_median/ { name = $1; sub(/_median$/, "", name); printf "%s %.1f\n", name, $2 / 1024 }' |
    tee "$out/elementary.txt"

echo "== elementary functions against mpmath"
bench/accuracy.sh

echo "== one million additions: kalvo-cli against bc, dc and qalc"
cli=build/bench/console/kalvo-cli
RUNS=$runs CLI=$cli bench/cli.sh

echo "== start-up under Wine: launch to window shown"
exe=${KALVO_EXE:-build/bench-mingw/shell/kalvo.exe}
timer=build/bench-mingw/bench/startup-timer.exe
# Run alone: no other Wine program should share the wineserver meanwhile.
"$wine_env" start "$wine_display" >/dev/null
trap '"$wine_env" stop "$wine_display"' EXIT
windows_path() { "$wine_env" run "$wine_display" winepath -w "$1" 2>/dev/null; }
"$wine_env" run "$wine_display" "$timer" "$runs" \
    "$(windows_path "$exe")" Kalvo \
    "$(windows_path build/bench-mingw/bench/keypad-dialog.exe)" Kalvo \
    "$(windows_path build/bench-mingw/bench/minimal-dialog.exe)" MinimalDialog 2>/dev/null |
    tee "$out/startup.txt"

echo "== sizes (bytes, stripped)"
x86_64-w64-mingw32-strip -o "$out/kalvo.exe" "$exe"
x86_64-w64-mingw32-strip -o "$out/minimal-dialog.exe" build/bench-mingw/bench/minimal-dialog.exe
strip -o "$out/kalvo-cli" "$cli"
for program in kalvo.exe minimal-dialog.exe kalvo-cli; do
    echo "$program $(stat -c %s "$out/$program")"
done | tee "$out/sizes.txt"
echo "kalvo-cli as built: $(stat -c %s "$cli")" | tee -a "$out/sizes.txt"
