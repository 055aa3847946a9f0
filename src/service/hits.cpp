// The hits scan: formations in colex order, scored in blocks of 4,096 so that
// progress and the cancel request are handled between blocks only.
#include "service/hits.hpp"

#include <algorithm>
#include <bit>
#include <limits>

#include "engine/combinatorics.hpp"
#include "engine/preview.hpp"
#include "service/hits_scan.hpp"

namespace zelmor {

namespace {

// Progress is published and the cancel flag read every this many formations.
constexpr std::uint64_t kBlock = 4096;

// The formations of 1..v in colex order, handed out in blocks. Colex order
// is a sequence of runs: the formations that share all but their lowest
// number, which walks up to just below the second lowest. A run is written
// in fixed chunks of eight with no loop-carried work, and only the step from
// one run to the next is the serial lowest-bit carry; generating formation by
// formation with that carry cost more than scoring a small wheel.
class FormationWalk {
 public:
  // Room a block needs beyond its n entries: a run started just before the
  // end writes up to 64 formations, rounded up to a chunk.
  static constexpr std::size_t kSlack = 64 + 8;

  FormationWalk(std::uint32_t v, std::uint32_t m, std::uint64_t total)
      : v_(v), total_(total), run_start_(full_mask(m)) {}

  // The next n formations into out, which holds n + kSlack entries.
  void fill(NumberMask* out, std::size_t n) {
    std::size_t i = std::min(carried_, n);
    std::copy(carry_, carry_ + i, out);
    std::copy(carry_ + i, carry_ + carried_, carry_);
    carried_ -= i;
    while (i < n && emitted_ < total_) {
      if (run_start_ == 0) {  // m = 0: the one empty formation
        out[i++] = 0;
        ++emitted_;
        break;
      }
      const unsigned low = static_cast<unsigned>(std::countr_zero(run_start_));
      const NumberMask rest = run_start_ & (run_start_ - 1);
      const unsigned high = rest != 0 ? static_cast<unsigned>(std::countr_zero(rest)) : v_;
      const std::size_t length = high - low;
      for (std::size_t chunk = 0; chunk < length; chunk += 8) {
        for (unsigned j = 0; j < 8; ++j) {
          // Entries past the run's end are overwritten by the next run or
          // ignored; the mask keeps their shift defined.
          const unsigned q = (low + static_cast<unsigned>(chunk) + j) & 63;
          out[i + chunk + j] = rest | (NumberMask{1} << q);
        }
      }
      i += length;
      emitted_ += length;
      // The last formation has no successor (for v = 64 the carry would
      // leave the word).
      if (emitted_ < total_) {
        run_start_ = static_cast<NumberMask>(next_combination(rest | (NumberMask{1} << (high - 1))));
      }
    }
    if (i > n) {
      std::copy(out + n, out + i, carry_ + carried_);
      carried_ += i - n;
    }
  }

 private:
  std::uint32_t v_;            // numbers 1..v
  std::uint64_t total_;        // C(v, m): the walk ends after this many
  NumberMask run_start_;       // first formation of the next run to write
  std::uint64_t emitted_ = 0;  // formations written into runs, handed out or carried
  NumberMask carry_[64] = {};  // the end of a run that went past the last block
  std::size_t carried_ = 0;    // entries in carry_
};

}  // namespace

std::uint64_t hits_total(std::uint32_t v, std::uint32_t m) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  const u128 total = binomial128(v, m);
  return total > kMax ? kMax : static_cast<std::uint64_t>(total);
}

std::string hits_message(const ParamsDto& params, bool guarantee_ok) {
  if (!guarantee_ok) return "Garantia NÃO atendida";
  return "Garantia de " + std::to_string(params.t) + " se sair " + std::to_string(params.m) + ": OK";
}

std::optional<HitsResult> compute_hits(const Wheel& wheel, const ParamsDto& params, const std::atomic<bool>& cancel,
                                       std::atomic<std::uint64_t>& done) {
  const std::uint32_t v = std::min<std::uint32_t>(params.v, 64);
  const std::uint32_t top = std::min(params.k, params.m);
  std::vector<std::uint64_t> counts[4];
  for (auto& table : counts) table.assign(std::size_t{top} + 1, 0);
  // Known exactly up front, so the enumeration never steps past the last formation.
  const std::uint64_t total = hits_total(v, params.m);

  const hits::ScanKernel kernel = hits::best_kernel();
  std::vector<NumberMask> formations(kBlock + FormationWalk::kSlack);
  std::vector<std::uint8_t> best(kBlock);
  FormationWalk walk(v, params.m, total);
  std::uint64_t count = 0;
  bool cancelled = false;

  while (count < total) {
    const std::size_t n = static_cast<std::size_t>(std::min(kBlock, total - count));
    walk.fill(formations.data(), n);
    hits::score_block(kernel, wheel, std::span(formations.data(), n), best.data());
    // A game holding more than k numbers cannot score above k; clamping keeps
    // such a wheel inside the table rather than writing past it. Most
    // formations share one best value, so four interleaved tables keep
    // consecutive increments off the same counter (one table cost a
    // store-to-load round trip per formation).
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
      for (std::size_t lane = 0; lane < 4; ++lane) {
        ++counts[lane][std::min<std::uint32_t>(best[i + lane], top)];
      }
    }
    for (; i < n; ++i) ++counts[0][std::min<std::uint32_t>(best[i], top)];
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

  std::vector<std::uint64_t> dist(std::size_t{top} + 1, 0);
  for (std::size_t h = 0; h < dist.size(); ++h) {
    for (const auto& table : counts) dist[h] += table[h];
  }

  HitsResult result;
  const auto below_t = static_cast<std::ptrdiff_t>(std::min<std::size_t>(params.t, dist.size()));
  result.guarantee_ok = std::all_of(dist.begin(), dist.begin() + below_t, [](std::uint64_t n) { return n == 0; });
  result.dist = std::move(dist);
  result.formations = count;
  result.games = wheel.size();
  result.message = hits_message(params, result.guarantee_ok);
  return result;
}

}  // namespace zelmor
