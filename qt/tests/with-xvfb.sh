#!/usr/bin/env bash
# Runs COMMAND on a private Xvfb display of its own, with Qt's xcb platform,
# and stops the display afterwards; exits with COMMAND's status. The screen is
# KALVO_XVFB_SCREEN (WIDTHxHEIGHTxDEPTH) when set.
#   with-xvfb.sh COMMAND [ARG ...]
set -euo pipefail
start_limit=30 # seconds for Xvfb to take connections
screen=${KALVO_XVFB_SCREEN:-1024x768x24}

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$display_file" >/dev/null 2>&1 </dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq $((start_limit * 20))); do
    [ -s "$display_file" ] && break
    kill -0 "$xvfb" 2>/dev/null || {
        echo "with-xvfb: Xvfb did not start" >&2
        exit 1
    }
    sleep 0.05
done
[ -s "$display_file" ] || {
    echo "with-xvfb: Xvfb took no connections" >&2
    exit 1
}

export DISPLAY=":$(cat "$display_file")" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
"$@"
