// The hot combinatorics: colex ranks, the covered-formation walk with ranking
// (what every coverage update does) and the combination walk.
#include <benchmark/benchmark.h>

#include <bit>
#include <vector>

#include "engine/combinatorics.hpp"
#include "engine/subset_walk.hpp"
#include "engine/support/subset_lists.hpp"

namespace zelmor {
namespace {

// Builds count random masks over v numbers, each holding at least size numbers; duplicate masks
// may occur.
std::vector<NumberMask> random_sets(unsigned v, unsigned size, std::size_t count) {
  // The fixed seed gives every run the same sets, so runs can be compared.
  SplitMix64 rng{42};
  std::vector<NumberMask> out;
  // The inner loop ORs in picks until the popcount reaches size; a pick already in s adds nothing,
  // so it keeps drawing.
  while (out.size() < count) {
    NumberMask s = 0;
    while (static_cast<unsigned>(std::popcount(s)) < size) s |= rng.pick_member(full_mask(v));
    out.push_back(s);
  }
  return out;
}

void BM_RankColex(benchmark::State& state) {
  const BinomialTable c;
  // The two args are v and the set size, e.g. {18, 6} gives 4096 random 6-subsets of 18 numbers.
  const auto sets = random_sets(static_cast<unsigned>(state.range(0)), static_cast<unsigned>(state.range(1)), 4096);
  std::uint64_t sum = 0;
  for (auto _ : state) {
    for (NumberMask s : sets) sum += rank_colex(c, s);
  }
  // Consuming sum keeps the ranking calls from being optimised away.
  benchmark::DoNotOptimize(sum);
  // Each iteration ranks all 4096 sets, so items are iterations times 4096.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * sets.size()));
}
BENCHMARK(BM_RankColex)->Args({15, 5})->Args({18, 6})->Args({64, 6});

// Items are formations visited and ranked.
void BM_CoveredFormationsRanked(benchmark::State& state) {
  const BinomialTable c;
  // The four args fill ParamsDto in order; p.v and p.k then size the 256 random games.
  const ParamsDto p{static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)),
                    static_cast<std::uint32_t>(state.range(2)), static_cast<std::uint32_t>(state.range(3))};
  const auto games = random_sets(p.v, p.k, 256);
  std::uint64_t sum = 0, visited = 0;
  for (auto _ : state) {
    for (NumberMask g : games) {
      for_each_covered_formation(p, g, [&](NumberMask f) {
        sum += rank_colex(c, f);
        ++visited;
        // Returning true keeps the visitor walking to the last formation.
        return true;
      });
    }
  }
  benchmark::DoNotOptimize(sum);
  // visited grows across every iteration, so it is already the total of formations visited and
  // ranked.
  state.SetItemsProcessed(static_cast<std::int64_t>(visited));
}
BENCHMARK(BM_CoveredFormationsRanked)->Args({15, 6, 4, 5})->Args({18, 6, 4, 6});

// The list-building form, for comparison with the visitor.
void BM_CoveredFormationsList(benchmark::State& state) {
  const BinomialTable c;
  const ParamsDto p{static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)),
                    static_cast<std::uint32_t>(state.range(2)), static_cast<std::uint32_t>(state.range(3))};
  const auto games = random_sets(p.v, p.k, 256);
  std::uint64_t sum = 0, visited = 0;
  for (auto _ : state) {
    for (NumberMask g : games) {
      for (NumberMask f : testing::covered_formations(p, g)) sum += rank_colex(c, f);
      // Counts the same formations that were just ranked, so the items match the visitor
      // benchmark's.
      visited += testing::covered_formations(p, g).size();
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(static_cast<std::int64_t>(visited));
}
BENCHMARK(BM_CoveredFormationsList)->Args({15, 6, 4, 5})->Args({18, 6, 4, 6});

// Items are subsets visited: all r-subsets of n indices.
void BM_NextCombinationWalk(benchmark::State& state) {
  const auto n = static_cast<unsigned>(state.range(0));
  const auto r = static_cast<unsigned>(state.range(1));
  std::uint64_t visited = 0;
  for (auto _ : state) {
    // Starts at the lowest r bits set, e.g. r = 6 gives 0b111111; u128 lets n = 64 shift without
    // overflow.
    u128 x = (u128{1} << r) - 1;
    // The walk stops once next_combination sets a bit at position n or higher, after every
    // r-subset of n has been counted.
    for (; (x >> n) == 0; x = next_combination(x)) ++visited;
    benchmark::DoNotOptimize(x);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(visited));
}
BENCHMARK(BM_NextCombinationWalk)->Args({30, 6})->Args({64, 3});

void BM_NextIndex(benchmark::State& state) {
  SplitMix64 rng{1};
  std::uint64_t sum = 0;
  // Summing the indices and passing sum to DoNotOptimize keeps the draws from being dropped.
  for (auto _ : state) sum += rng.next_index(3003);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_NextIndex);

}  // namespace
}  // namespace zelmor

BENCHMARK_MAIN();
