#pragma once
// The annealing's acceptance of a worse move: a move that would uncover
// delta > 0 formations more is taken when e^(-delta / T) beats a unit draw.
// Most such tests are decided from the draw's leading zeros, and a weighing
// can stop counting losses once the test is sure to fail, with decisions and
// draws exactly those of the full test. The bound without a logarithm and
// the leading zeros: goals steps 5 and 7 in bench/HISTORY.md.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/combinatorics.hpp"
#include "engine/fast_draws.hpp"

namespace zelmor {

// A delta from which the acceptance test with the unit draw u surely fails:
// exp(-d / T) <= u * e^(-1/T) for every d at or above it. -ln u is bounded
// from above without a logarithm: with u = 2^e * (1 + f), f in [0, 1),
// log2(1 + f) >= f (the chord under the concave curve), so
// -ln u <= ln 2 * (-e - f). The bound exceeds -ln u by at most 0.06, and the
// margin keeps the shortcut clear of rounding, so decisions match the full
// test.
// Inline, as sure_rejection: a call of each was a fifth of anneal (18,8,4,4).
[[gnu::always_inline]] inline std::int64_t rejection_from(double u, double temperature) {
  constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
  if (!(temperature > 0)) return temperature == 0 ? 1 : kNever;
  if (!(u > 0)) return kNever;
  const auto bits = std::bit_cast<std::uint64_t>(u);
  const int e = static_cast<int>(bits >> 52) - 1023;
  const double f = static_cast<double>(bits & ((std::uint64_t{1} << 52) - 1)) * 0x1.0p-52;
  const double threshold = temperature * 0.6931471805599453 * (static_cast<double>(-e) - f);
  if (!(threshold < 1e15)) return kNever;
  return static_cast<std::int64_t>(threshold * (1 + 1e-9)) + 2;
}

// rejection_from for the generator's next unit draw, which it does not make.
[[gnu::always_inline]] inline std::int64_t sure_rejection(const SplitMix64& rng, double temperature) {
  return rejection_from(peek_unit(rng), temperature);
}

// The acceptance test of a move that would uncover delta > 0 formations more,
// with its unit draw. `sure` is temperature * ln 2 * (1 + 1e-9), or negative
// when the temperature is not above 0: with u = 2^e * (1 + f), delta - 2 >=
// sure * -e implies delta >= rejection_from(u, temperature) (f >= 0), which
// decides most moves from the draw's leading zeros before any division or
// exponential.
[[gnu::always_inline]] inline bool accept_worse(std::int64_t delta, double temperature, double sure, SplitMix64& rng) {
  const std::uint64_t bits = draw_u64(rng) >> 11;
  if (sure >= 0 && bits != 0) {
    const auto minus_e = static_cast<double>(std::countl_zero(bits) - 10);
    if (static_cast<double>(delta - 2) >= sure * minus_e) return false;
  }
  const double u = static_cast<double>(bits) * 0x1.0p-53;
  if (delta >= rejection_from(u, temperature)) return false;
  // exp underflows to 0 far below -746, and 0 never beats the draw.
  const double exponent = -static_cast<double>(delta) / temperature;
  return exponent >= -746.0 && std::exp(exponent) > u;
}

// accept_worse for a caller that has the bound of the draw it makes
// (sure_rejection before it): the draw, then the exponential only below the
// bound, with the decisions of accept_worse.
[[gnu::always_inline]] inline bool accept_worse_below(std::int64_t delta, std::int64_t reject, double temperature,
                                                      SplitMix64& rng) {
  const double u = draw_unit(rng);
  if (delta >= reject) return false;
  const double exponent = -static_cast<double>(delta) / temperature;
  return exponent >= -746.0 && std::exp(exponent) > u;
}

// The factor `sure` of accept_worse.
inline double sure_factor(double temperature) {
  return temperature > 0 ? temperature * 0.6931471805599453 * (1 + 1e-9) : -1.0;
}

}  // namespace zelmor
