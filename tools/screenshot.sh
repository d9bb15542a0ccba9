#!/usr/bin/env bash
# Builds kalvo.exe, opens it under Wine on a private Xvfb display and saves a
# picture of its window as docs/kalvo.png (or the file given). With "qt", the
# same for the Qt window, kalvo, as docs/kalvo-qt.png.
#   tools/screenshot.sh [FILE]    tools/screenshot.sh qt [FILE]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = qt ]; then
    output=${2:-docs/kalvo-qt.png}
    cmake --preset native >/dev/null
    cmake --build --preset native -j "$(nproc)" --target kalvo >/dev/null
    mkdir -p "$(dirname "$output")"
    # The Qt window is painted once the program's event loop is idle after mapping.
    exec qt/tests/with-xvfb.sh sh -c '
        build/native/qt/kalvo & pid=$!
        window=$(timeout 20 xdotool search --sync --onlyvisible --pid $pid --name "^Kalvo\$" | head -n 1)
        [ -n "$window" ] || { echo "screenshot: no Kalvo window appeared" >&2; exit 1; }
        previous=$(mktemp --suffix=.png) current=$(mktemp --suffix=.png)
        import -window "$window" "$previous"
        for _ in $(seq 50); do
            sleep 0.2
            import -window "$window" "$current"
            cmp -s "$previous" "$current" && break
            cp "$current" "$previous"
        done
        cp "$current" "$1"; rm -f "$previous" "$current"; kill $pid
        echo "screenshot: $1"' sh "$output"
fi
output=${1:-docs/kalvo.png}
state=build/wine-displays/screenshot
wine_env=tests/wine/wine-env.sh

cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$(nproc)" --target kalvo >/dev/null
"$wine_env" start "$state" >/dev/null
trap '"$wine_env" stop "$state"' EXIT
export DISPLAY=":$(cat "$state/display")"

"$wine_env" run "$state" build/mingw/shell/kalvo.exe &
window=""
for _ in $(seq 200); do
    window=$(xwininfo -root -tree | awk '/"Kalvo": \("kalvo.exe"/ { print $1; exit }')
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || {
    echo "screenshot: no Kalvo window appeared" >&2
    exit 1
}

# The window is ready once two pictures in a row are the same.
previous=$(mktemp --suffix=.png)
current=$(mktemp --suffix=.png)
trap 'rm -f "$previous" "$current"; "$wine_env" stop "$state"' EXIT
# A window that is not mapped yet cannot be read: such a picture counts as none.
: >"$previous"
for _ in $(seq 50); do
    sleep 0.2
    import -window "$window" "$current" 2>/dev/null || : >"$current"
    [ -s "$current" ] && cmp -s "$previous" "$current" && break
    cp "$current" "$previous"
done
[ -s "$current" ] || {
    echo "screenshot: the Kalvo window could not be read" >&2
    exit 1
}
mkdir -p "$(dirname "$output")"
cp "$current" "$output"
echo "screenshot: $output"
