#!/usr/bin/env bash
# Rule-only runs (construction and reduction, no annealing) of the large
# sets, timed for this build's engine and for another commit's (today's main
# by default) at the same time, each pinned to a core of its own, then
# again with the cores swapped, for a few rounds. Both engines are built
# here from their commits' sources with the same flags, so only the engine's
# code differs. Prints each run's times, the medians, their ratio, and
# whether the two engines printed the same output.
#
#   bench/rule_side_by_side.sh [--against COMMIT] [--this COMMIT] [--cores A,B] [--rounds N] [SET...]
#   SET is "V K T M SEED", by default "40 6 3 6 59087" and "35 6 3 6 59087".
set -euo pipefail
cd "$(dirname "$0")/.."
against=main
this=HEAD
cores=2,3
rounds=3
while [[ $# -gt 0 ]]; do
  case $1 in
    --against) against=$2; shift 2 ;;
    --this) this=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    *) break ;;
  esac
done
sets=("$@")
[[ ${#sets[@]} -gt 0 ]] || sets=("40 6 3 6 59087" "35 6 3 6 59087")
a=${cores%,*}
b=${cores#*,}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The engine tool of a commit, as the release build compiles it (-O2 -g).
build() {
  local commit=$1 out=$2
  mkdir -p "$out"
  git archive "$commit" src/engine tools/engine | tar -x -C "$out"
  ls "$out"/src/engine/*.cpp "$out"/tools/engine/*.cpp |
    xargs -P 3 -I{} sh -c 'c++ -std=c++20 -O2 -g -DNDEBUG -I"$1/src" -c "$2" -o "$2.o"' _ "$out" {}
  c++ "$out"/src/engine/*.o "$out"/tools/engine/*.o -o "$out/zelmor-engine" -lpthread
}
echo "building $against and $this ..."
build "$against" "$dir/other"
build "$this" "$dir/this"

# Seconds of one run of an engine on a core; its output goes to a file.
timed() {
  local core=$1 engine=$2 out=$3
  shift 3
  local start end
  start=$(date +%s.%N)
  taskset -c "$core" "$engine" run "$@" > "$out"
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%-18s %10s %10s %8s  %s\n' set "$against" "$this" ratio output
for set in "${sets[@]}"; do
  read -r v k t m seed <<< "$set"
  args=("$v" "$k" "$t" "$m" --seed "$seed" --no-anneal)
  : > "$dir/other.times"
  : > "$dir/this.times"
  same=same
  for ((r = 0; r < rounds; ++r)); do
    for pair in "$a $b" "$b $a"; do
      read -r oc tc <<< "$pair"
      timed "$oc" "$dir/other/zelmor-engine" "$dir/other.out" "${args[@]}" >> "$dir/other.times" &
      timed "$tc" "$dir/this/zelmor-engine" "$dir/this.out" "${args[@]}" >> "$dir/this.times"
      wait
      cmp -s "$dir/other.out" "$dir/this.out" || same=DIFFERENT
    done
  done
  o=$(median < "$dir/other.times")
  n=$(median < "$dir/this.times")
  echo "  ($v,$k,$t,$m) seed $seed runs: $against $(tr '\n' ' ' < "$dir/other.times")| $this $(tr '\n' ' ' < "$dir/this.times")"
  printf '%-18s %9.2fs %9.2fs %7.2fx  %s\n' "($v,$k,$t,$m)" "$o" "$n" "$(echo "$o / $n" | bc -l)" "$same"
done
