// The hits scan: formations in colex order, scored in blocks of 4,096 so that
// progress and the cancel request are handled between blocks only.
#include "service/hits.hpp"

#include <algorithm>
#include <limits>

#include "service/hits_scan.hpp"

namespace zelmor {

namespace {

// Progress is published and the cancel flag read every this many formations.
constexpr std::uint64_t kBlock = 4096;

// The next larger mask with as many set bits (the lowest-bit carry step),
// never called on the last m-subset of 64 numbers, whose carry would leave the word.
NumberMask next_formation(NumberMask x) {
  const NumberMask low = x & (~x + 1);
  const NumberMask carried = x + low;
  return carried | (((x ^ carried) >> 2) >> __builtin_ctzll(x));
}

}  // namespace

std::uint64_t hits_total(std::uint32_t v, std::uint32_t m) {
  if (m > v) return 0;
  const std::uint32_t r = std::min(m, v - m);
  constexpr u128 kMax = std::numeric_limits<std::uint64_t>::max();
  u128 acc = 1;
  // After step i, acc = C(v - r + i, i): every division is exact, and while
  // acc fits 64 bits the product by a 32-bit factor fits 128.
  for (std::uint32_t i = 1; i <= r; ++i) {
    acc = acc * (v - r + i) / i;
    if (acc > kMax) return std::numeric_limits<std::uint64_t>::max();
  }
  return static_cast<std::uint64_t>(acc);
}

std::string hits_message(const ParamsDto& params, bool guarantee_ok) {
  if (!guarantee_ok) return "Garantia NÃO atendida";
  return "Garantia de " + std::to_string(params.t) + " se sair " + std::to_string(params.m) +
         ": OK";
}

std::optional<HitsResult> compute_hits(const Wheel& wheel, const ParamsDto& params,
                                       const std::atomic<bool>& cancel,
                                       std::atomic<std::uint64_t>& done) {
  const std::uint32_t v = std::min<std::uint32_t>(params.v, 64);
  const std::uint32_t top = std::min(params.k, params.m);
  std::vector<std::uint64_t> dist(std::size_t{top} + 1, 0);
  // Known exactly up front, so the enumeration never steps past the last formation.
  const std::uint64_t total = hits_total(v, params.m);

  const hits::ScanKernel kernel = hits::best_kernel();
  std::vector<NumberMask> formations(kBlock);
  std::vector<std::uint8_t> best(kBlock);
  NumberMask next = full_mask(params.m);  // {1..m}; the empty set when m = 0
  std::uint64_t count = 0;
  bool cancelled = false;

  while (count < total) {
    const std::size_t n = static_cast<std::size_t>(std::min(kBlock, total - count));
    for (std::size_t i = 0; i < n; ++i) {
      formations[i] = next;
      // The last formation has no successor to compute (and m = 0 has one formation only).
      if (count + i + 1 < total) next = next_formation(next);
    }
    hits::score_block(kernel, wheel, std::span(formations.data(), n), best.data());
    // A game holding more than k numbers cannot score above k; clamping keeps
    // such a wheel inside the table rather than writing past it.
    for (std::size_t i = 0; i < n; ++i) ++dist[std::min<std::uint32_t>(best[i], top)];
    count += n;
    if (count % kBlock == 0) {
      done.store(count, std::memory_order_relaxed);
      if (cancel.load(std::memory_order_relaxed)) {
        cancelled = true;
        break;
      }
    }
  }
  done.store(count, std::memory_order_relaxed);
  if (cancelled) return std::nullopt;

  HitsResult result;
  result.guarantee_ok =
      std::all_of(dist.begin(), dist.begin() + std::min<std::size_t>(params.t, dist.size()),
                  [](std::uint64_t n) { return n == 0; });
  result.dist = std::move(dist);
  result.formations = count;
  result.games = wheel.size();
  result.message = hits_message(params, result.guarantee_ok);
  return result;
}

}  // namespace zelmor
