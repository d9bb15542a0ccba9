#!/usr/bin/env bash
# Checks the formatting, builds everything and runs every test: the engine and
# console host natively, the Windows program under Wine, the suite again under
# ASan and UBSan, the web page in Chromium with kalvo-cli.wasm, and a bounded
# fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh

echo "== format"
tools/check-format.sh

jobs=$(nproc)
passed=0
for preset in native mingw sanitize; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" | tee "build/ctest-$preset.log"
    count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\)$/\1/p' "build/ctest-$preset.log")
    passed=$((passed + ${count:-0}))
done

echo "== web"
cmake --preset wasm >/dev/null
cmake --build --preset wasm -j "$jobs"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node --no-warnings --test --test-reporter=tap tests/web/*.test.mjs | tee build/web-tests.log |
    grep -E '^(not )?ok |^# (pass|fail)'
count=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' build/web-tests.log)
passed=$((passed + ${count:-0}))

echo "== fuzz"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
fuzz/run.sh 60

echo "tests: $passed passed, 0 failed"
