#!/usr/bin/env bash
# The program as a process on the X display: it ends with status 0 after
# "exit" (Space on the button that has the focus at start, "exit"), after
# Ctrl+Q and after the window manager's close request; SIGTERM and SIGHUP end
# it with its memory written first.
#   process.sh KALVO CLOSE-WINDOW
set -euo pipefail
kalvo=$1
close_window=$2
timeout_seconds=20
# The program's memory in a folder of the test's own.
XDG_STATE_HOME=$(mktemp -d)
export XDG_STATE_HOME
trap 'rm -rf "$XDG_STATE_HOME"' EXIT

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
        echo "FAIL $what: still running, its windows on show:"
        for shown in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            echo "  $shown \"$(xdotool getwindowname "$shown" 2>/dev/null)\""
        done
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

# A digit typed, then the signal: the memory holds the digit.
for signal in TERM HUP; do
    rm -rf "${XDG_STATE_HOME:?}/kalvo"
    "$kalvo" &
    pid=$!
    window=$(timeout "$timeout_seconds" xdotool search --sync --onlyvisible --pid "$pid" --name '^Kalvo$' | head -n 1)
    [ -n "$window" ] || {
        echo "FAIL SIG$signal: no window"
        kill "$pid"
        exit 1
    }
    xdotool windowfocus --sync "$window"
    for _ in $(seq "$timeout_seconds"); do
        xdotool key --window "$window" 7 2>/dev/null || true
        grep -q '^fieldX "7' "$XDG_STATE_HOME/kalvo/state" 2>/dev/null && break
        sleep 0.5
    done
    kill -"$signal" "$pid"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || {
        echo "FAIL SIG$signal: exit status $status"
        exit 1
    }
    grep -q '^fieldX "7' "$XDG_STATE_HOME/kalvo/state" ||
        {
            echo "FAIL SIG$signal: the memory holds no 7"
            exit 1
        }
    echo "ok   SIG$signal writes the memory"
done
