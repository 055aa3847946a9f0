#!/usr/bin/env bash
# bench-goals of this build and of the plain reading (or of another commit's
# engine) at the same time, each pinned to a core of its own, then again
# with the cores swapped (two cores of one machine need not run alike), and
# the ratios of every workload and their geometric means from all the runs
# (bench-goals --compare). Against a commit, this build is HEAD's engine
# built the same way as the commit's (bench/build_plain.sh): the CMake build
# links the engine from a library, and that layout alone has moved the short
# workloads by a tenth.
#
#   bench/goals_side_by_side.sh [--against COMMIT] [--cores A,B] [benchmark arguments...]
#   e.g. bench/goals_side_by_side.sh --benchmark_filter=-Large
set -euo pipefail
cd "$(dirname "$0")/.."
this=${BENCH_GOALS:-build/bench/bench-goals}
against=()
cores=4,5
while [[ $# -gt 0 ]]; do
  case $1 in
    --against) against=("$2"); shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    *) break ;;
  esac
done
a=${cores%,*}
b=${cores#*,}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
bench/build_plain.sh "$dir" "${against[@]}"
other=$dir/bench-goals-plain
if [[ ${#against[@]} -gt 0 && -z ${BENCH_GOALS:-} ]]; then
  mkdir "$dir/this"
  bench/build_plain.sh "$dir/this" HEAD
  this=$dir/this/bench-goals-plain
fi

# Both builds at the same time: the other one on core $1, this one on $2.
both() {
  local oc=$1 tc=$2
  shift 2
  taskset -c "$oc" "$other" --benchmark_out="$dir/other-$oc.json" "$@" >/dev/null &
  local pid=$!
  taskset -c "$tc" "$this" --benchmark_out="$dir/this-$tc.json" "$@" >/dev/null
  wait "$pid"
}
both "$a" "$b" "$@"
both "$b" "$a" "$@"
"$this" --compare "$dir/other-$a.json,$dir/other-$b.json" "$dir/this-$b.json,$dir/this-$a.json"
