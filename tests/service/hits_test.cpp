// The hits scan against an independent brute-force scorer, and its progress,
// cancel and message rules.
#include "service/hits.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <thread>

#include "service/hits_scan.hpp"

namespace zelmor {
namespace {

// Every m-subset of 1..v by recursion over the numbers, nothing shared with
// the scan's enumeration.
void each_subset(unsigned v, unsigned m, unsigned from, NumberMask acc, const std::function<void(NumberMask)>& visit) {
  // All m numbers are chosen, so acc holds one complete m-subset.
  if (m == 0) {
    visit(acc);
    return;
  }
  // d stops at v - m + 1 so that the m - 1 numbers still to pick fit above it. Number d is bit d -
  // 1. For v = 4, m = 2, from = 1, d runs 1 to 3.
  for (unsigned d = from; d + m - 1 <= v; ++d) each_subset(v, m - 1, d + 1, acc | (NumberMask{1} << (d - 1)), visit);
}

// dist has min(k, m) + 1 entries, because a formation of m numbers meets a game of k numbers at
// most min(k, m) times. Each formation is counted once, at its best score over all games.
std::vector<std::uint64_t> brute_dist(const Wheel& wheel, const ParamsDto& p) {
  std::vector<std::uint64_t> dist(std::min(p.k, p.m) + 1, 0);
  each_subset(p.v, p.m, 1, 0, [&](NumberMask f) {
    int best = 0;
    for (NumberMask g : wheel) best = std::max(best, std::popcount(g & f));
    ++dist[static_cast<std::size_t>(best)];
  });
  return dist;
}

// A wheel with the guarantee: for each formation not yet hit t times, a game
// of its first t numbers and the smallest others.
Wheel greedy_wheel(const ParamsDto& p) {
  Wheel wheel;
  each_subset(p.v, p.m, 1, 0, [&](NumberMask f) {
    // A formation that some earlier game already hits t times needs no new game.
    for (NumberMask g : wheel) {
      if (static_cast<unsigned>(std::popcount(g & f)) >= p.t) return;
    }
    // Takes the t lowest numbers of f: lowest_number gives f's lowest set bit, and rest &= rest -
    // 1 clears that bit for the next pass.
    NumberMask game = 0, rest = f;
    for (unsigned i = 0; i < p.t; ++i) {
      game |= lowest_number(rest);
      rest &= rest - 1;
    }
    // Fills the game up to k numbers with the smallest numbers outside f, so this game hits f
    // exactly t times.
    for (unsigned d = 1; std::popcount(game) < static_cast<int>(p.k); ++d) {
      const NumberMask bit = NumberMask{1} << (d - 1);
      if ((f & bit) == 0) game |= bit;
    }
    wheel.push_back(game);
  });
  return wheel;
}

// Draws random numbers until k distinct ones are set; a repeated draw just sets the same bit
// again. Games may repeat within the wheel.
Wheel random_wheel(std::mt19937_64& rng, unsigned v, unsigned k, std::size_t games) {
  Wheel wheel;
  for (std::size_t i = 0; i < games; ++i) {
    NumberMask g = 0;
    while (static_cast<unsigned>(std::popcount(g)) < k) g |= NumberMask{1} << (rng() % v);
    wheel.push_back(g);
  }
  return wheel;
}

// Runs with cancel never set and checks that done ends equal to the formation count, so every test
// that goes through scan also checks the final progress value.
std::optional<HitsResult> scan(const Wheel& wheel, const ParamsDto& p) {
  std::atomic<bool> cancel{false};
  std::atomic<std::uint64_t> done{0};
  auto result = compute_hits(wheel, p, cancel, done);
  if (result) {
    EXPECT_EQ(done.load(), result->formations);
  }
  return result;
}

TEST(Hits, AValidWheelOfTheDefaultParametersKeepsItsGuarantee) {
  // ParamsDto is {v, k, t, m}: 15 numbers, games of 6, a guarantee of 4 if 5 are drawn. That gives
  // C(15,5) = 3003 formations and min(6, 5) + 1 = 6 buckets.
  const ParamsDto p{15, 6, 4, 5};
  const Wheel wheel = greedy_wheel(p);
  const auto result = scan(wheel, p);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->formations, 3003u);
  EXPECT_EQ(result->games, wheel.size());
  ASSERT_EQ(result->dist.size(), 6u);
  EXPECT_EQ(result->dist, brute_dist(wheel, p));
  std::uint64_t sum = 0;
  for (auto n : result->dist) sum += n;
  EXPECT_EQ(sum, 3003u);
  // The guarantee means no formation scores below t = 4, so buckets 0 to 3 stay empty.
  for (std::size_t h = 0; h < 4; ++h) EXPECT_EQ(result->dist[h], 0u) << h;
  EXPECT_TRUE(result->guarantee_ok);
  EXPECT_EQ(result->message, "Garantia de 4 se sair 5: OK");
}

TEST(Hits, AWheelMissingAFormationFailsItsGuarantee) {
  const ParamsDto p{15, 6, 4, 5};
  Wheel wheel = greedy_wheel(p);
  // The last greedy game was added for a formation that no earlier game hit 4 times. Without that
  // game, the formation falls below 4.
  wheel.pop_back();
  const auto result = scan(wheel, p);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->guarantee_ok);
  EXPECT_EQ(result->message, "Garantia NÃO atendida");
  EXPECT_GT(result->dist[0] + result->dist[1] + result->dist[2] + result->dist[3], 0u);
}

