#pragma once
// The SplitMix64 draws of the hot loops, inlined: the same steps as the
// generator's own members (and tested against them), without a call per draw
// and without the library bit count.
#include <cstdint>

#include "engine/combinatorics.hpp"
#include "engine/subset_walk.hpp"

namespace zelmor {

inline std::uint64_t draw_u64(SplitMix64& g) {
  g.state += SplitMix64::kIncrement;
  std::uint64_t z = g.state;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

inline std::uint64_t draw_index(SplitMix64& g, std::uint64_t n) {
  return static_cast<std::uint64_t>((static_cast<u128>(draw_u64(g)) * n) >> 64);
}

inline double draw_unit(SplitMix64& g) { return static_cast<double>(draw_u64(g) >> 11) * 0x1.0p-53; }

// The next draw_unit, without advancing the generator.
inline double peek_unit(const SplitMix64& g) {
  SplitMix64 copy = g;
  return draw_unit(copy);
}

inline NumberMask draw_member(SplitMix64& g, NumberMask mask) {
  for (std::uint64_t skip = draw_index(g, bit_count(mask)); skip > 0; --skip) mask &= mask - 1;
  return lowest_number(mask);
}

}  // namespace zelmor
