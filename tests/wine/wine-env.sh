#!/usr/bin/env bash
# A private place to run Windows programs: an Xvfb display and a Wine prefix of
# their own under STATE (a build folder), never the user's display or ~/.wine.
#
#   wine-env.sh start STATE         start Xvfb and a persistent wineserver;
#                                       create the prefix on first use
#   wine-env.sh run STATE PROGRAM [ARG ...]
#                                       run PROGRAM.exe under Wine in the kalvo
#   wine-env.sh stop STATE          stop every Wine process, wineserver, Xvfb
#
# Between start and stop one wineserver serves every program, so each launch
# costs a fraction of a second instead of a Wine start-up. Should stop never
# run, the server quits on its own a minute after its last program and Xvfb at
# the end of its lifetime limit.
set -euo pipefail

command=${1:?usage: wine-env.sh start|run|stop STATE [PROGRAM ARG ...]}
state=${2:?usage: wine-env.sh start|run|stop STATE [PROGRAM ARG ...]}
shift 2
mkdir -p "$state"
state=$(cd "$state" && pwd)

export WINEPREFIX="$state/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko installer prompts
export WINEARCH=win64

start_limit=120       # seconds for Xvfb and a first prefix creation
lifetime_limit=1800   # seconds Xvfb may live if stop is never called
server_idle_limit=60  # seconds the wineserver outlives its last program

use_display() {
    [ -s "$state/display" ] || { echo "wine-env: not started in $state" >&2; exit 1; }
    export DISPLAY=":$(cat "$state/display")"
}

stop_all() {
    if [ -d "$WINEPREFIX" ]; then
        wineserver -k 2>/dev/null || true
        timeout 20 wineserver -w 2>/dev/null || true
    fi
    if [ -s "$state/xvfb.pid" ]; then
        kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
    fi
    rm -f "$state/xvfb.pid" "$state/display"
}

case "$command" in
start)
    stop_all # whatever a run that was cut short left behind
    # Xvfb picks a free display number and writes it once it takes connections.
    : >"$state/display"
    setsid timeout "$lifetime_limit" Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
        3>"$state/display" >"$state/xvfb.log" 2>&1 </dev/null &
    echo $! >"$state/xvfb.pid"
    for _ in $(seq $((start_limit * 10))); do
        [ -s "$state/display" ] && break
        kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null || { cat "$state/xvfb.log" >&2; exit 1; }
        sleep 0.1
    done
    use_display
    mkdir -p "$WINEPREFIX"
    wineserver -p"$server_idle_limit" </dev/null >/dev/null 2>&1
    if [ ! -f "$state/prefix.ready" ]; then
        echo "wine-env: creating the Wine prefix $WINEPREFIX"
        timeout "$start_limit" wine wineboot -i >"$state/wineboot.log" 2>&1 ||
            { cat "$state/wineboot.log" >&2; stop_all; exit 1; }
        # Wine draws the windows' frames itself, as there is no window manager.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
            >>"$state/wineboot.log" 2>&1
        touch "$state/prefix.ready"
    fi
    echo "wine-env: display $DISPLAY, prefix $WINEPREFIX"
    ;;
run)
    use_display
    exec wine "$@"
    ;;
stop)
    stop_all
    ;;
*)
    echo "wine-env: unknown command $command" >&2
    exit 2
    ;;
esac
