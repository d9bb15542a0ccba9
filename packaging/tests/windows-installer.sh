#!/usr/bin/env bash
# The Windows downloads under Wine: the zip holds the two programs as built;
# the installer, run silently (/S) without administrator rights, puts them in
# %LOCALAPPDATA%\Programs\Kalvo with a Start-menu entry and an uninstall entry;
# the installed kalvo.exe opens its window and kalvo-cli.exe runs; the silent
# uninstaller then leaves none of them behind (but the copy of itself that
# it runs from in %TEMP%, which it marks for deletion at the next restart).
#   windows-installer.sh STATE INSTALLER ZIP KALVO.EXE KALVO-CLI.EXE
set -euo pipefail
state=$1
installer=$2
zip=$3
kalvo=$4
cli=$5
wine_env=$(cd "$(dirname "$0")/../../tests/wine" && pwd)/wine-env.sh
limit=30 # seconds for the window to map and for the uninstaller to finish
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalvo'

failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}
# The processes Wine starts for a program (its desktop, services) outlive it:
# they get no standard output of the test's, which the test's runner would wait on.
in_wine() { "$wine_env" run "$state" "$@" </dev/null 2>/dev/null; }
unix_path() { in_wine winepath -u "$1" | tr -d '\r'; }
windows_variable() { in_wine cmd /c echo "%$1%" | tr -d '\r'; }

folder=$(basename "$zip" -windows-x86_64.zip)
listing=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[ "$listing" = "$folder/ $folder/kalvo-cli.exe $folder/kalvo.exe " ] ||
    fail "the zip holds: $listing"
for program in "$kalvo" "$cli"; do
    unzip -p "$zip" "$folder/$(basename "$program")" | cmp -s - "$program" ||
        fail "the zip's $(basename "$program") is not the one built"
done

# Without administrator rights: Windows starts it as its user, asking nothing.
level=$(grep -a -o 'requestedExecutionLevel level="[a-zA-Z]*"' "$installer" | sort -u)
[ "$level" = 'requestedExecutionLevel level="asInvoker"' ] ||
    fail "the installer's manifest asks for: $level"

local_data=$(unix_path "$(windows_variable LOCALAPPDATA)")
directory="$local_data/Programs/Kalvo"
start_menu=$(unix_path "$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")
link="$start_menu/Kalvo.lnk"
installed() { in_wine reg query "$key" >/dev/null 2>&1; }

# What a run cut short may have left in the project's prefix.
rm -rf "$directory" "$link"
in_wine reg delete "$key" /f >/dev/null 2>&1 || true

in_wine "$installer" /S >/dev/null || fail "the installer ended with an error"
for file in kalvo.exe kalvo-cli.exe Uninstall.exe; do
    [ -f "$directory/$file" ] || fail "no $file in $directory"
done
cmp -s "$directory/kalvo.exe" "$kalvo" || fail "the installed kalvo.exe is not the one built"
[ -f "$link" ] || fail "no Start-menu entry $link"
installed || fail "no uninstall entry $key"
version=$(in_wine reg query "$key" /v DisplayVersion | tr -d '\r' | awk '/DisplayVersion/ {print $3}')
[ "$version" = "$(basename "$folder" | cut -d- -f2)" ] || fail "the uninstall entry's version is '$version'"
shown=$(in_wine "$directory/kalvo-cli.exe" --version | tr -d '\r')
[ "$shown" = "kalvo-cli $version" ] || fail "the installed kalvo-cli.exe --version printed '$shown'"

# The installed kalvo.exe opens its window.
"$wine_env" run "$state" "$directory/kalvo.exe" </dev/null >/dev/null 2>&1 & # wine-env.sh execs it: $! is it
pid=$!
window=$(DISPLAY=":$(cat "$state/display")" timeout "$limit" \
    xdotool search --sync --onlyvisible --name '^Kalvo$' 2>/dev/null | head -n 1 || true)
[ -n "$window" ] || fail "the installed kalvo.exe opened no window"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

# The uninstaller runs from a copy of itself and returns at once: wait for its work.
in_wine "$directory/Uninstall.exe" /S >/dev/null || fail "the uninstaller ended with an error"
for _ in $(seq $((limit * 10))); do
    [ -e "$directory" ] || installed || break
    sleep 0.1
done
[ -e "$directory" ] && fail "$directory is left: $(ls -A "$directory" | tr '\n' ' ')"
[ -e "$link" ] && fail "the Start-menu entry is left"
installed && fail "the uninstall entry is left"
[ "$failures" -eq 0 ] && echo "ok   installed, ran and uninstalled $(basename "$installer")"
exit "$failures"
