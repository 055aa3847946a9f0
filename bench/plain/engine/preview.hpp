#pragma once
// The parameter rules and the preview: what a parameter set means before any
// run (formations, full wheel, lower bound, memory, the guarantee in words).
//
// Figures are exact in 128 bits, which holds for every field below 100. Larger
// fields get a defined, quick answer: a figure above 2^128-1 saturates to
// 2^128-1; a lower bound that saturates stays 2^128-1 (still a true bound);
// the bound is left at 0 (not computed) when the formation count saturates or
// when Schönheim's recursion would be deeper than kMaxBoundDepth levels.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/number_mask.hpp"
#include "engine/params.hpp"

namespace zelmor {

struct Preview {
  u128 formations = 0;                    // C(v, m); 0 when m > v
  u128 full_wheel = 0;                    // C(v, k); 0 when k > v
  u128 lower_bound = 0;                   // no wheel has fewer games; 0 when not computed
  u128 memory_bytes = 0;                  // formations x 14, the engine's per-formation arrays
  std::optional<std::string> error;       // the first rule broken; absent when valid
  std::string sentence;                   // the guarantee in words
  bool valid = false;                     // the parameters passed check_params
  bool lower_bound_is_schonheim = false;  // t = m, whether or not a bound was computed
};

// Deepest Schönheim recursion the preview evaluates (far above any field below 100).
inline constexpr std::uint32_t kMaxBoundDepth = 1024;

// Largest 128-bit value: where saturating figures stop.
inline constexpr u128 kU128Max = ~u128{0};

// The first rule the parameters break, in the fixed order, or nothing.
std::optional<std::string> check_params(const ParamsDto& p);
// Every figure, whether or not the parameters are valid.
Preview build_preview(const ParamsDto& p);
// L(v,k,0) = 1, L(v,k,t) = ceil(v L(v-1,k-1,t-1) / k); 0 when t > k or t
// exceeds kMaxBoundDepth, 2^128-1 when it saturates.
u128 schonheim_bound(std::uint32_t v, std::uint32_t k, std::uint32_t t);
// "1 acerto", "duque", ... "sena", else "<t> acertos".
std::string guarantee_label(std::uint32_t t);
// C(n, r) in 128 bits, saturating at 2^128-1; 0 when r > n.
u128 binomial128(std::uint64_t n, std::uint64_t r);
// Plain decimal digits of a 128-bit number.
std::string u128_decimal(u128 value);
// The compact JSON record: valid, error, formations, full_wheel, lower_bound,
// lower_bound_is_schonheim, memory_bytes, sentence; 128-bit numbers as plain
// integers.
std::string write_preview(const Preview& preview);

}  // namespace zelmor
