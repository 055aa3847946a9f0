#pragma once
// Binomials, colex ranks, the combination walk, ordinals, Wheel order and
// the engine's random generator. The orders and draw rules here are part of the
// reproducibility contract: a run's result for a seed depends on them.
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/number_mask.hpp"
#include "engine/params.hpp"

namespace zelmor {

// C(n, j) for n, j in 0..64, flat row-major (row * 65 + column), zero above
// the diagonal: every binomial of the system up to 64 numbers comes from
// here (the 128-bit figures above it are checked against its last row).
class BinomialTable {
 public:
  // Pascal's rule, row by row from row 0, each row from the one above only.
  constexpr BinomialTable() {
    constexpr std::uint64_t kMax = ~std::uint64_t{0};
    for (unsigned n = 0; n <= 64; ++n) {
      c_[n * 65] = 1;
      for (unsigned j = 1; j <= n; ++j) {
        const std::uint64_t a = c_[(n - 1) * 65 + j - 1];
        const std::uint64_t b = j < n ? c_[(n - 1) * 65 + j] : 0;
        // Saturating, although no entry of a 64-row table comes close.
        c_[n * 65 + j] = a > kMax - b ? kMax : a + b;
      }
    }
  }
  constexpr std::uint64_t operator()(unsigned n, unsigned j) const { return c_[n * 65 + j]; }
  constexpr const std::uint64_t* data() const { return c_.data(); }

 private:
  std::array<std::uint64_t, 65 * 65> c_{};
};

// The table as a constant, built by the compiler, for figures needed outside
// a run: the preview's counts and the subset listers' lengths.
inline constexpr BinomialTable kBinomials{};
static_assert(kBinomials(64, 32) < (std::uint64_t{1} << 61), "every entry is exact");

// Sum of C(p_i, i) over the set bits at positions p_1 < p_2 < ... (1-based i).
// Runs for every formation any bookkeeping step touches, so it stays inline:
// one table look-up per set bit, no division, no branch but the loop's.
inline std::uint64_t rank_colex(const BinomialTable& c, NumberMask mask) {
  const std::uint64_t* table = c.data();
  std::uint64_t rank = 0;
  // Invariant: `column` is the 1-based place of mask's lowest remaining bit.
  for (unsigned column = 1; mask != 0; ++column, mask &= mask - 1) {
    rank += table[static_cast<unsigned>(std::countr_zero(mask)) * 65 + column];
  }
  return rank;
}
// The set of `size` bits whose colex rank is `rank`.
NumberMask unrank_colex(const BinomialTable& c, std::uint64_t rank, unsigned size);
// The colex successor of x among subsets of the same size: the next larger
// value with as many set bits (128-bit so that an index range of 64 elements
// can signal its end in bit 64). The empty set has no successor: 0 gives all
// ones, which ends a walk over any range. Inline: the construction steps
// through every formation with it.
inline u128 next_combination(u128 x) {
  if (x == 0) return ~u128{0};
  const auto low_word = static_cast<std::uint64_t>(x);
  const unsigned low_bit = low_word != 0
                               ? static_cast<unsigned>(std::countr_zero(low_word))
                               : 64 + static_cast<unsigned>(std::countr_zero(static_cast<std::uint64_t>(x >> 64)));
  const u128 y = x + (x & (~x + 1));
  return y | (((x ^ y) >> 2) >> low_bit);
}
// Numbers of mask at the positions set in `positions` (bit j = the (j+1)-th
// smallest number).
NumberMask members_at(NumberMask mask, NumberMask positions);
// 1-based place of the game among all k-subsets of 1..v in lexicographic order.
std::uint64_t game_ordinal(const BinomialTable& c, unsigned v, NumberMask game);
// Whether a stands before b in Wheel order: the smallest number in exactly
// one of the two decides. Inline for the sorts of whole designs.
inline bool wheel_before(NumberMask a, NumberMask b) { return (a & lowest_number(a ^ b)) != 0; }

// The published SplitMix64 generator; its one word of state belongs to the
// caller. Inline: the annealing draws several times per move.
struct SplitMix64 {
  static constexpr std::uint64_t kIncrement = 0x9e3779b97f4a7c15ULL;
  // the two multipliers of the output's mix
  static constexpr std::uint64_t kMix1 = 0xbf58476d1ce4e5b9ULL;
  static constexpr std::uint64_t kMix2 = 0x94d049bb133111ebULL;
  std::uint64_t state = 0;

  std::uint64_t next_u64() {
    state += kIncrement;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * kMix1;
    z = (z ^ (z >> 27)) * kMix2;
    return z ^ (z >> 31);
  }
  // Upper half of the 128-bit product of the next output and n: 0..n-1.
  std::uint64_t next_index(std::uint64_t n) { return static_cast<std::uint64_t>((u128{next_u64()} * n) >> 64); }
  // In [0, 1), 53 random bits.
  double next_unit() { return static_cast<double>(next_u64() >> 11) * 0x1.0p-53; }
  // One number of a non-empty mask, as a one-bit mask. An empty mask still
  // advances the state and yields the empty mask.
  NumberMask pick_member(NumberMask mask) {
    for (std::uint64_t skip = next_index(bit_count(mask)); skip > 0; --skip) mask &= mask - 1;
    return lowest_number(mask);
  }
};

}  // namespace zelmor
