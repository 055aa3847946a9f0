#pragma once
// Sets of lottery numbers and the wheels made of them.
#include <cstdint>
#include <vector>

namespace zelmor {

// Bit d-1 set means number d (1..64) is in the set: games, formations, draws.
using NumberMask = std::uint64_t;

// Games in Wheel order (see wheel_before).
using Wheel = std::vector<NumberMask>;

// __extension__ keeps -Wpedantic quiet about the GCC/Clang 128-bit type.
__extension__ using u128 = unsigned __int128;

// How many numbers a mask holds, without the POPCNT instruction: the
// baseline x86-64 target has none, and the library fallback is a call.
constexpr unsigned bit_count(std::uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ULL);
  x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
  return static_cast<unsigned>((x * 0x0101010101010101ULL) >> 56);
}

// The numbers 1..v; v = 64 gives all 64 bits.
constexpr NumberMask full_mask(unsigned v) { return v >= 64 ? ~NumberMask{0} : (NumberMask{1} << v) - 1; }

// The smallest number of mask as a one-number mask; 0 for the empty mask.
constexpr NumberMask lowest_number(NumberMask mask) { return mask & (~mask + 1); }

// Writes the numbers of mask, smallest first, as one-number masks and returns
// how many there are: the subset walks and listers OR these together, which
// costs a load per number where finding the i-th number costs a search.
inline unsigned split_members(NumberMask mask, NumberMask (&member)[64]) {
  unsigned n = 0;
  for (; mask != 0; mask &= mask - 1) member[n++] = lowest_number(mask);
  return n;
}

}  // namespace zelmor