TEST(Hits, MatchesBruteForceOnSmallRandomWheels) {
  std::mt19937_64 rng(7);
  for (int round = 0; round < 60; ++round) {
    // v is 3 to 20, k and m are 1 to v - 1, t is 1 to min(k, m), and the wheel has 0 to 89 games.
    const unsigned v = 3 + static_cast<unsigned>(rng() % 18);
    const unsigned k = 1 + static_cast<unsigned>(rng() % (v - 1));
    const unsigned m = 1 + static_cast<unsigned>(rng() % (v - 1));
    const unsigned t = 1 + static_cast<unsigned>(rng() % std::min(k, m));
    const ParamsDto p{v, k, t, m};
    const Wheel wheel = random_wheel(rng, v, k, rng() % 90);
    const auto result = scan(wheel, p);
    ASSERT_TRUE(result);
    const auto expected = brute_dist(wheel, p);
    ASSERT_EQ(result->dist, expected) << v << ' ' << k << ' ' << t << ' ' << m;
    EXPECT_EQ(result->formations, hits_total(v, m));
    // guarantee_ok must be true exactly when the buckets below t are all zero.
    EXPECT_EQ(result->guarantee_ok, std::all_of(expected.begin(), expected.begin() + t, [](auto n) { return n == 0; }));
  }
}

TEST(Hits, EdgeParametersGiveTheirFormationCounts) {
  struct Case {
    ParamsDto p;
    std::vector<std::uint64_t> dist;  // for the one game {1..k}
  };
  // For {8,6,2,3} with game {1..6}: all 3 numbers in the game gives C(6,3) = 20; 2 in the game
  // gives 15 × 2 = 30; 1 in the game gives 6 × 1 = 6. Since only 2 numbers lie outside the game,
  // no formation scores 0.
  const Case cases[] = {
      {{5, 3, 0, 0}, {1}},             // m = 0: one empty formation
      {{4, 2, 1, 5}, {0, 0, 0}},       // m > v: no formation at all
      {{8, 6, 2, 3}, {0, 6, 30, 20}},  // k > m: the last index is m
      {{6, 2, 1, 4}, {1, 8, 6}},       // k < m
  };
  for (const auto& c : cases) {
    const auto result = scan(Wheel{full_mask(c.p.k)}, c.p);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->dist, c.dist) << c.p.v << ' ' << c.p.m;
    EXPECT_EQ(result->formations, hits_total(c.p.v, c.p.m));
  }
}

