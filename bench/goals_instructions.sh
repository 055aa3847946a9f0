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
plain=506cb560c733c1f759e376470ff6d3a5499ebb2a  # the engine with its whole run, before any speed-up
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
git archive "$plain" src/engine | tar -x -C "$dir"
cp bench/goals_bench.cpp "$dir/"
c++ -std=c++20 -O2 -g -DNDEBUG -I"$dir/src" "$dir"/src/engine/*.cpp "$dir/goals_bench.cpp" \
  -o "$dir/bench-goals-plain" -lbenchmark -lpthread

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
