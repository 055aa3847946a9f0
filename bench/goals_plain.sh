#!/usr/bin/env bash
# Runs bench/goals_bench.cpp built against the plain reading of the engine
# (bench/build_plain.sh, in a scratch folder): the source of the plain
# figures recorded in that bench.
#
#   bench/goals_plain.sh [benchmark arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
bench/build_plain.sh "$dir"
"$dir/bench-goals-plain" "$@"
