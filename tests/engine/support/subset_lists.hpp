#pragma once
// Subset and covered-formation lists for the tests and benchmarks: the
// engine itself walks these sets without building lists, so the lists live
// here, as the plain statement of the orders the engine's walks must keep.
#include <algorithm>
#include <vector>

#include "engine/combinatorics.hpp"
#include "engine/params.hpp"
#include "engine/subset_walk.hpp"

namespace zelmor::testing {

// All r-subsets of mask in colex order: the combination walk over the
// places of mask's numbers, each combination mapped to the numbers at them.
inline std::vector<NumberMask> subsets_of(NumberMask mask, unsigned r) {
  const unsigned n = bit_count(mask);
  if (r > n) return {};
  if (r == 0) return {NumberMask{0}};
  std::vector<NumberMask> out;
  for (u128 x = (u128{1} << r) - 1; (x >> n) == 0; x = next_combination(x)) {
    out.push_back(members_at(mask, static_cast<NumberMask>(x)));
  }
  return out;
}

// Calls visit(formation) for every formation (m numbers of 1..v) meeting the
// game in at least t numbers, once each, on the engine's subset walk: for
// j = t..min(m, k), each j-subset A of the game (colex, outer), each
// (m-j)-subset B of the other numbers of 1..v (colex, inner): A | B.
template <class Visit>
void for_each_covered_formation(const ParamsDto& p, NumberMask game, Visit&& visit) {
  const NumberMask full = full_mask(p.v);
  const NumberMask own = game & full;
  const NumberMask others = full & ~game;
  const unsigned top = std::min({p.m, p.k, bit_count(own)});  // larger j have no j-subsets of the game
  for (unsigned j = p.t; j <= top; ++j) {
    if (p.m - j > bit_count(others)) continue;  // too few numbers outside the game
    for_each_subset(own, j, [&](NumberMask a) {
      return for_each_subset(others, p.m - j, [&](NumberMask b) {
        visit(a | b);
        return true;
      });
    });
  }
}

// The same formations as a list, in the same order.
inline std::vector<NumberMask> covered_formations(const ParamsDto& p, NumberMask game) {
  std::vector<NumberMask> out;
  for_each_covered_formation(p, game, [&](NumberMask f) { out.push_back(f); });
  return out;
}

}  // namespace zelmor::testing
