// The subset lister, the formation ranks and the reduction against their
// plain definitions: subsets found by looking at every submask, ranks as the
// place in the ascending list of m-bit masks (colex order of same-size sets
// is numeric order of their masks) or as a sum of binomials from Pascal's
// rule, and coverage and cover counts recounted game by game, bit by bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/combinatorics.hpp"
#include "engine/engine_phases.hpp"
#include "engine/engine_state.hpp"
#include "engine/formation_rank.hpp"
#include "engine/subset_lister.hpp"
#include "engine/support/covering_check.hpp"
#include "engine/support/subset_lists.hpp"
#include "engine/union_ranks.hpp"

namespace zelmor {
namespace {

using testing::subsets_of;

// C(n, j) by Pascal's rule, knowing nothing of the engine's table.
std::uint64_t choose(unsigned n, unsigned j) {
  if (j > n) return 0;
  std::vector<std::uint64_t> row(j + 1, 0);
  row[0] = 1;
  for (unsigned i = 1; i <= n; ++i) {
    for (unsigned c = std::min(i, j); c >= 1; --c) row[c] += row[c - 1];
  }
  return row[j];
}

// Every r-bit submask of mask, ascending: each submask is looked at.
std::vector<NumberMask> plain_subsets(NumberMask mask, unsigned r) {
  std::vector<NumberMask> out;
  NumberMask s = mask;
  for (;;) {
    if (static_cast<unsigned>(std::popcount(s)) == r) out.push_back(s);
    if (s == 0) break;
    s = (s - 1) & mask;
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The formations of 1..v (m numbers) in colex order, i.e. ascending masks.
std::vector<NumberMask> plain_formations(unsigned v, unsigned m) {
  std::vector<NumberMask> out;
  for (NumberMask f = 0; f < (NumberMask{1} << v); ++f) {
    if (static_cast<unsigned>(std::popcount(f)) == m) out.push_back(f);
  }
  return out;
}

// Sum of C(p_i, i) over the numbers of the set (0-based places, 1-based i).
std::uint64_t plain_rank(NumberMask f) {
  std::uint64_t rank = 0;
  unsigned i = 1;
  for (unsigned p = 0; p < 64; ++p) {
    if ((f >> p & 1) != 0) rank += choose(p, i++);
  }
  return rank;
}

// n numbers spread over the mask's width, so positions are not the indices.
NumberMask spread_mask(unsigned n) {
  NumberMask mask = 0;
  if (n > 32) {
    // Every number but 64 - n of the even places from 2 on: 1 and 64 stay in.
    mask = ~NumberMask{0};
    for (unsigned i = 0; i < 64 - n; ++i) mask &= ~(NumberMask{1} << (2 * i + 1));
    return mask;
  }
  for (unsigned i = 0; i < n; ++i) mask |= NumberMask{1} << (2 * i + 1);
  return mask;
}

struct ListerCase {
  unsigned n;
  unsigned r;
};

class SubsetListerPlain : public ::testing::TestWithParam<ListerCase> {};

TEST_P(SubsetListerPlain, ListsEveryRSubsetOnceInColexOrderWithAndWithoutItsTable) {
  const auto [n, r] = GetParam();
  const NumberMask mask = spread_mask(n);
  ASSERT_EQ(static_cast<unsigned>(std::popcount(mask)), n);
  const std::vector<NumberMask> expected = n <= 20 ? plain_subsets(mask, r) : subsets_of(mask, r);
  if (n <= 20) {
    EXPECT_EQ(expected.size(), choose(n, r));
  }
  for (const std::size_t max_entries : {std::size_t{1} << 16, std::size_t{0}}) {
    const SubsetLister lister(n, r, max_entries);
    EXPECT_EQ(lister.count(), choose(n, r)) << max_entries;
    std::vector<NumberMask> listed(lister.count() + 1, 0xDEAD);
    lister.list(mask, listed.data());
    EXPECT_EQ(listed.back(), 0xDEADu) << "wrote past count()";
    listed.pop_back();
    EXPECT_EQ(listed, expected) << max_entries;
    std::vector<NumberMask> visited;
    lister.visit(mask, [&](NumberMask s) {
      visited.push_back(s);
      return true;
    });
    EXPECT_EQ(visited, expected) << max_entries;
  }
}

// r = 0 lists the empty set once; r > n lists nothing; n = 64 walks (no table).
INSTANTIATE_TEST_SUITE_P(SmallSets, SubsetListerPlain,
                         ::testing::Values(ListerCase{0, 0}, ListerCase{1, 0}, ListerCase{1, 1}, ListerCase{3, 4},
                                           ListerCase{5, 2}, ListerCase{6, 3}, ListerCase{7, 7}, ListerCase{8, 1},
                                           ListerCase{9, 4}, ListerCase{12, 5}, ListerCase{16, 8}, ListerCase{20, 3},
                                           ListerCase{63, 1}, ListerCase{63, 2}, ListerCase{64, 1},
                                           ListerCase{64, 63}));

TEST(SubsetListerPlain, StopsVisitingWhenAskedAndSaysSo) {
  const NumberMask mask = spread_mask(10);
  for (const std::size_t max_entries : {std::size_t{1} << 16, std::size_t{0}}) {
    const SubsetLister lister(10, 3, max_entries);
    std::vector<NumberMask> visited;
    const bool whole = lister.visit(mask, [&](NumberMask s) {
      visited.push_back(s);
      return visited.size() < 5;
    });
    EXPECT_FALSE(whole);
    const std::vector<NumberMask> all = plain_subsets(mask, 3);
    EXPECT_EQ(visited, std::vector<NumberMask>(all.begin(), all.begin() + 5));
  }
}

struct RankCase {
  unsigned v;
  unsigned m;
};

class FormationRankPlain : public ::testing::TestWithParam<RankCase> {};

// Both ranks (the dispatched look-up loop and the plain call), both unranks
// and the colex helpers agree with the place of each formation in the list,
// as built and with the whole-mask tables the annealing adds.
TEST_P(FormationRankPlain, RanksEveryFormationByItsPlaceInColexOrder) {
  const auto [v, m] = GetParam();
  const BinomialTable c;
  FormationRanker ranker(c, v, m);
  const std::vector<NumberMask> formations = plain_formations(v, m);
  ASSERT_EQ(formations.size(), choose(v, m));
  std::size_t wrong = 0;
  const auto check = [&](auto chunks) {
    const FormationRanker::View view = ranker.view();
    for (std::uint32_t place = 0; place < formations.size(); ++place) {
      const NumberMask f = formations[place];
      const bool ok = ranker(f) == place && view.rank<decltype(chunks)::value>(f) == place &&
                      ranker.unrank(place) == f && rank_colex(c, f) == place && unrank_colex(c, place, m) == f &&
                      plain_rank(f) == place;
      if (!ok && wrong++ < 5) ADD_FAILURE() << "v=" << v << " m=" << m << " place " << place << " mask " << f;
    }
    return 0;
  };
  with_rank_chunks(ranker, check);
  ranker.add_whole_mask_tables(c);
  with_rank_chunks(ranker, check);
  EXPECT_EQ(wrong, 0u);
}

// Whole-mask tables up to 16 numbers, byte tables from 17 (and whole-mask
// ones added up to 25 numbers where ranks fit 16 bits: not (20,10) nor
// (26,3)); byte borders at 8, 9.
INSTANTIATE_TEST_SUITE_P(SmallSets, FormationRankPlain,
                         ::testing::Values(RankCase{1, 1}, RankCase{5, 1}, RankCase{5, 5}, RankCase{8, 3},
                                           RankCase{9, 4}, RankCase{12, 6}, RankCase{16, 1}, RankCase{16, 8},
                                           RankCase{16, 16}, RankCase{17, 1}, RankCase{17, 8}, RankCase{17, 17},
                                           RankCase{20, 6}, RankCase{20, 10}, RankCase{22, 3}, RankCase{25, 3},
                                           RankCase{25, 4}, RankCase{26, 3}));

TEST(FormationRankPlain, RanksFormationsOfSixtyFourAtByteBordersAndEnds) {
  const BinomialTable c;
  for (const unsigned m : {1u, 2u, 5u, 7u}) {
    const FormationRanker ranker(c, 64, m);
    ASSERT_FALSE(ranker.direct());
    std::vector<NumberMask> cases;
    cases.push_back((NumberMask{1} << m) - 1);    // the first formation
    cases.push_back(~NumberMask{0} << (64 - m));  // the last one, with number 64
    const unsigned borders[] = {7, 8, 15, 16, 31, 32, 55, 56, 63};
    for (unsigned start = 0; start + m <= 9; ++start) {
      NumberMask f = 0;
      for (unsigned i = 0; i < m; ++i) f |= NumberMask{1} << borders[start + i];
      cases.push_back(f);
    }
    for (const NumberMask f : cases) {
      ASSERT_EQ(std::popcount(f), static_cast<int>(m));
      const std::uint64_t expected = plain_rank(f);
      EXPECT_EQ(ranker(f), expected) << m << " " << f;
      EXPECT_EQ(ranker.unrank(expected), f) << m << " " << f;
      with_rank_chunks(ranker, [&](auto chunks) {
        EXPECT_EQ(ranker.view().rank<decltype(chunks)::value>(f), expected) << m << " " << f;
        return 0;
      });
    }
    EXPECT_EQ(plain_rank(cases[0]), 0u);
    EXPECT_EQ(plain_rank(cases[1]), choose(64, m) - 1);
  }
}

struct UnionCase {
  NumberMask base;
  NumberMask pool;
  unsigned r;
};

class UnionRanksPlain : public ::testing::TestWithParam<UnionCase> {};

// base | B for every r-subset B of the pool: the ranks (and formations) in
// ascending order of B, each the plain rank of its formation, and nothing
// written past the slack.
TEST_P(UnionRanksPlain, RanksEveryUnionByItsPlainRankInColexOrder) {
  const auto [base, pool, r] = GetParam();
  ASSERT_EQ(base & pool, 0u);
  const BinomialTable c;
  const std::vector<NumberMask> subsets = std::popcount(pool) <= 20 ? plain_subsets(pool, r) : subsets_of(pool, r);
  const UnionRanks unions(c, base, pool, r);
  constexpr std::uint32_t kUnwritten = 0xDEADBEEF;
  std::vector<std::uint32_t> ranks(subsets.size() + UnionRanks::kSlack + 1, kUnwritten);
  std::vector<NumberMask> masks(subsets.size() + 1, 0xDEAD);
  ASSERT_EQ(unions.write<true>(ranks.data(), base, masks.data()), subsets.size());
  EXPECT_EQ(ranks.back(), kUnwritten) << "wrote past the slack";
  EXPECT_EQ(masks.back(), 0xDEADu) << "wrote a formation past the count";
  std::vector<std::uint32_t> only_ranks(subsets.size() + UnionRanks::kSlack, kUnwritten);
  EXPECT_EQ(unions.write<false>(only_ranks.data(), base, nullptr), subsets.size());
  for (std::size_t i = 0; i < subsets.size(); ++i) {
    const NumberMask f = base | subsets[i];
    EXPECT_EQ(masks[i], f) << i;
    EXPECT_EQ(ranks[i], static_cast<std::uint32_t>(plain_rank(f))) << i << " mask " << f;
    EXPECT_EQ(only_ranks[i], ranks[i]) << i;
  }
}

// Pool below, above and between the base's numbers; the empty base, r = 0
// (the base alone), r beyond the pool (nothing), numbers 1 and 64, a wide
// pool of r = 1.
INSTANTIATE_TEST_SUITE_P(Shapes, UnionRanksPlain,
                         ::testing::Values(UnionCase{0b111, 0b1111000, 2}, UnionCase{0b1110000, 0b1111, 3},
                                           UnionCase{0b1010100100, 0b0101011011, 3}, UnionCase{0, 0b1111111111, 4},
                                           UnionCase{0b101, 0b1010, 0}, UnionCase{0b1, 0b110, 3},
                                           UnionCase{0b1011, 0, 0},
                                           UnionCase{(NumberMask{1} << 63) | 1, 0x00F0F0F0F0F0F0F0ULL, 2},
                                           UnionCase{0x8000000000000101ULL, 0x0000FF0000FF0000ULL, 3},
                                           UnionCase{0x00000000FFFF0000ULL, 0xFFFF00000000FFFFULL, 1},
                                           UnionCase{0x0000000000003FFEULL, 0x7FFFFFFFFFFFC000ULL, 1}));

// Every count the state keeps, recounted from the present games alone.
void expect_counts_match_recount(const EngineState& state) {
  const ParamsDto& p = state.params;
  const std::vector<NumberMask> formations = plain_formations(p.v, p.m);
  ASSERT_EQ(state.formation_count(), formations.size());
  std::vector<std::uint32_t> unique(state.games.size(), 0);
  std::vector<std::uint32_t> uncovered;
  std::uint64_t present = 0;
  for (std::size_t s = 0; s < state.games.size(); ++s) {
    if (state.present[s] == 0) continue;
    ++present;
    EXPECT_EQ(std::popcount(state.games[s]), static_cast<int>(p.k)) << s;
    EXPECT_EQ(state.games[s] & ~state.full_mask, 0u) << s;
  }
  EXPECT_EQ(state.game_count, present);
  std::size_t wrong = 0;
  for (std::uint32_t f = 0; f < formations.size(); ++f) {
    std::uint32_t count = 0;
    std::uint32_t xored = 0;
    for (std::uint32_t s = 0; s < state.games.size(); ++s) {
      if (state.present[s] != 0 && static_cast<unsigned>(std::popcount(state.games[s] & formations[f])) >= p.t) {
        ++count;
        xored ^= s;
      }
    }
    if (count == 0) uncovered.push_back(f);
    if (count == 1) ++unique[xored];
    const bool ok = state.cover_count[f] == count && (count == 0 || state.cover_xor[f] == xored) &&
                    (state.uncovered_pos[f] == kNoPosition) == (count != 0);
    if (!ok && wrong++ < 5)
      ADD_FAILURE() << "formation " << f << " counted " << state.cover_count[f] << " not " << count;
  }
  EXPECT_EQ(wrong, 0u);
  for (std::size_t s = 0; s < state.games.size(); ++s) {
    if (state.present[s] != 0) {
      EXPECT_EQ(state.unique_count[s], unique[s]) << "slot " << s;
    }
  }
  std::vector<std::uint32_t> kept = state.uncovered;
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, uncovered);
}

class ReductionPlain : public ::testing::TestWithParam<ParamsDto> {};

// After construction and a reduction that ran out its budget the wheel still
// covers every formation, every game is the only cover of some formation, and
// the counts match a recount.
TEST_P(ReductionPlain, KeepsEveryFormationCoveredAndLeavesNoRedundantGame) {
  const ParamsDto p = GetParam();
  for (const std::uint64_t seed : {1u, 7u, 12345u}) {
    SCOPED_TRACE(::testing::Message() << "v=" << p.v << " k=" << p.k << " t=" << p.t << " m=" << p.m << " seed "
                                      << seed);
    SharedProgress shared;
    RunRequest request;
    request.params = p;
    request.seed = seed;
    EngineState state = new_engine_state(p, seed);
    ASSERT_TRUE(construct_wheel(state, shared));
    ASSERT_TRUE(reduce_wheel(state, shared, request));
    std::vector<NumberMask> games;
    for (std::size_t s = 0; s < state.games.size(); ++s) {
      if (state.present[s] != 0) games.push_back(state.games[s]);
    }
    ASSERT_FALSE(games.empty());
    EXPECT_EQ(testing::count_uncovered(p, games), 0u);
    EXPECT_TRUE(state.uncovered.empty());
    for (std::size_t g = 0; g < games.size(); ++g) {
      std::vector<NumberMask> others = games;
      others.erase(others.begin() + static_cast<std::ptrdiff_t>(g));
      EXPECT_GT(testing::count_uncovered(p, others), 0u) << "game " << g << " is redundant";
    }
    expect_counts_match_recount(state);
    // The best design it recorded is a complete one of that size.
    EXPECT_EQ(state.best_total, games.size());
    EXPECT_EQ(testing::count_uncovered(p, state.best), 0u);
  }
}

// t = m and t < m; m above k; k - t < t (exchanges list the left-out numbers);
// k = t; no m - t numbers outside a game (an exchange changes no formation).
INSTANTIATE_TEST_SUITE_P(SmallSets, ReductionPlain,
                         ::testing::Values(ParamsDto{7, 3, 2, 2}, ParamsDto{8, 4, 2, 3}, ParamsDto{10, 5, 3, 3},
                                           ParamsDto{10, 4, 2, 5}, ParamsDto{12, 6, 4, 5}, ParamsDto{9, 3, 3, 4},
                                           ParamsDto{11, 6, 5, 6}, ParamsDto{7, 6, 3, 5}, ParamsDto{14, 5, 3, 4}));

}  // namespace
}  // namespace zelmor
