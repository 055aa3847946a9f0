#pragma once
// The generator's draws under the names the hot loops use. SplitMix64's
// members are inline, so a draw costs no call.
#include <cstdint>

#include "engine/combinatorics.hpp"

namespace zelmor {

inline std::uint64_t draw_u64(SplitMix64& g) { return g.next_u64(); }

inline std::uint64_t draw_index(SplitMix64& g, std::uint64_t n) { return g.next_index(n); }

inline double draw_unit(SplitMix64& g) { return g.next_unit(); }

// The next draw_unit, without advancing the generator.
inline double peek_unit(const SplitMix64& g) {
  SplitMix64 copy = g;
  return copy.next_unit();
}

// pick_member without its loop for the first eight numbers it skips: the
// count it skips is a fresh random number every move, and a loop over it
// mispredicts its end about every other time, where eight steps that clear
// the lowest number or keep the mask cost a few cycles.
inline NumberMask draw_member(SplitMix64& g, NumberMask mask) {
  std::uint64_t skip = g.next_index(bit_count(mask));
#pragma GCC unroll 8
  for (std::uint64_t j = 0; j < 8; ++j) mask &= mask - static_cast<NumberMask>(j < skip);
  for (; skip > 8; --skip) mask &= mask - 1;
  return lowest_number(mask);
}

}  // namespace zelmor
