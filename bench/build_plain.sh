#!/usr/bin/env bash
# Builds bench/goals_bench.cpp against the plain reading of the engine
# (bench/plain: the engine as first written, before any speed-up) into the
# folder given, as FOLDER/bench-goals-plain: the build the plain figures
# come from; and the plain reading's run tool, FOLDER/zelmor-engine-plain,
# which bench/engine_outputs.sh runs like the engine (the record checked
# against the plain reading: bench/check_against_plain.sh). With a commit,
# bench-goals-plain is built against that commit's engine instead (today's
# main, say), under the same name, and no run tool.
#
#   bench/build_plain.sh FOLDER [COMMIT]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
mkdir -p "$dir/src"
if [[ $# -ge 2 ]]; then
  git archive "$2" src/engine | tar -x -C "$dir"
else
  rm -rf "$dir/src/engine"
  cp -r bench/plain/engine "$dir/src/engine"
  c++ -std=c++20 -O2 -g -DNDEBUG -I"$dir/src" "$dir"/src/engine/*.cpp bench/plain/run_plain.cpp \
    -o "$dir/zelmor-engine-plain" -lpthread
fi
cp bench/goals_bench.cpp "$dir/"
c++ -std=c++20 -O2 -g -DNDEBUG -I"$dir/src" "$dir"/src/engine/*.cpp "$dir/goals_bench.cpp" \
  -o "$dir/bench-goals-plain" -lbenchmark -lpthread
