#!/usr/bin/env bash
# A program's command-line conventions, run as a process with no display and
# no terminal: -h and --help print the usage, --version the version, each with
# status 0 and nothing opened; an unknown option or an argument it cannot take
# ends it with status 2 and a hint; the manual page names every option the
# usage lists.
#   command-line.sh PROGRAM VERSION MANUAL-PAGE.gz
set -euo pipefail
program=$1
version=$2
manual=$3
name=$(basename "$program")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL $name $*"
    failures=$((failures + 1))
}

# ARGUMENTS... : runs the program and leaves status, out and err.
run() {
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" \
        </dev/null >"$scratch/out" 2>"$scratch/err" || status=$?
    out=$(cat "$scratch/out")
    err=$(cat "$scratch/err")
}

for help in -h --help; do
    run "$help"
    [ "$status" -eq 0 ] || fail "$help: status $status ($err)"
    [[ "$out" == "usage: $name "* ]] || fail "$help printed: ${out:0:60}"
    [ -z "$err" ] || fail "$help wrote to standard error: $err"
done
usage=$out

run --version
[ "$status" -eq 0 ] && [ "$out" = "$name $version" ] && [ -z "$err" ] ||
    fail "--version: status $status, printed '$out' '$err'"

for bad in --bogus -x; do
    run "$bad"
    [ "$status" -eq 2 ] || fail "$bad: status $status"
    [ -z "$out" ] || fail "$bad printed to standard output: $out"
    [ "$err" = "$name: unknown option '$bad'"$'\n'"Try '$name --help' for the options." ] ||
        fail "$bad: $err"
done

# kalvo and kalvo-term take no other arguments; for kalvo-cli it is a bad key.
run nonsense
[ "$status" -eq 2 ] && [ -z "$out" ] && [[ "$err" == "$name: "*"'nonsense'"* ]] ||
    fail "an argument 'nonsense': status $status, printed '$out' '$err'"

page=$(zcat "$manual" | sed 's/\\-/-/g; s/\\f[BIRP]//g')
for option in $(grep -oE '^  (-[a-z], )?--[a-z]+' <<<"$usage" | grep -oE -- '--?[a-z]+'); do
    grep -q -- "$option" <<<"$page" || fail "the manual page does not name $option"
done
[[ "$page" == *".TH \"$name\" \"1\""* ]] || fail "$manual is not $name's page in section 1"

[ "$failures" -eq 0 ] && echo "ok   $name: -h, --help, --version, unknown options, manual page"
exit "$failures"
