#!/usr/bin/env bash
# Installs what is missing, builds the calculator and opens it.
#   tools/run.sh            the Win32 program, kalvo.exe, under Wine
#   tools/run.sh terminal   the keypad in this terminal, kalvo-term
#   tools/run.sh web        the web page, served on 127.0.0.1
#   tools/run.sh qt         the Qt window, kalvo, natively (also: linux)
set -euo pipefail
cd "$(dirname "$0")/.."
host=${1:-win32}

# Which host opens, and how to open the others.
opening() { # WHAT
    local other others=""
    for other in win32 qt terminal web; do
        [ "$other" = "$host" ] || others+="${others:+, }tools/run.sh $other"
    done
    echo "run.sh: opening $1 (the others: $others)" >&2
}

case "$host" in
win32)
    opening "the Win32 program, kalvo.exe, under Wine"
    tools/install-deps.sh win32
    cmake --preset mingw >/dev/null
    cmake --build --preset mingw -j "$(nproc)" --target kalvo
    kalvo=build/mingw/shell/kalvo.exe
    wine_env=tests/wine/wine-env.sh
    # The Wine prefix lives under build/, so ~/.wine is never touched. Without
    # an X display the calculator opens on a private Xvfb display instead (see
    # it with tools/screenshot.sh, or point a VNC server at that display).
    if [ -z "${DISPLAY:-}" ]; then
        state=build/wine-displays/run
        "$wine_env" start "$state"
        trap '"$wine_env" stop "$state"' EXIT
        "$wine_env" run "$state" "$kalvo"
    else
        "$wine_env" open "$kalvo"
    fi
    ;;
terminal)
    opening "the keypad in this terminal, kalvo-term"
    tools/install-deps.sh terminal
    cmake --preset native >/dev/null
    cmake --build --preset native -j "$(nproc)" --target kalvo-term
    exec build/native/terminal/kalvo-term
    ;;
web)
    opening "the web page, served on 127.0.0.1"
    tools/install-deps.sh web
    cmake --preset wasm >/dev/null
    cmake --build --preset wasm -j "$(nproc)" --target kalvo-page
    # Prints the address; build/wasm/web/kalvo.html also opens straight from the disk.
    exec node web/serve.mjs build/wasm/web/site "${KALVO_PORT:-8000}"
    ;;
qt | linux)
    host=qt
    opening "the Qt window, kalvo, natively"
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
    echo "usage: tools/run.sh [win32|qt|linux|terminal|web]" >&2
    exit 2
    ;;
esac
