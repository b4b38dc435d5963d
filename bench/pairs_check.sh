#!/bin/sh
# The turns of bench/BenchPairs on pairs_check: each paired line's repetitions alternate between the
# program in order and the line alone, starting with the side asked for; a line alone that fails
# fails the program in order.   pairs_check.sh <pairs_check program>
set -eu
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for first in 0 1; do
    PW_PAIRS_LOG="$work/log$first" PW_BENCH_ALONE_OUT="$work/alone$first-" PW_BENCH_ALONE_FIRST=$first \
        "$1" --benchmark_repetitions=2 >/dev/null
    for line in First Second; do
        if [ "$first" = 1 ]; then
            printf 'alone %s\norder %s\nalone %s\norder %s\n' "$line" "$line" "$line" "$line"
        else
            printf 'order %s\nalone %s\norder %s\nalone %s\n' "$line" "$line" "$line" "$line"
        fi
        [ "$line" = First ] && printf 'order Unpaired\norder Unpaired\n'
    done >"$work/expected$first"
    diff "$work/expected$first" "$work/log$first"
    [ -s "$work/alone$first-1.json" ] && [ -s "$work/alone$first-2.json" ] && [ ! -e "$work/alone$first-3.json" ]
done
if PW_PAIRS_LOG="$work/failing" PW_BENCH_ALONE_OUT="$work/failing-" PW_PAIRS_FAIL_ALONE=1 \
    "$1" --benchmark_repetitions=2 >/dev/null 2>&1; then
    echo "a line that failed alone did not fail the program in order" >&2
    exit 1
fi
echo "turns taken as asked"
