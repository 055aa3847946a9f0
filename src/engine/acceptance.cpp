/*
 * Bounds -ln u from the draw's exponent and mantissa bits, without a logarithm, to give the delta
 * from which accepting a worse move surely fails.
 */
#include "engine/acceptance.hpp"

#include <limits>

namespace zelmor {

std::int64_t rejection_from(double u, double temperature) {
  constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
  // A zero temperature rejects every delta from 1; a negative or NaN one never decides early.
  if (!(temperature > 0)) return temperature == 0 ? 1 : kNever;
  if (!(u > 0)) return kNever;
  const auto bits = std::bit_cast<std::uint64_t>(u);
  const int e = static_cast<int>(bits >> 52) - 1023;
  const double f = static_cast<double>(bits & ((std::uint64_t{1} << 52) - 1)) * 0x1.0p-52;
  const double threshold = temperature * 0.6931471805599453 * (static_cast<double>(-e) - f);
  if (!(threshold < 1e15)) return kNever;
  // Example: u = 0.25, T = 1 gives e = -2, f = 0, threshold 1.386, so 3.
  return static_cast<std::int64_t>(threshold * (1 + 1e-9)) + 2;
}

std::int64_t sure_rejection(const SplitMix64& rng, double temperature) {
  return rejection_from(peek_unit(rng), temperature);
}

}  // namespace zelmor
