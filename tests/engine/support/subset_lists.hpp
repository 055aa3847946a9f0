#pragma once
// Subset and covered-formation lists for the tests and benchmarks: the
// engine itself walks these sets without building lists.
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

// The formations for_each_covered_formation visits, as a list in its order.
inline std::vector<NumberMask> covered_formations(const ParamsDto& p, NumberMask game) {
  std::vector<NumberMask> out;
  for_each_covered_formation(p, game, [&](NumberMask f) {
    out.push_back(f);
    return true;
  });
  return out;
}

}  // namespace zelmor::testing
