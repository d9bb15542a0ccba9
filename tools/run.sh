#!/usr/bin/env bash
# Installs what is missing, builds the calculator and opens it.
#   tools/run.sh            the Win32 program, kalvo.exe, under Wine
#   tools/run.sh terminal   the keypad in this terminal, kalvo-term
#   tools/run.sh web        the web page, served on 127.0.0.1
set -euo pipefail
cd "$(dirname "$0")/.."
host=${1:-win32}

case "$host" in
win32)
    tools/install-deps.sh win32
    cmake --preset mingw >/dev/null
    cmake --build --preset mingw -j "$(nproc)" --target kalvo
    kalvo=build/mingw/shell/kalvo.exe
    # The Wine prefix lives under build/, so ~/.wine is never touched. Without
    # an X display the calculator opens on a private Xvfb display instead (see
    # it with tools/screenshot.sh, or point a VNC server at that display).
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
    ;;
terminal)
    tools/install-deps.sh terminal
    cmake --preset native >/dev/null
    cmake --build --preset native -j "$(nproc)" --target kalvo-term
    exec build/native/terminal/kalvo-term
    ;;
web)
    tools/install-deps.sh web
    cmake --preset wasm >/dev/null
    cmake --build --preset wasm -j "$(nproc)" --target kalvo-page
    # Prints the address; build/wasm/web/kalvo.html also opens straight from the disk.
    exec node web/serve.mjs build/wasm/web/site "${KALVO_PORT:-8000}"
    ;;
*)
    echo "usage: tools/run.sh [win32|terminal|web]" >&2
    exit 2
    ;;
esac
