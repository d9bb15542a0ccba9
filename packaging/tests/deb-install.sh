#!/usr/bin/env bash
# Installs the built Debian packages on this machine with dpkg -i, runs each
# program's --version from /usr/bin, opens kalvo on a private Xvfb display and
# waits for its window to map, closes it, then purges the packages and checks
# that none of their files is left. Installing needs root.
#   deb-install.sh PACKAGE-DIRECTORY CLOSE-WINDOW
set -euo pipefail
directory=$1
close_window=$2
here=$(cd "$(dirname "$0")" && pwd)
window_limit=20 # seconds for the window to map
lock_limit=300  # seconds to wait for another dpkg or apt to finish

if [ "$(id -u)" -ne 0 ]; then
    echo "FAIL the install test runs dpkg -i and needs root: run it as root (ctest -R deb.install)"
    exit 1
fi
# One install test at a time on the machine, whichever build tree it comes
# from: the lock is held on dpkg's database folder, which dpkg itself never
# flocks, so that no lock file is left behind.
exec 9</var/lib/dpkg
flock 9
debs=("$directory"/*.deb)
[ -e "${debs[0]}" ] || {
    echo "FAIL no .deb in $directory"
    exit 1
}
names=()
for deb in "${debs[@]}"; do names+=("$(dpkg-deb -f "$deb" Package)"); done
for name in "${names[@]}"; do
    if dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null | grep -qv '^not-installed$'; then
        echo "FAIL $name is installed on this machine already; the test would replace it"
        exit 1
    fi
done

# Every path the packages hold, and those of them the system had before.
paths=$(for deb in "${debs[@]}"; do dpkg-deb -c "$deb"; done |
    awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^$' | sort -u)
existing=$(while read -r path; do [ -e "$path" ] && echo "$path"; done <<<"$paths" || true)

# dpkg takes its lock or fails at once; another install may be running.
dpkg_locked() { # COMMAND ...
    local log status
    log=$(mktemp)
    for _ in $(seq "$lock_limit"); do
        status=0
        "$@" >"$log" 2>&1 || status=$?
        grep -q 'lock' "$log" && [ "$status" -ne 0 ] || break
        sleep 1
    done
    cat "$log"
    rm -f "$log"
    return "$status"
}
purge() { dpkg_locked dpkg --purge "${names[@]}" >/dev/null; }
trap purge EXIT

failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

dpkg_locked dpkg -i "${debs[@]}" >/dev/null || {
    fail "dpkg -i"
    exit 1
}
for deb in "${debs[@]}"; do
    name=$(dpkg-deb -f "$deb" Package)
    version=$(dpkg-deb -f "$deb" Version)
    shown=$(env -u DISPLAY -u WAYLAND_DISPLAY "/usr/bin/$name" --version </dev/null) ||
        fail "/usr/bin/$name --version ended with an error"
    [ "$shown" = "$name $version" ] || fail "/usr/bin/$name --version printed '$shown'"
done

# kalvo's window maps, and a close request ends it with status 0. Until the
# window has taken it in, a request may be lost: it is repeated until kalvo
# ends, for as long as the limit.
opened=$("$here/../../qt/tests/with-xvfb.sh" bash -c '
    /usr/bin/kalvo & pid=$!
    window=$(timeout '"$window_limit"' xdotool search --sync --onlyvisible --pid "$pid" --name "^Kalvo$" | head -n 1)
    [ -n "$window" ] || { kill "$pid"; echo "no window"; exit 0; }
    for _ in $(seq '"$window_limit"'); do
        '"$close_window"' "$window" 2>/dev/null || true
        timeout 1 tail --pid="$pid" -f /dev/null && break
    done
    kill -0 "$pid" 2>/dev/null && { kill "$pid"; echo "still running after the close request"; exit 0; }
    status=0
    wait "$pid" || status=$?
    echo "status $status"')
[ "$opened" = "status 0" ] || fail "/usr/bin/kalvo on Xvfb: $opened"

trap - EXIT
purge || fail "dpkg --purge"
for name in "${names[@]}"; do
    if dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null | grep -qv '^not-installed$'; then
        fail "$name is still known to dpkg"
    fi
done
while read -r path; do
    if [ -e "$path" ] && ! grep -qxF "$path" <<<"$existing"; then fail "$path is left behind"; fi
done <<<"$paths"
[ "$failures" -eq 0 ] && echo "ok   installed, ran and removed ${names[*]}"
exit "$failures"
