// Parameter rules, the preview's figures and its JSON record.
#include "engine/preview.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/combinatorics.hpp"
#include "engine/engine_state.hpp"

namespace zelmor {

namespace {

constexpr u128 kMaxFormations = 120'000'000;

u128 saturating_mul(u128 a, u128 b) {
  if (a != 0 && b > kU128Max / a) return kU128Max;
  return a * b;
}

u128 saturating_add(u128 a, u128 b) { return a > kU128Max - b ? kU128Max : a + b; }

u128 gcd128(u128 a, u128 b) {
  while (b != 0) {
    const u128 r = a % b;
    a = b;
    b = r;
  }
  return a;
}

}  // namespace

u128 binomial128(std::uint64_t n, std::uint64_t r) {
  if (r > n) return 0;
  if (n <= 64) return kBinomials(static_cast<unsigned>(n), static_cast<unsigned>(r));
  r = std::min(r, n - r);
  u128 value = 1;
  // value = C(n, i) at the top of each step. For i <= n/2, C(n, i) >= 2^i, so
  // a huge r saturates within 128 steps and the loop stops there.
  for (std::uint64_t i = 0; i < r; ++i) {
    const u128 factor = n - i;
    const u128 divisor = i + 1;
    if (value <= kU128Max / factor) {
      value = value * factor / divisor;
      continue;
    }
    // Cancel first so that only a true result above 128 bits saturates:
    // with g = gcd(value, divisor), divisor / g divides factor exactly.
    const u128 g = gcd128(value, divisor);
    value = saturating_mul(value / g, factor / (divisor / g));
    if (value == kU128Max) return kU128Max;
  }
  return value;
}

std::optional<std::string> check_params(const ParamsDto& p) {
  if (p.v < 3 || p.v > 64) return "Dezenas deve ficar entre 3 e 64";
  if (p.k == 0 || p.k >= p.v) return "Por jogo deve ficar entre 1 e Dezenas-1";
  if (p.t == 0 || p.t > p.k) return "Garantia deve ficar entre 1 e Por jogo";
  if (p.m < p.t || p.m >= p.v) return "Condição deve ficar entre Garantia e Dezenas-1";
  if (binomial128(p.v, p.m) > kMaxFormations) {
    return "C(Dezenas,Condição) acima de 120 milhões de formações";
  }
  return std::nullopt;
}

u128 schonheim_bound(std::uint32_t v, std::uint32_t k, std::uint32_t t) {
  if (t > k || t > kMaxBoundDepth) return 0;
  // Bottom-up: level i works on (v - t + i, k - t + i), ending at (v, k).
  u128 bound = 1;
  for (std::uint32_t i = 1; i <= t; ++i) {
    const u128 vi = v - t + i;
    const u128 ki = k - t + i;
    const u128 scaled = saturating_add(saturating_mul(vi, bound), ki - 1);
    if (scaled == kU128Max) return kU128Max;  // every higher level only grows
    bound = scaled / ki;
  }
  return bound;
}

std::string guarantee_label(std::uint32_t t) {
  switch (t) {
    case 1: return "1 acerto";
    case 2: return "duque";
    case 3: return "terno";
    case 4: return "quadra";
    case 5: return "quina";
    case 6: return "sena";
    default: return std::to_string(t) + " acertos";
  }
}

namespace {

// ceil(C(v,m) / S), S = the formations one game covers; needs t <= k < v and t <= m <= v.
u128 counting_bound(const ParamsDto& p, u128 formations) {
  const std::uint64_t v = p.v, k = p.k, t = p.t, m = p.m;
  // Terms with m - j > v - k are zero; skipping them keeps the loop within
  // min(m, v - m) + 1 steps, which a formation count below 2^128 bounds by 129.
  const std::uint64_t low = std::max(t, m > v - k ? m - (v - k) : std::uint64_t{0});
  const std::uint64_t high = std::min(k, m);
  u128 covered = 0;
  for (std::uint64_t j = low; j <= high; ++j) {
    covered = saturating_add(covered, saturating_mul(binomial128(k, j), binomial128(v - k, m - j)));
  }
  if (covered == 0) return 0;
  return formations / covered + (formations % covered != 0 ? 1 : 0);
}

}  // namespace

Preview build_preview(const ParamsDto& p) {
  Preview out;
  out.error = check_params(p);
  out.valid = !out.error.has_value();
  out.formations = binomial128(p.v, p.m);
  out.full_wheel = binomial128(p.v, p.k);
  const bool boundable = p.t >= 1 && p.t <= p.k && p.k < p.v && p.t <= p.m && p.m <= p.v;
  if (boundable) {
    if (p.t == p.m) {
      out.lower_bound = schonheim_bound(p.v, p.k, p.t);
    } else if (out.formations != kU128Max) {
      out.lower_bound = counting_bound(p, out.formations);
    }
  }
  out.lower_bound_is_schonheim = p.t == p.m;
  out.memory_bytes = saturating_mul(out.formations, kBytesPerFormation);
  out.sentence = "se " + std::to_string(p.m) + " das sorteadas estiverem entre as " + std::to_string(p.v) +
                 ", garanto " + guarantee_label(p.t);
  return out;
}

std::string u128_decimal(u128 value) {
  char digits[40];
  std::size_t at = sizeof digits;
  do {
    digits[--at] = static_cast<char>('0' + static_cast<int>(value % 10));
    value /= 10;
  } while (value != 0);
  return std::string(digits + at, sizeof digits - at);
}

std::string write_preview(const Preview& preview) {
  // nlohmann writes the texts (escaping included); the 128-bit numbers, which
  // no JSON library here holds, are spliced in as plain digits.
  const auto text = [](const std::string& s) { return nlohmann::json(s).dump(); };
  std::string out = "{\"valid\":";
  out += preview.valid ? "true" : "false";
  out += ",\"error\":";
  out += preview.error ? text(*preview.error) : "null";
  out += ",\"formations\":" + u128_decimal(preview.formations);
  out += ",\"full_wheel\":" + u128_decimal(preview.full_wheel);
  out += ",\"lower_bound\":" + u128_decimal(preview.lower_bound);
  out += ",\"lower_bound_is_schonheim\":";
  out += preview.lower_bound_is_schonheim ? "true" : "false";
  out += ",\"memory_bytes\":" + u128_decimal(preview.memory_bytes);
  out += ",\"sentence\":" + text(preview.sentence);
  out += "}";
  return out;
}

}  // namespace zelmor
