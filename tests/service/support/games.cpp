/*
 * Builds every k-subset of 1..v as a bit mask by depth-first recursion that adds numbers in
 * ascending order, so the output follows the lexicographic order of the ascending lists; for
 * example, C(9,4) gives 126 masks.
 */
#include "service/support/games.hpp"

namespace zelmor::testing {

namespace {

void extend(unsigned v, unsigned k, unsigned next, NumberMask so_far, unsigned size, std::vector<NumberMask>& out) {
  if (size == k) {
    out.push_back(so_far);
    return;
  }
  for (unsigned n = next; n <= v; ++n) {
    // Each level may only pick numbers above the last one chosen, so no subset comes out twice;
    // number n sets bit n - 1.
    extend(v, k, n + 1, so_far | (NumberMask{1} << (n - 1)), size + 1, out);
  }
}

}  // namespace

std::vector<NumberMask> all_games_lex(unsigned v, unsigned k) {
  std::vector<NumberMask> out;
  extend(v, k, 1, 0, 0, out);
  return out;
}

}  // namespace zelmor::testing
