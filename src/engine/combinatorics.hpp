#pragma once
// Binomials, colex ranks, subset listings, ordinals, Wheel order and the
// engine's random generator. The orders and draw rules here are part of the
// reproducibility contract: a run's result for a seed depends on them.
#include <array>
#include <cstdint>

#include "engine/number_mask.hpp"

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
std::uint64_t rank_colex(const BinomialTable& c, NumberMask mask);
// The set of `size` bits whose colex rank is `rank`.
NumberMask unrank_colex(const BinomialTable& c, std::uint64_t rank, unsigned size);
// The colex successor of x among subsets of the same size (128-bit so that an
// index range of 64 elements can signal its end in bit 64).
u128 next_combination(u128 x);
// All r-subsets of mask, in colex order.
std::vector<NumberMask> subsets_of(NumberMask mask, unsigned r);
// Numbers of mask at the positions set in `positions` (bit j = the (j+1)-th
// smallest number).
NumberMask members_at(NumberMask mask, NumberMask positions);
// 1-based place of the game among all k-subsets of 1..v in lexicographic order.
std::uint64_t game_ordinal(const BinomialTable& c, unsigned v, NumberMask game);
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
