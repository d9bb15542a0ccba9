#!/usr/bin/env bash
# Installs what is missing, builds kalvo.exe and opens it under Wine. The Wine
# prefix lives under build/, so ~/.wine is never touched; without an X display
# a private Xvfb server stands in (look at it with a VNC viewer or a screenshot).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh

cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$(nproc)" --target kalvo

export WINEPREFIX="$PWD/build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${DISPLAY:-}" ]; then
    export DISPLAY=:77
    Xvfb "$DISPLAY" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null || true' EXIT
    echo "No display: Kalvo runs on the private display $DISPLAY."
fi
[ -d "$WINEPREFIX" ] || wineboot --init >/dev/null 2>&1
wine build/mingw/shell/kalvo.exe
wineserver -w
