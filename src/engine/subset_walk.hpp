#pragma once
// Allocation-free walks over the r-subsets of a set of numbers, in colex
// order, and over the formations a game covers.
#include <algorithm>
#include <cstdint>

#include "engine/number_mask.hpp"
#include "engine/params.hpp"

namespace zelmor {

// Calls visit(subset) for every r-subset of mask in colex order; visit
// returns false to end the walk early. Returns false when it was ended.
template <class Visit>
bool for_each_subset(NumberMask mask, unsigned r, Visit&& visit) {
  NumberMask member[64];
  const unsigned n = split_members(mask, member);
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

// Calls visit(formation) for every formation (m numbers of 1..v) meeting the
// game in at least t numbers, once each, in the one order every coverage
// update keeps: for j = t..min(m, k), each j-subset A of the game (colex,
// outer), each (m-j)-subset B of the other numbers of 1..v (colex, inner):
// A | B. visit returns false to end the walk early; returns false when it
// was ended.
template <class Visit>
bool for_each_covered_formation(const ParamsDto& p, NumberMask game, Visit&& visit) {
  const NumberMask all = full_mask(p.v);
  const NumberMask own = game & all;
  const NumberMask outside = all & ~game;
  for (unsigned j = p.t; j <= std::min(p.m, p.k); ++j) {
    // No formation meets the game in j numbers when the other m - j do not
    // fit outside it; walking its j-subsets anyway would cost up to 2^63.
    if (p.m - j > p.v - p.k) continue;
    const bool whole = for_each_subset(own, j, [&](NumberMask a) {
      return for_each_subset(outside, p.m - j, [&](NumberMask b) { return visit(a | b); });
    });
    if (!whole) return false;
  }
  return true;
}

}  // namespace zelmor
