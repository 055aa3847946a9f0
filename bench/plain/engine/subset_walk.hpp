#pragma once
// Allocation-free walks over the r-subsets of a set of numbers, in colex
// order, and a bit count that does not depend on the POPCNT instruction
// (the baseline x86-64 target has none, and the library fallback is a call).
#include <cstdint>

#include "engine/number_mask.hpp"

namespace zelmor {

constexpr unsigned bit_count(std::uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ULL);
  x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
  return static_cast<unsigned>((x * 0x0101010101010101ULL) >> 56);
}

// Calls visit(subset) for every r-subset of mask in colex order; visit
// returns false to end the walk early. Returns false when it was ended.
template <class Visit>
bool for_each_subset(NumberMask mask, unsigned r, Visit&& visit) {
  NumberMask member[64];
  unsigned n = 0;
  for (NumberMask rest = mask; rest != 0; rest &= rest - 1) member[n++] = rest & (~rest + 1);
  if (r > n) return true;
  if (r == 0) return visit(NumberMask{0});
  // index[r] is a sentinel at n so the successor test needs no bound check.
  unsigned index[65];
  NumberMask current = 0;
  for (unsigned i = 0; i < r; ++i) {
    index[i] = i;
    current |= member[i];
  }
  index[r] = n;
  for (;;) {
    if (!visit(current)) return false;
    // Colex successor: raise the lowest index that has room, reset the ones below.
    unsigned i = 0;
    while (i < r && index[i] + 1 == index[i + 1]) ++i;
    if (i == r) return true;
    current ^= member[index[i]];
    ++index[i];
    current |= member[index[i]];
    for (unsigned j = 0; j < i; ++j) {
      current ^= member[index[j]] ^ member[j];
      index[j] = j;
    }
  }
}

}  // namespace zelmor
