#!/usr/bin/env bash
# kalvo-cli against dc, bc and qalc on one million additions of four-digit
# operands: the same sum for each, checked, then the programs in turns, round
# after round, each timed from its start to its exit. Prints the medians, the
# cost per addition, the ratios and the load average before and after.
#   RUNS  rounds (default 11)
#   CLI   the kalvo-cli to time (default: the bench preset's, built first)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-11}
out=build/bench/figures
mkdir -p "$out"
if [ -z "${CLI:-}" ]; then
    cmake --preset bench >/dev/null
    cmake --build --preset bench -j 6 --target kalvo-cli >/dev/null
fi
cli=${CLI:-build/bench/console/kalvo-cli}
additions=1000000
qalc_additions=10000 # qalc: some 20 us an addition, and a line ten times as long gives a wrong sum

# The same operands for all: "1234 enter" then "5678 +" for kalvo-cli, "1234"
# then "5678+" for dc, "s=1234" then "s+=5678" for bc, and the first
# qalc_additions of them as one sum for qalc.
expected=$(awk -v n="$additions" -v nq="$qalc_additions" -v dir="$out" 'BEGIN {
    keys = dir "/additions.keys"; dc = dir "/additions.dc"; bc = dir "/additions.bc"
    qalc = dir "/additions.qalc"
    srand(7); least = 1e3 # four-digit operands: least to 10 * least - 1
    a = least + int(rand() * 9 * least); sum = a
    printf "%d enter\n", a > keys; printf "%d\n", a > dc; printf "s=%d\n", a > bc
    printf "%d", a > qalc
    for (i = 0; i < n; i++) {
        b = least + int(rand() * 9 * least); sum += b
        printf "%d +\n", b > keys; printf "%d+\n", b > dc; printf "s+=%d\n", b > bc
        if (i < nq) printf "+%d", b > qalc
        if (i == nq - 1) qsum = sum
    }
    printf "p\n" > dc; printf "s\n" > bc; printf "\n" > qalc
    printf "%.0f %.0f\n", sum, qsum }')
read -r sum qsum <<<"$expected"
have_qalc=$(command -v qalc >/dev/null && echo 1 || echo 0)
cli_sum=$("$cli" <"$out/additions.keys" | sed -n 's/^X "\([0-9]*\)\..*/\1/p')
dc_sum=$(dc "$out/additions.dc")
bc_sum=$(bc -q "$out/additions.bc" </dev/null)
echo "sum: expected $sum, kalvo-cli $cli_sum, dc $dc_sum, bc $bc_sum"
[ "$cli_sum" = "$sum" ] && [ "$dc_sum" = "$sum" ] && [ "$bc_sum" = "$sum" ] || {
    echo "sums differ"
    exit 1
}
if [ "$have_qalc" = 1 ]; then
    qalc_sum=$(qalc -t -f "$out/additions.qalc" | tail -n 1)
    echo "qalc, first $qalc_additions: expected $qsum, qalc $qalc_sum"
    [ "$qalc_sum" = "$qsum" ] || {
        echo "sums differ"
        exit 1
    }
fi

elapsed_us() { # INPUT COMMAND...: runs it on INPUT, prints its wall time in microseconds
    local input=$1 start end
    shift
    start=$(date +%s%6N)
    "$@" <"$input" >/dev/null
    end=$(date +%s%6N)
    echo $((end - start))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

programs="cli dc bc"
[ "$have_qalc" = 1 ] && programs="$programs qalc"
for program in $programs; do : >"$out/$program.us"; done
load_before=$(cut -d ' ' -f 1-3 /proc/loadavg)
for ((i = 0; i < runs; i++)); do
    elapsed_us "$out/additions.keys" "$cli" >>"$out/cli.us"
    elapsed_us /dev/null dc "$out/additions.dc" >>"$out/dc.us"
    elapsed_us /dev/null bc -q "$out/additions.bc" >>"$out/bc.us"
    [ "$have_qalc" = 0 ] || elapsed_us /dev/null qalc -t -f "$out/additions.qalc" >>"$out/qalc.us"
done
load_after=$(cut -d ' ' -f 1-3 /proc/loadavg)
{
    echo "load average before: $load_before, after: $load_after ($(nproc) CPUs)"
    cli_us=$(median <"$out/cli.us")
    for program in $programs; do
        count=$additions
        [ "$program" = qalc ] && count=$qalc_additions
        awk -v name="$program" -v us="$(median <"$out/$program.us")" -v n="$count" -v cli="$cli_us" \
            -v runs="$runs" -v total="$additions" 'BEGIN {
            printf "%-9s %8.1f ms median of %d runs, %6.0f ns per addition, %5.2f x kalvo-cli\n",
                name == "cli" ? "kalvo-cli" : name, us / 1e3, runs, us * 1e3 / n,
                (us / n) / (cli / total) }'
    done
} | tee "$out/cli.txt"
