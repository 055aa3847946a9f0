#!/usr/bin/env bash
# Builds bench/goals_bench.cpp against the plain reading of the engine (the
# engine as first written, before any speed-up) into the folder given, as
# FOLDER/bench-goals-plain: the build the plain figures come from. With a
# commit, against that commit's engine instead (today's main, say), into
# the same name.
#
#   bench/build_plain.sh FOLDER [COMMIT]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
plain=506cb560c733c1f759e376470ff6d3a5499ebb2a  # the engine with its whole run, before any speed-up
engine=${2:-$plain}
git archive "$engine" src/engine | tar -x -C "$dir"
cp bench/goals_bench.cpp "$dir/"
c++ -std=c++20 -O2 -g -DNDEBUG -I"$dir/src" "$dir"/src/engine/*.cpp "$dir/goals_bench.cpp" \
  -o "$dir/bench-goals-plain" -lbenchmark -lpthread
