// Speed of the hits scan in game-formation pairs per second ("items_per_second"):
// the plain loop everyone would write first, each scan kernel this machine
// runs on the same block of formations, and whole scans through compute_hits.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <random>

#include "service/hits.hpp"
#include "service/hits_scan.hpp"

namespace {

using zelmor::NumberMask;
using zelmor::Wheel;

Wheel random_games(std::size_t count, unsigned v, unsigned k, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  Wheel games;
  while (games.size() < count) {
    NumberMask g = 0;
    while (static_cast<unsigned>(std::popcount(g)) < k) g |= NumberMask{1} << (rng() % v);
    games.push_back(g);
  }
  return games;
}

// 4,096 formations of 6 among 30 numbers, as one block of the scan.
const std::vector<NumberMask>& block() {
  static const std::vector<NumberMask> formations = random_games(4096, 30, 6, 1);
  return formations;
}

void PlainLoop(benchmark::State& state) {
  const Wheel games = random_games(static_cast<std::size_t>(state.range(0)), 30, 6, 2);
  const auto& formations = block();
  std::vector<std::uint8_t> best(formations.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < formations.size(); ++i) {
      int b = 0;
      for (NumberMask g : games) b = std::max(b, std::popcount(g & formations[i]));
      best[i] = static_cast<std::uint8_t>(b);
    }
    benchmark::DoNotOptimize(best.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(games.size() * formations.size()));
}

void Kernel(benchmark::State& state, zelmor::hits::ScanKernel kernel) {
  if (!zelmor::hits::kernel_supported(kernel)) {
    state.SkipWithError("not supported by this processor");
    return;
  }
  const Wheel games = random_games(static_cast<std::size_t>(state.range(0)), 30, 6, 2);
  const auto& formations = block();
  std::vector<std::uint8_t> best(formations.size());
  for (auto _ : state) {
    zelmor::hits::score_block(kernel, games, formations, best.data());
    benchmark::DoNotOptimize(best.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(games.size() * formations.size()));
}

// A whole scan with the kernel compute_hits picks: enumeration, scoring,
// the distribution and the progress stores included.
void WholeScan(benchmark::State& state) {
  const zelmor::ParamsDto p{30, 6, 3, 6};
  const Wheel games = random_games(static_cast<std::size_t>(state.range(0)), p.v, p.k, 3);
  std::atomic<bool> cancel{false};
  std::atomic<std::uint64_t> done{0};
  for (auto _ : state) benchmark::DoNotOptimize(zelmor::compute_hits(games, p, cancel, done));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(games.size() * zelmor::hits_total(p.v, p.m)));
  state.SetLabel(zelmor::hits::kernel_name(zelmor::hits::best_kernel()));
}

BENCHMARK(PlainLoop)->Arg(20)->Arg(200)->Arg(2000);
BENCHMARK_CAPTURE(Kernel, portable, zelmor::hits::ScanKernel::Portable)->Arg(20)->Arg(200)->Arg(2000);
BENCHMARK_CAPTURE(Kernel, popcnt, zelmor::hits::ScanKernel::Popcnt)->Arg(20)->Arg(200)->Arg(2000);
BENCHMARK_CAPTURE(Kernel, avx2, zelmor::hits::ScanKernel::Avx2)->Arg(20)->Arg(200)->Arg(2000);
BENCHMARK_CAPTURE(Kernel, avx512, zelmor::hits::ScanKernel::Avx512)->Arg(20)->Arg(200)->Arg(2000);
BENCHMARK(WholeScan)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
