#!/usr/bin/env bash
# Builds the .deb with CPack, unpacks it into a scratch root and checks what it
# installs and what it depends on.
#   package.sh CPACK-CONFIG SCRATCH
set -euo pipefail
config=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/root"
cpack --config "$config" -G DEB -B "$scratch" >"$scratch/cpack.log" || {
    cat "$scratch/cpack.log"
    exit 1
}
deb=$(ls "$scratch"/kalvo_*.deb)
dpkg -x "$deb" "$scratch/root"
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins; do
    grep -q "\b$package\b" <<<"$depends" || fail "no dependency on $package"
done

root=$scratch/root/usr
[ -x "$root/bin/kalvo" ] || fail "no usr/bin/kalvo"
desktop=$root/share/applications/kalvo.desktop
[ -f "$desktop" ] || fail "no kalvo.desktop"
grep -qx 'Exec=kalvo' "$desktop" && grep -qx 'Icon=kalvo' "$desktop" || fail "kalvo.desktop does not start kalvo with its icon"
for side in 16 32 48 64 128 256; do
    icon=$root/share/icons/hicolor/${side}x$side/apps/kalvo.png
    file "$icon" | grep -q "PNG image data, $side x $side" || fail "$icon is not a ${side}x$side PNG"
done
[ "$failures" -eq 0 ] && echo "ok   $(basename "$deb")"
exit "$failures"