// C(64,63) = 64 formations. The 2 that leave out number 1 or number 2 hit {1,2} once, and the
// other 62 hit it twice. The highest bit of the mask is used here.
TEST(Hits, SixtyFourNumbersEndAtTheLastFormation) {
  const ParamsDto p{64, 2, 1, 63};
  const auto result = scan(Wheel{0b11}, p);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->formations, 64u);
  EXPECT_EQ(result->dist, (std::vector<std::uint64_t>{0, 2, 62}));
}

TEST(Hits, LongRunsAndBlockEdgesMatchBruteForce) {
  // Formations sharing all but their lowest number up to 63 long, and runs
  // that cross the 4,096-formation blocks.
  std::mt19937_64 rng(5);
  for (const ParamsDto p : {ParamsDto{64, 3, 1, 1}, ParamsDto{64, 2, 1, 2}, ParamsDto{40, 5, 2, 3},
                            ParamsDto{64, 4, 2, 3}, ParamsDto{22, 7, 3, 8}}) {
    const Wheel wheel = random_wheel(rng, p.v, p.k, 25);
    const auto result = scan(wheel, p);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->dist, brute_dist(wheel, p)) << p.v << ' ' << p.m;
    // This also checks the formation count against the binomial for every parameter set.
    EXPECT_EQ(result->formations, hits_total(p.v, p.m));
  }
}

// C(10,4) = 210 formations, all scoring zero. With no games, a guarantee of 2 cannot hold.
TEST(Hits, AnEmptyWheelScoresEveryFormationZero) {
  const auto result = scan({}, ParamsDto{10, 3, 2, 4});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->dist, (std::vector<std::uint64_t>{210, 0, 0, 0}));
  EXPECT_EQ(result->games, 0u);
  EXPECT_FALSE(result->guarantee_ok);
}

// With t = 0 no bucket lies below t, so the guarantee holds even with no games.
TEST(Hits, AGuaranteeOfZeroAlwaysHolds) {
  const auto result = scan({}, ParamsDto{10, 3, 0, 4});
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->guarantee_ok);
  EXPECT_EQ(result->message, "Garantia de 0 se sair 4: OK");
}

// The flag is set before the scan begins, yet done reads 4096. The flag is read only after a whole
// 4096-formation block, and the scan then returns no result.
TEST(Hits, ACancelRequestStopsAtTheNextMultipleOf4096) {
  std::atomic<bool> cancel{true};
  std::atomic<std::uint64_t> done{0};
  const ParamsDto p{30, 6, 3, 6};
  EXPECT_FALSE(compute_hits(Wheel{full_mask(6)}, p, cancel, done));
  EXPECT_EQ(done.load(), 4096u);
}

// 3003 formations end before the first block boundary, so the set flag is never read and a result
// comes back.
TEST(Hits, AScanShorterThan4096IsNeverAskedToStop) {
  std::atomic<bool> cancel{true};
  std::atomic<std::uint64_t> done{0};
  EXPECT_TRUE(compute_hits(Wheel{full_mask(6)}, ParamsDto{15, 6, 4, 5}, cancel, done));
  EXPECT_EQ(done.load(), 3003u);
}

