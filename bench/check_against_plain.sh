#!/usr/bin/env bash
# Checks the record of the engine's outputs (bench/engine_outputs.expected)
# against the plain reading (bench/plain): builds its run tool in a scratch
# folder and compares what bench/engine_outputs.sh prints for it with the
# record, byte for byte. A record added for a new path is checked so before
# it is committed. The plain reading is slow: this takes minutes.
#
#   bench/check_against_plain.sh
set -euo pipefail
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
c++ -std=c++20 -O2 -DNDEBUG -I"$here/plain" "$here"/plain/engine/*.cpp "$here/plain/run_plain.cpp" \
  -o "$dir/zelmor-engine-plain" -lpthread
"$here/check_engine_outputs.sh" "$dir/zelmor-engine-plain"
