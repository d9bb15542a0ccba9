#!/usr/bin/env bash
# The full accuracy run of the elementary functions: a million random
# arguments per function (the hard cases with them) against mpmath at a
# precision that rises near midpoints. Figures go to
# build/bench/figures/accuracy.txt.
#   COUNT      random arguments per function (default 1000000)
#   FUNCTIONS  comma-separated names to check (default all)
#   JOBS       processes (default every core)
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/bench/figures
mkdir -p "$out"
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)" --target elementary-values >/dev/null
python3 elementary/tests/check_accuracy.py --values build/native/elementary/tests/elementary-values \
    --count "${COUNT:-1000000}" --seed 11 --jobs "${JOBS:-$(nproc)}" ${FUNCTIONS:+--functions "$FUNCTIONS"} | tee "$out/accuracy.txt"
