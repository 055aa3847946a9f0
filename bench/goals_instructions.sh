#!/usr/bin/env bash
# Counts the instructions of one run of bench-goals' default-set case
# (--benchmark_filter=DefaultSet --benchmark_repetitions=1) under cachegrind,
# of this build and of the plain reading (built as bench/goals_plain.sh
# builds it), and prints both and their ratio. The machine has no
# performance counters to read; cachegrind's count does not move with the
# load, and it offers no AVX-512, so both builds take their other paths.
#
#   bench/goals_instructions.sh [path/to/bench-goals]
set -euo pipefail
cd "$(dirname "$0")/.."
this=${1:-build/bench/bench-goals}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
bench/build_plain.sh "$dir"

# The instructions of one run of a bench-goals binary.
count() {
  valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file="$dir/out" "$1" \
    --benchmark_filter=DefaultSet --benchmark_repetitions=1 >/dev/null 2>"$dir/log"
  awk '/I *refs:/ { gsub(",", "", $NF); print $NF }' "$dir/log"
}

ours=$(count "$this")
theirs=$(count "$dir/bench-goals-plain")
echo "default set, one run: this build $ours instructions, plain reading $theirs"
awk -v a="$theirs" -v b="$ours" 'BEGIN { printf "plain / this build: %.2fx\n", a / b }'
