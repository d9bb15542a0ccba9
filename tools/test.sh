#!/usr/bin/env bash
# Checks the formatting, builds everything and runs every test: a bounded
# fuzzing run, then through ctest the engine, the hosts and their drivers
# natively, the Windows program under Wine, the suite again under ASan and
# UBSan, and the web page in Chromium with kalvo-cli.wasm. Each preset's tests
# end with ctest's own summary; the status is 1 when any preset failed.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh

echo "== format"
tools/check-format.sh

jobs=$(nproc)
echo "== fuzz"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
fuzz/run.sh 60

failed=()
for preset in native mingw sanitize wasm; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" || failed+=("$preset")
done
[ ${#failed[@]} -eq 0 ] || {
    echo "tests failed in: ${failed[*]}" >&2
    exit 1
}
