/*
 * Checks coverings by brute force: count_uncovered recurses over every m-subset of 1..v in
 * ascending order and tests each against every game, and in_wheel_order compares neighbouring
 * games as their sorted number lists.
 */
#include "engine/support/covering_check.hpp"

#include <functional>

namespace zelmor::testing {

namespace {

unsigned common_numbers(NumberMask a, NumberMask b) {
  unsigned n = 0;
  // Counts shared numbers one bit at a time: {1,2,3} and {2,3,4} share 2.
  for (unsigned bit = 0; bit < 64; ++bit) n += ((a >> bit) & (b >> bit) & 1) != 0 ? 1u : 0u;
  return n;
}

std::vector<unsigned> numbers_of(NumberMask game) {
  std::vector<unsigned> out;
  for (unsigned d = 1; d <= 64; ++d) {
    if ((game >> (d - 1)) & 1) out.push_back(d);
  }
  return out;
}

}  // namespace

std::uint64_t count_uncovered(const ParamsDto& p, const std::vector<NumberMask>& games) {
  std::uint64_t uncovered = 0;
  std::function<void(unsigned, unsigned, NumberMask)> walk = [&](unsigned next, unsigned left, NumberMask f) {
    if (left == 0) {
      bool hit = false;
      for (const NumberMask g : games) {
        if (common_numbers(f, g) >= p.t) {
          hit = true;
          break;
        }
      }
      if (!hit) ++uncovered;
      return;
    }
    // d + left - 1 <= v leaves room for the numbers still to pick: for v = 5, m = 3 the first
    // number runs 1..3.
    for (unsigned d = next; d + left - 1 <= p.v; ++d) walk(d + 1, left - 1, f | (NumberMask{1} << (d - 1)));
  };
  walk(1, p.m, 0);
  return uncovered;
}

bool in_wheel_order(const std::vector<NumberMask>& games) {
  for (std::size_t i = 1; i < games.size(); ++i) {
    if (numbers_of(games[i - 1]) > numbers_of(games[i])) return false;
  }
  return true;
}

}  // namespace zelmor::testing
