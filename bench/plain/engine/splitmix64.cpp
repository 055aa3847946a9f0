// The engine's random generator and the exact ways it draws from it.
#include <bit>

#include "engine/combinatorics.hpp"

namespace zelmor {

std::uint64_t SplitMix64::next_u64() {
  state += kIncrement;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint64_t SplitMix64::next_index(std::uint64_t n) {
  return static_cast<std::uint64_t>((static_cast<u128>(next_u64()) * n) >> 64);
}

double SplitMix64::next_unit() { return static_cast<double>(next_u64() >> 11) * 0x1.0p-53; }

NumberMask SplitMix64::pick_member(NumberMask mask) {
  // An empty mask still advances the state and yields the empty mask.
  std::uint64_t skip = next_index(static_cast<std::uint64_t>(std::popcount(mask)));
  for (; skip > 0; --skip) mask &= mask - 1;
  return mask & (~mask + 1);
}

}  // namespace zelmor
