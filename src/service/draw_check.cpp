#include "service/draw_check.hpp"

#include <algorithm>
#include <bit>

#include "service/game_numbers.hpp"

namespace zelmor {

CheckDraw check_draw(const Wheel& wheel, unsigned k, const std::vector<std::uint8_t>& draw) {
  const NumberMask mask = mask_of_numbers(draw);
  CheckDraw result;
  result.by_hits.assign(static_cast<std::size_t>(k) + 1, 0);
  for (std::size_t i = 0; i < wheel.size(); ++i) {
    const auto h = static_cast<unsigned>(std::popcount(wheel[i] & mask));
    // A game of the wheel holds k numbers; the clamp keeps a stray one in bounds.
    ++result.by_hits[std::min(h, k)];
    if (h > result.best) {
      result.best = static_cast<std::uint8_t>(h);
      result.best_rows.assign(1, i + 1);
    } else if (h == result.best) {
      result.best_rows.push_back(i + 1);
    }
  }
  return result;
}

}  // namespace zelmor
