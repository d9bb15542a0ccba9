#!/usr/bin/env bash
# Installs what is missing, builds the calculator and opens it.
#   tools/run.sh            the Win32 program, kalvo.exe, under Wine
#   tools/run.sh qt         the Qt window, kalvo, natively (also: linux)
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
qt | linux)
    tools/install-deps.sh qt
    cmake --preset native >/dev/null
    cmake --build --preset native -j "$(nproc)" --target kalvo
    # Qt picks X11 or Wayland from the session; without either, the window
    # opens on a private Xvfb display.
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        exec qt/tests/with-xvfb.sh build/native/qt/kalvo
    fi
    exec build/native/qt/kalvo
    ;;
*)
    echo "usage: tools/run.sh [win32|qt]" >&2
    exit 2
    ;;
esac
