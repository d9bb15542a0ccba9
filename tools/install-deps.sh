#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Kalvo need, if any is missing.
set -euo pipefail

packages=(
    cmake g++ make googletest libgtest-dev python3       # engine, console host, tests
    g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64       # the Windows program
    wine wine64 fonts-wine xvfb x11-utils imagemagick    # running and testing it under Wine
    clang libclang-rt-14-dev libbenchmark-dev dc         # sanitizers, fuzzer, benchmarks
    python3-mpmath                                       # the elementary functions' accuracy check
)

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
