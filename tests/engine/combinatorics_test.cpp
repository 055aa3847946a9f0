/*
 * Checks the combinatorics helpers against brute force or against each other. These cover the
 * binomial table, colex ranking and unranking, next_combination, subset listing, members_at, the
 * formations a game covers, game ordinals, wheel ordering, and the SplitMix64 generator's sequence
 * and step counting.
 */
#include "engine/combinatorics.hpp"
#include "engine/preview.hpp"

#include <gtest/gtest.h>

#include "engine/support/subset_lists.hpp"
#include "engine/support/wheel_sort.hpp"
#include "support/number_list.hpp"

#include <algorithm>
#include <bit>
#include <set>
#include <vector>

namespace zelmor {
namespace {

// The numbers of a mask, ascending (1-based).
std::vector<unsigned> numbers_of(NumberMask mask) {
  // Bit b stands for number b + 1.
  std::vector<unsigned> out;
  for (unsigned b = 0; b < 64; ++b) {
    if ((mask >> b) & 1) out.push_back(b + 1);
  }
  return out;
}

using testing::covered_formations;
using testing::mask_of;
using testing::sort_games;
using testing::subsets_of;

// Every r-subset of mask, by plain recursion over its numbers; for subsets of
// one size colex order is numeric order of the masks.
void choose(const std::vector<unsigned>& bits, std::size_t from, unsigned r, NumberMask s,
            std::vector<NumberMask>& out) {
  if (r == 0) {
    out.push_back(s);
    return;
  }
  // The bound i + r <= bits.size() leaves enough bits for the picks still owed: with 4 bits and r
  // 2, i runs from 0 to 2.
  for (std::size_t i = from; i + r <= bits.size(); ++i) {
    choose(bits, i + 1, r - 1, s | (NumberMask{1} << bits[i]), out);
  }
}

std::vector<NumberMask> brute_subsets(NumberMask mask, unsigned r) {
  std::vector<unsigned> bits;
  // These are 0-based bit positions, unlike the 1-based numbers of numbers_of.
  for (unsigned b = 0; b < 64; ++b) {
    if ((mask >> b) & 1) bits.push_back(b);
  }
  std::vector<NumberMask> out;
  choose(bits, 0, r, 0, out);
  // Sorting numerically puts same-size subsets in colex order, the order subsets_of is expected to
  // give.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(BinomialTable, HoldsPascalsTriangleWithZerosAboveTheDiagonal) {
  const BinomialTable c;
  EXPECT_EQ(c(0, 0), 1u);
  EXPECT_EQ(c(15, 5), 3003u);
  EXPECT_EQ(c(64, 6), 74974368u);
  EXPECT_EQ(c(64, 32), 1832624140942590534u);
  EXPECT_EQ(c(64, 64), 1u);
  // Entries above the diagonal, where the size exceeds n, are zero.
  EXPECT_EQ(c(5, 6), 0u);
  EXPECT_EQ(c(0, 64), 0u);
  for (unsigned n = 1; n <= 64; ++n) {
    // Every inner entry must satisfy Pascal's rule, up to n = 64.
    for (unsigned j = 1; j < n; ++j) ASSERT_EQ(c(n, j), c(n - 1, j - 1) + c(n - 1, j));
  }
  // The preview's and the hits scan's counts are the same numbers.
  for (unsigned n = 0; n <= 64; ++n) {
    for (unsigned j = 0; j <= 64; ++j) ASSERT_TRUE(u128{c(n, j)} == binomial128(n, j)) << n << " " << j;
  }
  // Rows are 65 entries wide, so index 10 * 65 + 3 holds C(10,3) = 120.
  EXPECT_EQ(c.data()[10 * 65 + 3], 120u);
}

TEST(RankColex, NumbersTheFirstAndLastSubsetsZeroAndCountMinusOne) {
  const BinomialTable c;
  struct Case {
    unsigned v, m;
  };
  for (const Case& k : {Case{15, 5}, Case{6, 1}, Case{64, 6}, Case{64, 63}, Case{64, 64}, Case{3, 2}}) {
    // The m lowest numbers rank first and the m highest rank last. For v 15 and m 5, last is bits
    // 10 to 14, with rank 3002.
    const NumberMask first = full_mask(k.m);
    const NumberMask last = full_mask(k.v) & ~full_mask(k.v - k.m);
    EXPECT_EQ(rank_colex(c, first), 0u) << k.v << "," << k.m;
    EXPECT_EQ(rank_colex(c, last), c(k.v, k.m) - 1) << k.v << "," << k.m;
    EXPECT_EQ(unrank_colex(c, 0, k.m), first);
    EXPECT_EQ(unrank_colex(c, c(k.v, k.m) - 1, k.m), last);
  }
  // The empty set ranks 0, and unranking size 0 gives it back.
  EXPECT_EQ(rank_colex(c, 0), 0u);
  EXPECT_EQ(unrank_colex(c, 0, 0), 0u);
}

TEST(RankColex, RoundTripsThroughUnrankForSetsAnywhereInOneToSixtyFour) {
  const BinomialTable c;
  SplitMix64 rng{12345};
  std::vector<NumberMask> sets = {0,
                                  ~NumberMask{0},
                                  NumberMask{1} << 63,
                                  ~NumberMask{0} >> 1,
                                  ~NumberMask{1},
                                  mask_of({1, 64}),
                                  mask_of({32, 33, 64})};
  for (int i = 0; i < 2000; ++i) {
    // Sparse and dense sets alike.
    NumberMask s = rng.next_u64();
    // ANDing two draws gives about 16 set bits and ORing gives about 48, against 32 for a single
    // draw.
    if (i % 3 == 0) s &= rng.next_u64();
    if (i % 3 == 1) s |= rng.next_u64();
    sets.push_back(s);
  }
  for (NumberMask s : sets) {
    const auto size = static_cast<unsigned>(std::popcount(s));
    const std::uint64_t r = rank_colex(c, s);
    // A rank must lie below C(64, size) for its size.
    ASSERT_LT(r, size == 64 ? 1u : c(64, size));
    ASSERT_EQ(unrank_colex(c, r, size), s) << std::hex << s;
  }
}

TEST(NextCombination, WalksEverySubsetInRankOrderAndEndsForSixtyFourElements) {
  const BinomialTable c;
  struct Case {
    unsigned n, r;
  };
  for (const Case& k : {Case{10, 4}, Case{64, 1}, Case{64, 2}, Case{64, 63}, Case{64, 64}, Case{7, 7}}) {
    std::uint64_t i = 0;
    // x is 128-bit so the walk can end at n = 64: the loop stops once a bit at position n or above
    // appears.
    for (u128 x = (u128{1} << k.r) - 1; (x >> k.n) == 0; x = next_combination(x), ++i) {
      const auto mask = static_cast<NumberMask>(x);
      ASSERT_EQ(std::popcount(mask), static_cast<int>(k.r));
      ASSERT_EQ(rank_colex(c, mask), i);
      ASSERT_EQ(unrank_colex(c, i, k.r), mask);
    }
    // The walk visits exactly C(n, r) subsets.
    EXPECT_EQ(i, c(k.n, k.r)) << k.n << "," << k.r;
  }
  // 0 has no successor; the result has a bit above 63, which is what ends such a loop.
  EXPECT_NE(next_combination(0) >> 64, 0u);
}

TEST(SubsetsOf, ListsEverySubsetOfTheMaskInColexOrder) {
  const NumberMask sparse = mask_of({2, 5, 6, 11, 30, 31, 64});
  for (unsigned r = 0; r <= 7; ++r) EXPECT_EQ(subsets_of(sparse, r), brute_subsets(sparse, r)) << r;
  // Size 0 gives only the empty set, and a size beyond the mask's count gives nothing.
  EXPECT_EQ(subsets_of(sparse, 0), std::vector<NumberMask>{0});
  EXPECT_EQ(subsets_of(0, 0), std::vector<NumberMask>{0});
  EXPECT_TRUE(subsets_of(sparse, 8).empty());
  EXPECT_TRUE(subsets_of(0, 1).empty());
  EXPECT_EQ(subsets_of(~NumberMask{0}, 64), std::vector<NumberMask>{~NumberMask{0}});
  EXPECT_EQ(subsets_of(~NumberMask{0}, 63).size(), 64u);
  // In colex order the last one-number subset is the top bit.
  EXPECT_EQ(subsets_of(~NumberMask{0}, 1).back(), NumberMask{1} << 63);
}

TEST(MembersAt, TakesTheNumbersAtTheGivenPlacesAndStopsWhenEitherRunsOut) {
  const NumberMask mask = mask_of({2, 5, 9, 11});
  struct Case {
    NumberMask positions, expected;
  };
  for (const Case& k : {Case{0b1, mask_of({2})}, Case{0b101, mask_of({2, 9})}, Case{0b1111, mask},
                        Case{0b11000, mask_of({11})}, Case{0b110000, 0}, Case{0, 0}}) {
    // Positions index the members in ascending order. 0b101 takes the first and third, giving 2
    // and 9. 0b11000 asks for the fourth and fifth, but only 11 exists, so only 11 is taken.
    EXPECT_EQ(members_at(mask, k.positions), k.expected) << k.positions;
  }
  EXPECT_EQ(members_at(~NumberMask{0}, NumberMask{1} << 63), NumberMask{1} << 63);
  EXPECT_EQ(members_at(0, 0b111), 0u);
}

// The formations meeting the game in at least t numbers, listed exactly as
// described: j outer, subsets of the game next, subsets of the rest inner.
std::vector<NumberMask> reference_covered(const ParamsDto& p, NumberMask game) {
  std::vector<NumberMask> out;
  const NumberMask others = full_mask(p.v) & ~game;
  // j is the number shared with the game. It is skipped when m - j exceeds the v - k numbers
  // outside the game: for v 8, k 6, m 4, j 1 would need three outside numbers but only two exist.
  for (unsigned j = p.t; j <= std::min(p.m, p.k); ++j) {
    if (p.m - j > p.v - p.k) continue;
    for (NumberMask a : subsets_of(game, j)) {
      for (NumberMask b : subsets_of(others, p.m - j)) out.push_back(a | b);
    }
  }
  return out;
}

TEST(CoveredFormations, ListsEachFormationMeetingTheGameOnceInTheFixedOrder) {
  struct Case {
    ParamsDto p;
    NumberMask game;
  };
  const Case cases[] = {
      {{15, 6, 4, 5}, mask_of({1, 2, 3, 4, 5, 6})},
      {{15, 6, 4, 5}, mask_of({2, 7, 8, 11, 14, 15})},
      {{10, 5, 3, 3}, mask_of({1, 4, 6, 9, 10})},
      {{8, 6, 1, 4}, mask_of({1, 2, 3, 5, 6, 8})},  // m - t > v - k: j = 1 lists nothing
      {{12, 3, 1, 6}, mask_of({4, 5, 12})},
      {{64, 3, 1, 3}, mask_of({1, 40, 64})},
      {{64, 62, 2, 3}, full_mask(64) & ~mask_of({1, 64})},
      {{64, 6, 6, 6}, mask_of({59, 60, 61, 62, 63, 64})},
      {{5, 4, 4, 4}, mask_of({1, 2, 3, 4})},
  };
  for (const Case& k : cases) {
    const auto listed = covered_formations(k.p, k.game);
    // Comparing vectors checks the listing order as well as its contents.
    EXPECT_EQ(listed, reference_covered(k.p, k.game)) << k.p.v << "," << k.p.k << "," << k.p.t << "," << k.p.m;
    // Brute force over every m-subset of 1..v (small m only).
    std::set<NumberMask> expected;
    // Brute force runs only when C(v, m) stays small; for example, C(64, 3) is 41664.
    if (k.p.m <= 3 || k.p.v <= 15) {
      for (NumberMask f : brute_subsets(full_mask(k.p.v), k.p.m)) {
        if (static_cast<unsigned>(std::popcount(f & k.game)) >= k.p.t) expected.insert(f);
      }
      EXPECT_EQ(std::set<NumberMask>(listed.begin(), listed.end()), expected);
      EXPECT_EQ(listed.size(), expected.size());
    }
  }
}

TEST(CoveredFormations, SkipsMeetingSizesThatNeedMoreNumbersThanLieOutsideTheGame) {
  // v - k = 2, so a formation of 4 shares at least 2 numbers with the game.
  const ParamsDto p{8, 6, 1, 4};
  for (NumberMask f : covered_formations(p, full_mask(6))) EXPECT_GE(std::popcount(f & full_mask(6)), 2);
  // With t 1, every 4-subset of 1..8 meets the game in at least two numbers, so all 70 appear. The
  // first is j 2's lowest pair {1,2} with {7,8}, the only two numbers outside the game.
  EXPECT_EQ(covered_formations(p, full_mask(6)).size(), 70u);  // all of C(8,4)
  const auto first = covered_formations(p, full_mask(6)).front();
  EXPECT_EQ(first, mask_of({1, 2, 7, 8}));
}

TEST(GameOrdinal, PlacesGamesInTheirLexicographicList) {
  const BinomialTable c;
  // Ordinals are 1-based positions in the lexicographic list of k-subsets of 1..v, so {5,6} is the
  // last of C(6,2) = 15.
  EXPECT_EQ(game_ordinal(c, 6, mask_of({1, 2})), 1u);
  EXPECT_EQ(game_ordinal(c, 6, mask_of({1, 3})), 2u);
  EXPECT_EQ(game_ordinal(c, 6, mask_of({5, 6})), 15u);
  EXPECT_EQ(game_ordinal(c, 64, full_mask(6)), 1u);
  // The six highest numbers of 1..64 come last, at C(64,6).
  EXPECT_EQ(game_ordinal(c, 64, full_mask(64) & ~full_mask(58)), c(64, 6));
  // Every 3-subset of 1..9: the ordinal follows the lexicographic listing.
  std::vector<NumberMask> games = brute_subsets(full_mask(9), 3);
  // Comparing number lists gives the lexicographic order that the ordinal must follow.
  std::sort(games.begin(), games.end(), [](NumberMask a, NumberMask b) { return numbers_of(a) < numbers_of(b); });
  for (std::size_t i = 0; i < games.size(); ++i) ASSERT_EQ(game_ordinal(c, 9, games[i]), i + 1);
}

TEST(WheelOrder, ComparesByTheSmallestNumberInExactlyOneGame) {
  struct Case {
    NumberMask a, b;
    bool before;
  };
  const Case cases[] = {
      {mask_of({1, 2, 3}), mask_of({1, 2, 4}), true},  {mask_of({1, 5, 6}), mask_of({2, 3, 4}), true},
      {mask_of({2, 3, 4}), mask_of({1, 5, 6}), false}, {mask_of({1, 2, 64}), mask_of({1, 3, 4}), true},
      {mask_of({1, 2, 3}), mask_of({1, 2, 3}), false}, {mask_of({1, 2, 3}), mask_of({1, 2}), true},
  };
  // a comes first when the smallest number in exactly one game lies in a. For {1,2,3} against
  // {1,2,4}, that number is 3, in a. Equal games give false.
  for (const Case& k : cases) EXPECT_EQ(wheel_before(k.a, k.b), k.before) << k.a << " " << k.b;

  Wheel games = {mask_of({1, 5, 6}), mask_of({1, 2, 4}), mask_of({2, 3, 4}), mask_of({1, 2, 3})};
  sort_games(games);
  EXPECT_EQ(games, (Wheel{mask_of({1, 2, 3}), mask_of({1, 2, 4}), mask_of({1, 5, 6}), mask_of({2, 3, 4})}));
}

TEST(WheelOrder, SortsTwentyAndTwentyOneGamesAlikeAndLexicographically) {
  SplitMix64 rng{7};
  Wheel games;
  while (games.size() < 21) {
    NumberMask g = 0;
    while (std::popcount(g) < 6) g |= rng.pick_member(full_mask(64));
    games.push_back(g);
  }
  // Repeats one game, so ties appear in the sort.
  games[5] = games[12];  // a repeated game
  Wheel twenty(games.begin(), games.begin() + 20);
  Wheel all = games;
  sort_games(twenty);
  sort_games(all);
  EXPECT_TRUE(
      std::is_sorted(all.begin(), all.end(), [](NumberMask a, NumberMask b) { return numbers_of(a) < numbers_of(b); }));
  EXPECT_TRUE(std::is_sorted(twenty.begin(), twenty.end(),
                             [](NumberMask a, NumberMask b) { return numbers_of(a) < numbers_of(b); }));
  Wheel without_last = all;
  without_last.erase(std::find(without_last.begin(), without_last.end(), games[20]));
  // Sorting the first twenty equals sorting all twenty-one and then removing the twenty-first
  // game.
  EXPECT_EQ(twenty, without_last);

  Wheel one = {mask_of({9})}, none;
  sort_games(one);
  sort_games(none);
  EXPECT_EQ(one, Wheel{mask_of({9})});
  EXPECT_TRUE(none.empty());
}

TEST(SplitMix64, GivesThePublishedSequence) {
  SplitMix64 rng{0};
  EXPECT_EQ(rng.next_u64(), 0xe220a8397b1dcdafULL);
  EXPECT_EQ(rng.next_u64(), 0x6e789e6aa1b965f4ULL);
  EXPECT_EQ(rng.next_u64(), 0x06c45d188009454fULL);
  // The state advances by kIncrement per draw, so three draws leave 3 * kIncrement from seed 0.
  EXPECT_EQ(rng.state, 3 * SplitMix64::kIncrement);
  SplitMix64 wrap{~std::uint64_t{0}};
  wrap.next_u64();
  // The state wraps modulo 2^64: the all-ones state plus kIncrement gives kIncrement - 1.
  EXPECT_EQ(wrap.state, SplitMix64::kIncrement - 1);
}

TEST(SplitMix64, DrawsEachValueFromExactlyOneStep) {
  SplitMix64 rng{59087 ^ SplitMix64::kIncrement};
  SplitMix64 twin = rng;
  const NumberMask mask = mask_of({3, 8, 20, 41, 64});
  for (int i = 0; i < 500; ++i) {
    // next_index(1) still uses one step, which twin mirrors with one next_u64.
    EXPECT_EQ(rng.next_index(1), 0u);
    twin.next_u64();

    const std::uint64_t raw = twin.next_u64();
    const std::uint64_t index = rng.next_index(37);
    // The index is the high 64 bits of raw * 37. For example, raw 2^63 gives 18.
    EXPECT_EQ(index, static_cast<std::uint64_t>((static_cast<u128>(raw) * 37) >> 64));
    EXPECT_LT(index, 37u);

    const double unit = rng.next_unit();
    // The top 53 bits divided by 2^53 give a value in [0, 1).
    EXPECT_EQ(unit, static_cast<double>(twin.next_u64() >> 11) / 9007199254740992.0);
    EXPECT_GE(unit, 0.0);
    EXPECT_LT(unit, 1.0);

    const auto place = static_cast<unsigned>(twin.next_index(5));
    // pick_member draws next_index over the member count and takes the member at that place in
    // ascending order.
    EXPECT_EQ(rng.pick_member(mask), mask_of({numbers_of(mask)[place]}));

    // A one-member mask still uses a step, mirrored by the twin's next_u64 below.
    EXPECT_EQ(rng.pick_member(mask_of({64})), mask_of({64}));
    twin.next_u64();
    ASSERT_EQ(rng.state, twin.state);
  }
}

}  // namespace
}  // namespace zelmor
