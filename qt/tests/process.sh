#!/usr/bin/env bash
# The program as a process on the X display: it ends with status 0 after
# "exit" (Space on the button that has the focus at start, "exit"), after
# Ctrl+Q and after the window manager's close request.
#   process.sh KALVO CLOSE-WINDOW
set -euo pipefail
kalvo=$1
close_window=$2
timeout_seconds=20

# Starts kalvo, waits for its window, does ACTION WINDOW, then expects status 0.
check() {
    local what=$1 action=$2 window status
    "$kalvo" &
    local pid=$!
    window=$(timeout "$timeout_seconds" xdotool search --sync --onlyvisible --pid "$pid" --name '^Kalvo$' | head -n 1)
    [ -n "$window" ] || {
        echo "FAIL $what: no window"
        kill "$pid"
        return 1
    }
    xdotool windowfocus --sync "$window"
    # Until the window has taken the focus, a key may reach no button: the
    # action is repeated until the program ends, for as long as the limit.
    for _ in $(seq "$timeout_seconds"); do
        $action "$window" 2>/dev/null || true # fails once the window has gone
        timeout 1 tail --pid="$pid" -f /dev/null && break
    done
    kill -0 "$pid" 2>/dev/null && {
        echo "FAIL $what: still running"
        kill "$pid"
        return 1
    }
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || {
        echo "FAIL $what: exit status $status"
        return 1
    }
    echo "ok   $what"
}

press_exit() { xdotool key --window "$1" space; }
press_quit() { xdotool key --window "$1" ctrl+q; }
close_request() { "$close_window" "$1"; }

check '"exit"' press_exit
check 'Ctrl+Q' press_quit
check 'the close button' close_request
