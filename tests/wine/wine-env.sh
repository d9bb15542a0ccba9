#!/usr/bin/env bash
# Runs Windows programs under Wine in the project's one Wine prefix,
# build/wine-prefix (never ~/.wine), created on first use. The tests, the
# benchmarks, the screenshot and tools/run.sh all come here.
#
#   wine-env.sh start STATE         start a private Xvfb display, recorded in
#                                       STATE (a build folder), and a
#                                       persistent wineserver
#   wine-env.sh run STATE PROGRAM [ARG ...]
#                                       run PROGRAM.exe under Wine on STATE's display
#   wine-env.sh stop STATE          stop STATE's display; and, when nothing else
#                                       uses the prefix, every Wine process
#   wine-env.sh open PROGRAM [ARG ...]
#                                       run PROGRAM.exe under Wine on the current
#                                       $DISPLAY, a desktop with a window manager
#
# Between start and stop one wineserver serves every program, so each launch
# costs a fraction of a second instead of a Wine start-up. Should stop never
# run, Xvfb and the program that keeps Wine's own processes up end at the
# lifetime limit, and the server a minute later.
set -euo pipefail

usage="usage: wine-env.sh start|run|stop STATE [PROGRAM ARG ...] | open PROGRAM [ARG ...]"
command=${1:?$usage}
shift

build=$(cd "$(dirname "$0")/../.." && pwd)/build
mkdir -p "$build"
export WINEPREFIX="$build/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko installer prompts
export WINEARCH=win64

start_limit=120      # seconds for Xvfb and a first prefix creation
lifetime_limit=1800  # seconds Xvfb may live if stop is never called
server_idle_limit=60 # seconds the wineserver outlives its last program

# Every user of the prefix (a display started here, or an open program) has a
# file here holding the process that keeps it alive.
users="$build/wine-prefix-users"

# Creates the prefix on the current display, once, whoever asks first.
ensure_prefix() {
    exec 9>"$build/wine-prefix.lock"
    flock 9
    if [ ! -f "$WINEPREFIX/.ready" ]; then
        echo "wine-env: creating the Wine prefix $WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        timeout "$start_limit" wine wineboot -i >"$build/wineboot.log" 2>&1 ||
            {
                cat "$build/wineboot.log" >&2
                exit 1
            }
        touch "$WINEPREFIX/.ready"
    fi
    flock -u 9
}

# Whether a window manager frames Wine's windows (Y) or Wine draws the frames
# itself (N, on Xvfb, which has no window manager). Windows started afterwards
# read it.
use_window_manager() {
    [ "$(cat "$WINEPREFIX/.managed" 2>/dev/null)" = "$1" ] && return
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "$1" /f \
        >>"$build/wineboot.log" 2>&1
    echo "$1" >"$WINEPREFIX/.managed"
}

add_user() { # NAME PID
    mkdir -p "$users"
    echo "$2" >"$users/$1"
}

# Forgets NAME; then, when no live user is left, stops every Wine process.
remove_user() {
    rm -f "$users/$1"
    local other
    for other in "$users"/*; do
        [ -e "$other" ] || continue
        if kill -0 "$(cat "$other")" 2>/dev/null; then return; fi
        rm -f "$other" # left by a run that was cut short
    done
    if [ -f "$WINEPREFIX/.ready" ]; then
        wineserver -k 2>/dev/null || true
        timeout 20 wineserver -w 2>/dev/null || true
    fi
}

state_of() { # STATE: the absolute folder, and its name among the users
    mkdir -p "$1"
    state=$(cd "$1" && pwd)
    user=display$(echo "$state" | tr '/' '-')
}

use_display() {
    [ -s "$state/display" ] || {
        echo "wine-env: not started in $state" >&2
        exit 1
    }
    export DISPLAY=":$(cat "$state/display")"
}

stop_display() {
    for pid_file in "$state/keeper.pid" "$state/xvfb.pid"; do
        if [ -s "$pid_file" ]; then
            kill "$(cat "$pid_file")" 2>/dev/null || true
        fi
    done
    rm -f "$state/keeper.pid" "$state/keeper.fifo" "$state/xvfb.pid" "$state/display"
}

# Wine's own processes (services, devices, the desktop) start with the first
# program and take over its standard error, and they end only when the server
# does, a minute after the last program: a test that started them would keep
# its runner waiting that long. Started here (wine runs cmd through start.exe,
# which opens the desktop) by a program that waits on its input until stop,
# they hold no test's output, and every program finds them running.
start_keeper() {
    mkfifo "$state/keeper.fifo"
    # Opened for reading and writing, the pipe never ends.
    setsid timeout "$lifetime_limit" wine cmd /c "set /p line=" <>"$state/keeper.fifo" \
        >/dev/null 2>&1 &
    echo $! >"$state/keeper.pid"
    # Any program waits until Wine's own processes are up.
    wine cmd /c exit </dev/null >/dev/null 2>&1
}

case "$command" in
start)
    state_of "${1:?$usage}"
    # Whatever an earlier start left behind: Wine's processes of another
    # display would serve this one's programs, and end only with the keeper.
    stop_display
    remove_user "$user"
    # Xvfb picks a free display number and writes it once it takes connections.
    : >"$state/display"
    setsid timeout "$lifetime_limit" Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
        3>"$state/display" >"$state/xvfb.log" 2>&1 </dev/null &
    echo $! >"$state/xvfb.pid"
    for _ in $(seq $((start_limit * 10))); do
        [ -s "$state/display" ] && break
        kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null || {
            cat "$state/xvfb.log" >&2
            exit 1
        }
        sleep 0.1
    done
    use_display
    add_user "$user" "$(cat "$state/xvfb.pid")"
    mkdir -p "$WINEPREFIX"
    # Already running when another display uses the prefix.
    wineserver -p"$server_idle_limit" </dev/null >/dev/null 2>&1 || true
    ensure_prefix
    use_window_manager N
    start_keeper
    echo "wine-env: display $DISPLAY, prefix $WINEPREFIX"
    ;;
run)
    state_of "${1:?$usage}"
    shift
    use_display
    exec wine "$@"
    ;;
stop)
    state_of "${1:?$usage}"
    stop_display
    remove_user "$user"
    ;;
open)
    [ -n "${DISPLAY:-}" ] || {
        echo "wine-env: open needs a DISPLAY" >&2
        exit 1
    }
    user=open-$$
    add_user "$user" $$
    trap 'remove_user "$user"' EXIT
    ensure_prefix
    use_window_manager Y
    wine "$@"
    ;;
*)
    echo "wine-env: unknown command $command" >&2
    echo "$usage" >&2
    exit 2
    ;;
esac
