#!/usr/bin/env bash
# Prints the final progress and wheel of a suite of engine runs (seeds, sets,
# modes) to stdout, one block per run: the record a speed change of the engine
# is compared against, byte for byte. Without a time limit every run is
# reproducible, so any difference is a changed decision. Options after the
# engine's path go to every run (--portable-paths: the processor's other
# paths must print the same). bench/engine_outputs.expected holds the record;
# the test engine_outputs.* compares both paths' outputs with it.
#
#   bench/engine_outputs.sh [path/to/zelmor-engine [run options...]] > after.txt
#   cmp bench/engine_outputs.expected after.txt
set -euo pipefail
engine=${1:-"$(dirname "$0")/../build/zelmor-engine"}
shift || true
extra=("$@")

run() {
  echo "== $*"
  "$engine" run "$@" "${extra[@]}"
}

for seed in 1 2 59087; do
  run 15 6 4 5 --seed "$seed" --iterations 300000
  run 12 6 4 4 --seed "$seed" --iterations 300000
  run 15 6 4 6 --seed "$seed" --iterations 100000
  run 16 6 3 3 --seed "$seed" --iterations 200000
  run 10 5 3 3 --seed "$seed" --iterations 100000
  run 18 6 4 6 --seed "$seed" --iterations 30000
  run 20 10 5 5 --seed "$seed" --no-anneal
  run 30 6 3 6 --seed "$seed" --no-anneal --effort 2
done
# Edge shapes: k = t, t = m, t = 1, m - t beyond v - k, a wide game, few numbers.
run 9 3 3 3 --seed 7 --iterations 50000
run 12 4 4 6 --seed 7 --iterations 50000
run 14 5 1 3 --seed 7 --iterations 50000
run 10 8 2 5 --seed 7 --iterations 50000
run 22 12 11 12 --seed 3 --no-anneal --effort 1
run 21 14 13 14 --seed 3 --no-anneal --effort 1
run 18 15 14 15 --seed 5 --iterations 20000
run 6 3 2 2 --seed 11
run 40 5 2 3 --seed 4 --iterations 20000
run 64 3 2 2 --seed 4 --iterations 20000
# A loss memo fill too long to keep: the losses counted move by move.
run 22 6 3 6 --seed 7 --iterations 20000
# Short moves of t = m = 3 past 22 numbers, weighed from the triple sums.
run 25 6 3 3 --seed 7 --iterations 50000
run 28 7 3 3 --seed 3 --iterations 20000
# Long moves that meet many pairs (t = m with 8 numbers a game, m - t = 1
# with 7), weighed by counted losses, their gains from the mask states while
# more formations are uncovered than the gain sets hold.
run 18 8 4 4 --seed 4242 --iterations 100000
run 21 7 4 5 --seed 4242 --iterations 30000
