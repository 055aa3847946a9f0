#pragma once
// The comparison of a draw with every game of the current wheel.
#include <cstdint>
#include <vector>

#include "engine/number_mask.hpp"

namespace zelmor {

struct CheckDraw {
  std::uint8_t best = 0;                 // most drawn numbers held by one game
  std::vector<std::uint64_t> by_hits;    // k + 1 entries: games holding exactly h drawn numbers
  std::vector<std::uint64_t> best_rows;  // 1-based rows of the games holding `best`, ascending
};

// Drawn numbers outside 1..64 are ignored and repeated ones count once; `k`
// is the parameter in force, which sizes `by_hits`.
CheckDraw check_draw(const Wheel& wheel, unsigned k, const std::vector<std::uint8_t>& draw);

}  // namespace zelmor
