#!/usr/bin/env bash
# Installs what is missing, builds kalvo.exe and opens it under Wine. The Wine
# prefix lives under build/, so ~/.wine is never touched. Without an X display
# the calculator opens on a private Xvfb display instead (see it with
# tools/screenshot.sh, or point a VNC server at that display).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh

cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$(nproc)" --target kalvo
kalvo=build/mingw/shell/kalvo.exe

if [ -z "${DISPLAY:-}" ]; then
    state=build/mingw/wine-run
    tests/wine/wine-env.sh start "$state"
    trap 'tests/wine/wine-env.sh stop "$state"' EXIT
    tests/wine/wine-env.sh run "$state" "$kalvo"
else
    export WINEPREFIX="$PWD/build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    [ -d "$WINEPREFIX" ] || wineboot --init >/dev/null 2>&1
    wine "$kalvo"
fi
