#include <algorithm>
#include <vector>

#include "engine/combinatorics.hpp"
#include "engine/engine_phases.hpp"
#include "engine/subset_walk.hpp"

namespace zelmor {

// Marks what each game covers in a bit per formation, then looks for a gap:
// games x covered formations is far cheaper than formations x games.
bool is_covering(const ParamsDto& p, const Wheel& wheel) {
  if (wheel.empty()) return false;
  const BinomialTable c;
  const std::uint64_t n = c(p.v, p.m);
  std::vector<std::uint64_t> marked(static_cast<std::size_t>((n + 63) / 64), 0);
  const NumberMask all = full_mask(p.v);
  for (const NumberMask game : wheel) {
    const NumberMask outside = all & ~game;
    for (unsigned j = p.t; j <= std::min(p.m, p.k); ++j) {
      for_each_subset(game & all, j, [&](NumberMask a) {
        return for_each_subset(outside, p.m - j, [&](NumberMask b) {
          const std::uint64_t f = rank_colex(c, a | b);
          marked[static_cast<std::size_t>(f / 64)] |= std::uint64_t{1} << (f % 64);
          return true;
        });
      });
    }
  }
  for (std::uint64_t word = 0; word < n / 64; ++word) {
    if (marked[static_cast<std::size_t>(word)] != ~std::uint64_t{0}) return false;
  }
  const unsigned tail = static_cast<unsigned>(n % 64);
  return tail == 0 || marked.back() == (std::uint64_t{1} << tail) - 1;
}

}  // namespace zelmor
