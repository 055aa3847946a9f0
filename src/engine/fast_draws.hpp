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

inline NumberMask draw_member(SplitMix64& g, NumberMask mask) { return g.pick_member(mask); }

}  // namespace zelmor
