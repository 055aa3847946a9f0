#pragma once
// Binomials, colex ranks, subset listings, ordinals, Wheel order and the
// engine's random generator. The orders and draw rules here are part of the
// reproducibility contract: a run's result for a seed depends on them.
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/number_mask.hpp"
#include "engine/params.hpp"

namespace zelmor {

// C(n, j) for n, j in 0..64, flat row-major (row * 65 + column), saturating,
// zero above the diagonal.
class BinomialTable {
 public:
  BinomialTable();
  std::uint64_t operator()(unsigned n, unsigned j) const { return c_[n * 65 + j]; }
  const std::uint64_t* data() const { return c_.data(); }

 private:
  std::array<std::uint64_t, 65 * 65> c_{};
};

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
// The colex successor of x among subsets of the same size (128-bit so that an
// index range of 64 elements can signal its end in bit 64). The empty set has
// no successor: 0 gives all ones, which ends a walk over any range.
u128 next_combination(u128 x);
// All r-subsets of mask, in colex order.
std::vector<NumberMask> subsets_of(NumberMask mask, unsigned r);
// Numbers of mask at the positions set in `positions` (bit j = the (j+1)-th
// smallest number).
NumberMask members_at(NumberMask mask, NumberMask positions);
// 1-based place of the game among all k-subsets of 1..v in lexicographic order.
std::uint64_t game_ordinal(const BinomialTable& c, unsigned v, NumberMask game);
// Every formation (m numbers of 1..v) meeting the game in at least t numbers,
// once each: for j = t..min(m, k), each j-subset A of the game (colex, outer),
// each (m-j)-subset B of the other numbers of 1..v (colex, inner): A | B.
std::vector<NumberMask> covered_formations(const ParamsDto& p, NumberMask game);

namespace detail {

// The r lowest numbers of mask (all of them when it has fewer).
inline NumberMask lowest_members(NumberMask mask, unsigned r) {
  NumberMask out = 0;
  for (; r > 0 && mask != 0; --r, mask &= mask - 1) out |= mask & (~mask + 1);
  return out;
}

// Colex successor of the non-empty s among the subsets of mask of its size,
// or 0 after the last one. Filling the holes of mask with ones lets adding
// s's lowest bit carry straight through the run of s that starts there; the
// carry lands on the next free number and the rest of the run drops to the
// lowest numbers of mask. Amortised O(1) per subset, no pdep needed.
inline NumberMask next_subset_within(NumberMask s, NumberMask mask) {
  const NumberMask filled = s | ~mask;
  const NumberMask sum = filled + (s & (~s + 1));
  if (sum < filled) return 0;  // the carry left bit 63: s was the last subset
  const auto run = static_cast<unsigned>(std::popcount(s & ~sum));
  return (sum & mask) | lowest_members(mask, run - 1);
}

// Calls visit(subset) for every r-subset of mask in colex order.
template <class F>
inline void for_each_subset_within(NumberMask mask, unsigned r, F&& visit) {
  if (r == 0) {
    visit(NumberMask{0});
    return;
  }
  if (static_cast<unsigned>(std::popcount(mask)) < r) return;
  NumberMask s = lowest_members(mask, r);
  do {
    visit(s);
    s = next_subset_within(s, mask);
  } while (s != 0);
}

}  // namespace detail

// The same formations in the same order as covered_formations, without
// building the list: the hot path of every coverage update.
template <class F>
inline void for_each_covered_formation(const ParamsDto& p, NumberMask game, F&& visit) {
  const NumberMask full = full_mask(p.v);
  const NumberMask own = game & full;
  const NumberMask others = full & ~game;
  const auto own_count = static_cast<unsigned>(std::popcount(own));
  const auto other_count = static_cast<unsigned>(std::popcount(others));
  unsigned top = p.m < p.k ? p.m : p.k;
  if (top > own_count) top = own_count;  // larger j have no j-subsets of the game
  for (unsigned j = p.t; j <= top; ++j) {
    const unsigned rest = p.m - j;
    if (rest > other_count) continue;  // too few numbers outside the game
    detail::for_each_subset_within(own, j, [&](NumberMask a) {
      detail::for_each_subset_within(others, rest, [&](NumberMask b) { visit(a | b); });
    });
  }
}

// Puts games into Wheel order (lexicographic order of the ascending number lists).
void sort_games(Wheel& games);
// Whether a stands before b in Wheel order.
bool wheel_before(NumberMask a, NumberMask b);

// The published SplitMix64 generator; its one word of state belongs to the caller.
struct SplitMix64 {
  static constexpr std::uint64_t kIncrement = 0x9e3779b97f4a7c15ULL;
  std::uint64_t state = 0;

  std::uint64_t next_u64();
  // Upper half of the 128-bit product of the next output and n: 0..n-1.
  std::uint64_t next_index(std::uint64_t n);
  // In [0, 1), 53 random bits.
  double next_unit();
  // One number of a non-empty mask, as a one-bit mask.
  NumberMask pick_member(NumberMask mask);
};

}  // namespace zelmor