TEST(Hits, ProgressIsOnlyEverMultiplesOf4096OrTheFinalCount) {
  // 376,740 = 91 × 4096 + 4004, so the final count is not a block multiple.
  const ParamsDto p{28, 6, 3, 6};  // 376,740 formations
  const std::uint64_t total = hits_total(p.v, p.m);
  std::mt19937_64 rng(3);
  const Wheel wheel = random_wheel(rng, p.v, p.k, 40);
  std::atomic<bool> cancel{false};
  std::atomic<std::uint64_t> done{0};
  std::atomic<bool> finished{false};
  std::vector<std::uint64_t> seen;
  // Spins on done while the scan runs, recording each new value it sees.
  std::thread watcher([&] {
    // Changes only: a slow scan would otherwise fill memory with repeats.
    while (!finished.load()) {
      const std::uint64_t now = done.load();
      if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
  });
  const auto result = compute_hits(wheel, p, cancel, done);
  finished = true;
  watcher.join();
  ASSERT_TRUE(result);
  EXPECT_EQ(done.load(), total);
  // Every value seen must be a block boundary or the total, and the values must never go down.
  for (std::uint64_t n : seen) EXPECT_TRUE(n % 4096 == 0 || n == total) << n;
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

// hits_total is C(v, m) and 0 when m > v. A value too large for 64 bits, as with 4e9 choose 2e9,
// saturates at UINT64_MAX.
TEST(HitsTotal, IsTheExactBinomialAndZeroAboveV) {
  EXPECT_EQ(hits_total(15, 5), 3003u);
  EXPECT_EQ(hits_total(64, 32), 1832624140942590534u);
  EXPECT_EQ(hits_total(64, 0), 1u);
  EXPECT_EQ(hits_total(64, 64), 1u);
  EXPECT_EQ(hits_total(5, 6), 0u);
  EXPECT_EQ(hits_total(4'000'000'000u, 2'000'000'000u), UINT64_MAX);
}

TEST(HitsScan, EveryKernelThisMachineRunsAgreesWithBruteForce) {
  std::mt19937_64 rng(11);
  // The sizes sit just under, at and over several small and power-of-two counts, including an
  // empty block and a whole 4096 block. Kernels this machine lacks are skipped.
  const std::size_t counts[] = {0, 1, 3, 4, 5, 63, 64, 65, 129, 4096};
  const std::size_t game_counts[] = {0, 1, 7, 33};
  for (auto kernel :
       {hits::ScanKernel::Portable, hits::ScanKernel::Popcnt, hits::ScanKernel::Avx2, hits::ScanKernel::Avx512}) {
    if (!hits::kernel_supported(kernel)) continue;
    for (std::size_t n : counts) {
      for (std::size_t gn : game_counts) {
        std::vector<NumberMask> formations(n), games(gn);
        // ANDing two random words gives sparser formations, with about a quarter of the bits set.
        for (auto& f : formations) f = rng() & rng();
        for (auto& g : games) g = rng();
        // The extra byte is preset to 0xEE so that any write past the n scores shows.
        std::vector<std::uint8_t> best(n + 1, 0xEE);
        hits::score_block(kernel, games, formations, best.data());
        for (std::size_t i = 0; i < n; ++i) {
          int expected = 0;
          for (NumberMask g : games) expected = std::max(expected, std::popcount(g & formations[i]));
          ASSERT_EQ(best[i], expected) << hits::kernel_name(kernel) << ' ' << n << ' ' << gn << ' ' << i;
        }
        EXPECT_EQ(best[n], 0xEE) << "wrote past the block";
      }
    }
  }
}

TEST(HitsScan, FullWordsCountAllSixtyFourNumbers) {
  // All-ones words must score 64 in every kernel, so the top bit and the full count both have to
  // survive.
  const std::vector<NumberMask> formations(70, ~NumberMask{0});
  const std::vector<NumberMask> games{~NumberMask{0}, 1};
  for (auto kernel :
       {hits::ScanKernel::Portable, hits::ScanKernel::Popcnt, hits::ScanKernel::Avx2, hits::ScanKernel::Avx512}) {
    if (!hits::kernel_supported(kernel)) continue;
    std::vector<std::uint8_t> best(70);
    hits::score_block(kernel, games, formations, best.data());
    EXPECT_TRUE(std::all_of(best.begin(), best.end(), [](auto b) { return b == 64; })) << hits::kernel_name(kernel);
  }
}

}  // namespace
}  // namespace zelmor
