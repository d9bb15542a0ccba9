#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Kalvo need, if any
# is missing. With group names, only those groups (and the base); without, all.
#   tools/install-deps.sh [base|win32|bench|terminal|web|qt ...]
set -euo pipefail

declare -A groups=(
    [base]="cmake g++ make googletest libgtest-dev python3 python3-mpmath clang-format shfmt scdoc"
    [win32]="g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine wine64 fonts-wine xvfb x11-utils imagemagick nsis"
    [bench]="clang libclang-rt-14-dev libbenchmark-dev dc"
    # ncurses-term, kitty-terminfo and foot-terminfo: the TERM entries of the
    # desktop terminals that kalvo-term is tested under.
    [terminal]="libncurses-dev tmux ncurses-term kitty-terminfo foot-terminfo"
    # The web page: LLVM 22 for wasm32-wasi (Debian 12's emscripten lacks C++20's
    # number conversions), node for the build tools and tests, Chromium to test in.
    [web]="clang-22 lld-22 libc++-22-dev-wasm32 libc++abi-22-dev-wasm32 libclang-rt-22-dev-wasm32 wasi-libc nodejs chromium"
    [qt]="qt6-base-dev qt6-base-private-dev qt6-wayland libxcb1-dev xvfb xdotool x11-utils x11-xserver-utils file dpkg-dev imagemagick lintian"
)
order=(base win32 bench terminal web qt)

wanted=(base "$@")
[ $# -eq 0 ] && wanted=("${order[@]}")
packages=()
for group in "${wanted[@]}"; do
    [ -n "${groups[$group]+set}" ] || {
        echo "install-deps: no group '$group'" >&2
        exit 2
    }
    read -ra list <<<"${groups[$group]}"
    packages+=("${list[@]}")
done

# Debian's npm comes apart from its nodejs; a node installed another way brings its own.
if [[ " ${packages[*]} " == *" nodejs "* ]] && ! command -v npm >/dev/null; then
    packages+=(npm)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
