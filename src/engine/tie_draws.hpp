#pragma once
// The greedy choice's draws among tied slots without the scan that meets
// them: which tie the scan in slot order would keep, from the draws it
// would make, and where the generator would stand after them.
#include <array>
#include <bit>
#include <cstdint>

#include "engine/combinatorics.hpp"
#include "engine/fast_draws.hpp"
#include "engine/number_mask.hpp"

namespace zelmor {

// The draw_index(n) a generator at `state` would give after `ahead` more
// draws, without advancing it.
inline std::uint64_t index_ahead(std::uint64_t state, std::uint64_t ahead, std::uint64_t n) {
  SplitMix64 g{state + ahead * SplitMix64::kIncrement};
  return draw_index(g, n);
}

// Per n: the largest draw z with z * n < 2^64, for which draw_index(n) is 0,
// and its top 31 bits.
struct ZeroBounds {
  std::array<std::uint64_t, 65> bound{};
  std::array<std::uint64_t, 65> top{};
};
constexpr ZeroBounds kZeroBounds = [] {
  ZeroBounds z;
  for (std::uint64_t n = 1; n < z.bound.size(); ++n) {
    z.bound[n] = ~std::uint64_t{0} / n;
    z.top[n] = z.bound[n] >> 33;
  }
  return z;
}();

// Of n top slots, the place in slot order of the one the scan would
// choose, with the generator advanced as by the scan.
// Tie i (from 2) takes the choice when its draw, the one after skipped + i - 2
// others from here, gives 0 out of i; the last such tie is the choice, so the
// ties are weighed from the last one back, up to the first success. A draw
// advances SplitMix64 by its increment alone, so the state moves in one step.
[[gnu::always_inline]] inline std::uint64_t settle_index(std::uint64_t skipped, std::uint64_t n, SplitMix64& rng) {
  const std::uint64_t base = rng.state;
  rng.state = base + (skipped + n - 1) * SplitMix64::kIncrement;
  if (n >= kZeroBounds.bound.size()) {
    for (std::uint64_t i = n; i >= 2; --i) {
      if (index_ahead(base, skipped + i - 2, i) == 0) return i - 1;
    }
    return 0;
  }
  // The test a step short of the draw: SplitMix64's last step, z ^ (z >> 31),
  // keeps the top 31 bits of z, which decide against the bound unless they
  // equal its own (about once in 2^31 draws). The walk waits on this test
  // to end, and ends at a tie it could not foresee.
  std::uint64_t at = base + (skipped + n - 1) * SplitMix64::kIncrement;
  for (std::uint64_t i = n; i >= 2; --i, at -= SplitMix64::kIncrement) {
    std::uint64_t z = at;
    z = (z ^ (z >> 30)) * SplitMix64::kMix1;
    z = (z ^ (z >> 27)) * SplitMix64::kMix2;
    const std::uint64_t top = z >> 33;
    if (top < kZeroBounds.top[i]) return i - 1;
    if (top == kZeroBounds.top[i] && (z ^ (z >> 31)) <= kZeroBounds.bound[i]) return i - 1;
  }
  return 0;
}

struct SlicedChoice {
  bool decided = false;  // false: no number in common anywhere, nothing drawn
  std::uint32_t slot = 0;
};

#if defined(__GNUC__) && defined(__x86_64__)
// settle_index with every tie's draw made, eight ties at a time with
// AVX-512 (cpu_paths().avx512_draws), and the last that draws 0 taken from
// the lanes' bits: the walk from the last tie back ends at a different
// place each choice, where these blocks number (n + 6) / 8.
std::uint64_t settle_index_avx512(std::uint64_t skipped, std::uint64_t n, SplitMix64& rng);
#endif

// The scan's choice among the present slots (a set of up to 64) from
// with[d], the present slots whose game holds d; a slot and the formation
// share at most `most` numbers (up to 7); vector: whether the ties are
// settled by settle_index_avx512. Inline, so that a caller compiled for
// POPCNT and BMI2 counts and picks with them (Bits).
template <class Bits>
[[gnu::always_inline]] inline SlicedChoice sliced_choice(const std::uint64_t* with, std::uint64_t present,
                                                         NumberMask formation, unsigned most, bool vector,
                                                         SplitMix64& rng) {
  auto count = [](std::uint64_t x) -> std::uint64_t { return Bits::count(x); };
  // Per slot, its numbers in common with the formation in three planes (at
  // most 7: most_common).
  std::uint64_t b0 = 0;
  std::uint64_t b1 = 0;
  std::uint64_t b2 = 0;
  for (NumberMask rest = formation; rest != 0; rest &= rest - 1) {
    const std::uint64_t x = with[std::countr_zero(rest)];
    const std::uint64_t c0 = b0 & x;
    b0 ^= x;
    const std::uint64_t c1 = b1 & c0;
    b1 ^= c0;
    b2 ^= c1;
  }
  // The largest count, plane by plane from the top, and the slots at it.
  std::uint64_t ties = present;
  unsigned top = 0;
  auto narrow = [&](std::uint64_t plane, unsigned bit) {
    const std::uint64_t set = ties & plane;
    top |= set != 0 ? bit : 0;
    ties = set != 0 ? set : ties & ~plane;
  };
  narrow(b2, 4);
  narrow(b1, 2);
  narrow(b0, 1);
  if (top == 0) return {};
  // The scan's draws before the first top slot: a slot at count c draws
  // where the best before it is c, which is after the first slot at c or
  // above (none for c = 0, the best the scan starts from) and before the
  // first at c + 1 or above. The first at c or above is the first at c
  // before the first above. Every count below `most` is visited, without a
  // branch: those at or above the top meet no slot before the first top
  // slot, and a walk that stopped at the top ended at a different place
  // each choice.
  std::uint64_t skipped = 0;
  auto at_count = [&](unsigned c) {
    return present & ((c & 1) != 0 ? b0 : ~b0) & ((c & 2) != 0 ? b1 : ~b1) & ((c & 4) != 0 ? b2 : ~b2);
  };
  // The slots before the first above c: a mask, which the next count's
  // takes from the lowest slot at c in two steps, where its place would
  // take three more.
  std::uint64_t before = lowest_number(ties) - 1;
  for (unsigned c = most; c-- > 1;) {
    const std::uint64_t at = at_count(c) & before;
    skipped += at != 0 ? count(at) - 1 : 0;
    before = at != 0 ? lowest_number(at) - 1 : before;
  }
  skipped += count(at_count(0) & before);
  std::uint64_t i;
#if defined(__GNUC__) && defined(__x86_64__)
  if (vector) {
    i = settle_index_avx512(skipped, count(ties), rng);
  } else
#endif
  {
    (void)vector;
    i = settle_index(skipped, count(ties), rng);
  }
  return {true, Bits::nth(ties, i)};
}

}  // namespace zelmor
