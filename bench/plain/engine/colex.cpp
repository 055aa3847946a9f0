// Colex unranking, the combination walk, subset listings, position lookups
// and lexicographic ordinals.
#include <bit>

#include "engine/combinatorics.hpp"

namespace zelmor {

namespace {

unsigned lowest_bit_index(u128 x) {
  const auto low = static_cast<std::uint64_t>(x);
  if (low != 0) return static_cast<unsigned>(std::countr_zero(low));
  return 64 + static_cast<unsigned>(std::countr_zero(static_cast<std::uint64_t>(x >> 64)));
}

}  // namespace

NumberMask unrank_colex(const BinomialTable& c, std::uint64_t rank, unsigned size) {
  // No set of bits 0..63 has more than 64 members; the full mask is the
  // nearest answer and keeps the look-ups inside the table.
  if (size >= 64) return ~NumberMask{0};
  NumberMask out = 0;
  unsigned bound = 64;
  for (unsigned i = size; i >= 1; --i) {
    // C(i-1, i) = 0 <= rank, so the scan always has a start.
    unsigned pos = i - 1;
    while (pos + 1 < bound && c(pos + 1, i) <= rank) ++pos;
    out |= NumberMask{1} << pos;
    rank -= c(pos, i);
    bound = pos;
  }
  return out;
}

u128 next_combination(u128 x) {
  if (x == 0) return ~u128{0};
  const u128 low = x & (~x + 1);
  const u128 y = x + low;
  return y | (((x ^ y) >> 2) >> lowest_bit_index(low));
}

NumberMask members_at(NumberMask mask, NumberMask positions) {
  NumberMask out = 0;
  unsigned index = 0;  // 0-based place of mask's lowest remaining number
  while (positions != 0 && mask != 0) {
    const auto wanted = static_cast<unsigned>(std::countr_zero(positions));
    for (; index < wanted && mask != 0; ++index) mask &= mask - 1;
    if (mask == 0) break;
    out |= mask & (~mask + 1);
    positions &= positions - 1;
  }
  return out;
}

std::vector<NumberMask> subsets_of(NumberMask mask, unsigned r) {
  const auto n = static_cast<unsigned>(std::popcount(mask));
  if (r > n) return {};
  if (r == 0) return {NumberMask{0}};
  std::vector<NumberMask> out;
  for (u128 x = (u128{1} << r) - 1; (x >> n) == 0; x = next_combination(x)) {
    out.push_back(members_at(mask, static_cast<NumberMask>(x)));
  }
  return out;
}

std::uint64_t game_ordinal(const BinomialTable& c, unsigned v, NumberMask game) {
  // Numbers above 64 have no table row; games outside 1..v have no place.
  if (v > 64) return 0;
  const auto k = static_cast<unsigned>(std::popcount(game));
  NumberMask reflected = 0;
  for (NumberMask rest = game; rest != 0; rest &= rest - 1) {
    const auto bit = static_cast<unsigned>(std::countr_zero(rest));
    if (bit < v) reflected |= NumberMask{1} << (v - 1 - bit);
  }
  const std::uint64_t all = k <= v ? c(v, k) : 0;
  return all - rank_colex(c, reflected);
}

std::vector<NumberMask> covered_formations(const ParamsDto& p, NumberMask game) {
  std::vector<NumberMask> out;
  for_each_covered_formation(p, game, [&](NumberMask f) { out.push_back(f); });
  return out;
}

}  // namespace zelmor
