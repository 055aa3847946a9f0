#!/usr/bin/env bash
# Builds bench/goals_bench.cpp against the plain reading of the engine
# (the engine as first written, before any speed-up) into a scratch folder
# and runs it: the source of the plain figures recorded in that bench.
#
#   bench/goals_plain.sh [benchmark arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
plain=506cb560c733c1f759e376470ff6d3a5499ebb2a  # the engine with its whole run, before any speed-up
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
git archive "$plain" src/engine | tar -x -C "$dir"
cp bench/goals_bench.cpp "$dir/"
c++ -std=c++20 -O2 -g -DNDEBUG -I"$dir/src" "$dir"/src/engine/*.cpp "$dir/goals_bench.cpp" \
  -o "$dir/bench-goals-plain" -lbenchmark -lpthread
"$dir/bench-goals-plain" "$@"
