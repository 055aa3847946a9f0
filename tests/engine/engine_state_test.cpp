#include "engine/engine_state.hpp"

#include <gtest/gtest.h>

#include "engine/support/subset_lists.hpp"
#include "engine/support/wheel_sort.hpp"
#include "support/number_list.hpp"

#include <algorithm>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "engine/annealing.hpp"
#include "engine/combinatorics.hpp"
#include "engine/count_layout.hpp"
#include "engine/engine_phases.hpp"
#include "engine/sole_lists.hpp"
#include "engine/subset_walk.hpp"

namespace zelmor {
namespace {

using testing::covered_formations;
using testing::mask_of;
using testing::sort_games;
using testing::subsets_of;

constexpr CountLayout kAllLayouts[] = {CountLayout::ByteCounts, CountLayout::NarrowCovers, CountLayout::PackedCovers,
                                       CountLayout::CountsAndXors};

// A design's operations, plain or, while `kept` holds a layout, with the
// sole lists kept in it (the reduction's forms).
struct Design {
  EngineState& s;
  std::optional<CountLayout> kept;

  template <class F>
  decltype(auto) listed(F&& f) const {
    return with_count_layout(*kept, [&](auto layout) { return f(layout); });
  }
  void keep(CountLayout layout) {
    kept = layout;
    listed([&](auto l) { keep_sole_lists<decltype(l)>(s); });
  }
  void drop() {
    listed([&](auto l) { drop_sole_lists<decltype(l)>(s); });
    kept.reset();
  }
  std::uint32_t add(NumberMask game) {
    if (!kept) return add_game(s, game);
    return listed([&](auto l) { return add_listed_game<decltype(l)>(s, game); });
  }
  void remove(std::uint32_t slot) {
    if (!kept) return remove_game(s, slot);
    listed([&](auto l) { remove_listed_game<decltype(l)>(s, slot); });
  }
  void swap(std::uint32_t slot, NumberMask out, NumberMask in) {
    if (!kept) return swap_number(s, slot, out, in);
    listed([&](auto l) { swap_listed_number<decltype(l)>(s, slot, out, in); });
  }
  std::uint32_t count(std::uint32_t f) const {
    if (!kept) return s.cover_count[f];
    return listed([&](auto l) { return decltype(l)::count(s, f); });
  }
  // The XOR of formation f's covering slots, where the layout keeps one.
  std::optional<std::uint32_t> xored(std::uint32_t f) const {
    if (!kept || kept == CountLayout::CountsAndXors) return s.cover_xor[f];
    if (kept == CountLayout::PackedCovers) return std::uint32_t{s.covers[f].slots};
    if (kept == CountLayout::NarrowCovers)
      return static_cast<std::uint32_t>(s.narrow_covers[f] & NarrowCovers::kSlotMask);
    return std::nullopt;
  }
};

// Recounts every formation from the present games and compares with the
// design's bookkeeping; returns the first disagreement, or "".
std::string inconsistency(const Design& d) {
  const EngineState& s = d.s;
  const ParamsDto& p = s.params;
  std::ostringstream why;
  if (s.games.size() != s.present.size() || s.games.size() != s.unique_count.size())
    return "slot lists differ in length";
  std::uint64_t present = 0;
  for (auto flag : s.present) present += flag;
  if (present != s.game_count) return "game_count";
  // Each layout's lists hold entries only while it is kept.
  const bool bytes = d.kept == CountLayout::ByteCounts;
  const bool packed = d.kept == CountLayout::PackedCovers;
  const bool narrow = d.kept == CountLayout::NarrowCovers;
  if (bytes == s.cover_bytes.empty() || packed == s.covers.empty() || narrow == s.narrow_covers.empty() ||
      (bytes || packed || narrow) != s.cover_xor.empty())
    return "count layouts";
  if (d.kept.has_value() == s.sole_place.empty()) return "sole lists outside a reduction";
  std::vector<std::uint32_t> unique(s.games.size(), 0);
  std::uint64_t zeros = 0;
  std::uint32_t f = 0;
  for (u128 x = (u128{1} << p.m) - 1; (x >> p.v) == 0; x = next_combination(x), ++f) {
    const auto formation = static_cast<NumberMask>(x);
    std::uint32_t count = 0;
    std::uint32_t xored = 0;
    std::uint32_t last = 0;
    for (std::uint32_t slot = 0; slot < s.games.size(); ++slot) {
      if (s.present[slot] == 0 || bit_count(s.games[slot] & formation) < p.t) continue;
      ++count;
      xored ^= slot;
      last = slot;
    }
    if (d.count(f) != count) return (why << "cover_count of formation " << f, why.str());
    const std::optional<std::uint32_t> kept_xor = d.xored(f);
    if (kept_xor && *kept_xor != xored) return (why << "cover_xor of formation " << f, why.str());
    if (bytes && count == 1 && s.cover_count[f] != last) return (why << "sole slot of formation " << f, why.str());
    if (d.kept && count == 1) {
      const std::vector<NumberMask>& list = s.sole_formations[last];
      if (s.sole_place[f] >= list.size() || list[s.sole_place[f]] != formation) {
        return (why << "sole list place of formation " << f, why.str());
      }
    }
    if (count == 1) ++unique[last];
    const bool listed = s.uncovered_pos[f] != kNoPosition;
    if (listed != (count == 0)) return (why << "uncovered_pos of formation " << f, why.str());
    if (listed && s.uncovered[s.uncovered_pos[f]] != f) return (why << "uncovered list at formation " << f, why.str());
    zeros += count == 0;
  }
  if (s.uncovered.size() != zeros) return "uncovered length";
  for (std::uint32_t slot = 0; slot < s.games.size(); ++slot) {
    if (s.present[slot] != 0 && s.unique_count[slot] != unique[slot])
      return (why << "unique_count of slot " << slot, why.str());
  }
  if (d.kept) {
    // Every sole formation sits at its place, so equal lengths leave no room for strays.
    if (s.sole_formations.size() != s.games.size()) return "sole lists by slot";
    for (std::uint32_t slot = 0; slot < s.games.size(); ++slot) {
      const std::size_t expected = s.present[slot] != 0 ? unique[slot] : 0;
      if (s.sole_formations[slot].size() != expected) return (why << "sole list length of slot " << slot, why.str());
    }
  }
  // The games other_cover searches are the present ones, each at its place.
  if (bytes == s.searched_place.empty()) return "searched games outside the byte counts";
  if (bytes) {
    if (s.searched_games.size() != s.game_count || s.searched_slots.size() != s.game_count) return "searched games";
    for (std::uint32_t place = 0; place < s.searched_slots.size(); ++place) {
      const std::uint32_t slot = s.searched_slots[place];
      if (s.present[slot] == 0 || s.searched_place[slot] != place || s.searched_games[place] != s.games[slot])
        return (why << "searched game at " << place, why.str());
    }
  }
  return "";
}

// A plain design's bookkeeping.
std::string inconsistency(const EngineState& s) {
  return inconsistency(Design{const_cast<EngineState&>(s), std::nullopt});
}

NumberMask random_game(std::mt19937_64& gen, const ParamsDto& p) {
  NumberMask g = 0;
  while (bit_count(g) < p.k) g |= NumberMask{1} << (gen() % p.v);
  return g;
}

NumberMask random_member(std::mt19937_64& gen, NumberMask mask) {
  NumberMask member[64];
  return member[gen() % split_members(mask, member)];
}

class RandomOperations : public ::testing::TestWithParam<ParamsDto> {};

TEST_P(RandomOperations, KeepEveryCountExactAgainstARecount) {
  const ParamsDto p = GetParam();
  for (const CountLayout layout : kAllLayouts) {
    SCOPED_TRACE(static_cast<int>(layout));
    std::mt19937_64 gen(p.v * 1000 + p.k * 100 + p.t * 10 + p.m);
    EngineState s = new_engine_state(p, 7);
    Design d{s, std::nullopt};
    s.collect_redundant = true;
    for (int op = 0; op < 400; ++op) {
      // Half way the sole lists are taken from the counts and kept, then dropped again.
      if (op == 150) d.keep(layout);
      if (op == 350) d.drop();
      const auto choice = gen() % 10;
      if (s.game_count < 2 || choice < 3) {
        d.add(random_game(gen, p));
      } else if (choice < 5) {
        std::uint32_t slot = 0;
        do {
          slot = static_cast<std::uint32_t>(gen() % s.games.size());
        } while (s.present[slot] == 0);
        d.remove(slot);
      } else {
        std::uint32_t slot = 0;
        do {
          slot = static_cast<std::uint32_t>(gen() % s.games.size());
        } while (s.present[slot] == 0);
        const NumberMask out = random_member(gen, s.games[slot]);
        const NumberMask in = random_member(gen, s.full_mask & ~s.games[slot]);
        d.swap(slot, out, in);
        ASSERT_EQ(bit_count(s.games[slot]), p.k);
        ASSERT_NE(s.games[slot] & in, 0u);
      }
      if (op % 10 == 0) {
        ASSERT_EQ(inconsistency(d), "") << "after operation " << op;
      }
    }
    EXPECT_EQ(inconsistency(d), "");
    for (std::uint32_t slot : s.redundant) EXPECT_LT(slot, s.games.size());
  }
}

// The annealing applies its accepted exchanges itself, on each weighing's
// own memos, and lets unique_count lag: whether it stops by its passes or
// by a completion on the way, the state it leaves is the one a fresh count
// gives.
TEST(EngineState, AnnealingLeavesTheBookkeepingOfAFreshCount) {
  const ParamsDto sets[] = {{15, 6, 4, 5}, {15, 6, 4, 6}, {12, 6, 4, 4}, {18, 6, 4, 6}};
  std::mt19937_64 gen(43);
  for (const ParamsDto& p : sets) {
    EngineState s = new_engine_state(p, 3);
    for (int g = 0; g < 25; ++g) add_game(s, random_game(gen, p));
    SharedProgress shared;
    AnnealSettings settings;
    settings.iterations = 3000;
    run_annealing(s, shared, settings);
    EXPECT_GT(s.moved, 0u) << "v " << p.v;
    EXPECT_EQ(inconsistency(s), "") << "v " << p.v << ", m " << p.m;
  }
}

INSTANTIATE_TEST_SUITE_P(ParameterSets, RandomOperations,
                         ::testing::Values(ParamsDto{7, 3, 2, 3}, ParamsDto{9, 4, 3, 4}, ParamsDto{8, 3, 1, 3},
                                           ParamsDto{8, 4, 4, 4}, ParamsDto{9, 5, 2, 4}, ParamsDto{8, 5, 1, 4},
                                           ParamsDto{12, 4, 2, 3}, ParamsDto{10, 6, 5, 6}));

// Past 65,536 formations the updates of add_game and remove_game go in
// batches ranked ahead, with and without the sole lists: as sums per A
// subset, or (past 4,096 B subsets per A subset, here C(22, 4)) by the byte
// tables.
class LargeSets : public ::testing::TestWithParam<ParamsDto> {};

TEST_P(LargeSets, KeepEveryCountExactThroughBatchedUpdates) {
  const ParamsDto p = GetParam();
  for (const CountLayout layout : kAllLayouts) {
    SCOPED_TRACE(static_cast<int>(layout));
    std::mt19937_64 gen(5);
    EngineState s = new_engine_state(p, 7);
    Design d{s, std::nullopt};
    ASSERT_GT(s.formation_count(), std::size_t{1} << 16);
    s.collect_redundant = true;
    for (int op = 0; op < 160; ++op) {
      if (op == 80) d.keep(layout);
      std::uint32_t slot = 0;
      do {
        slot = s.games.empty() ? 0 : static_cast<std::uint32_t>(gen() % s.games.size());
      } while (!s.games.empty() && s.present[slot] == 0);
      const auto choice = gen() % 3;
      if (s.game_count < 4 || choice == 0) {
        d.add(random_game(gen, p));
      } else if (choice == 1) {
        d.remove(slot);
      } else {
        d.swap(slot, random_member(gen, s.games[slot]), random_member(gen, s.full_mask & ~s.games[slot]));
      }
      if (op % 40 == 39) {
        ASSERT_EQ(inconsistency(d), "") << "after operation " << op;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Batched, LargeSets, ::testing::Values(ParamsDto{22, 6, 3, 6}, ParamsDto{26, 4, 1, 5}));

// The reduction keeps its sole lists with nothing uncovered, when the places
// borrow the uncovered list's storage; games that uncover formations anyway
// must still be counted, and dropping the lists gives the storage back.
TEST(EngineState, SoleListsKeptOverACoveringDesignStayExactAndGiveTheStorageBack) {
  const ParamsDto p{9, 4, 2, 3};
  std::mt19937_64 gen(42);
  EngineState s = new_engine_state(p, 3);
  Design d{s, std::nullopt};
  const auto cover_all = [&] {
    while (!s.uncovered.empty()) d.add(random_game(gen, p));
  };
  cover_all();
  // A design this small keeps each count and XOR in 2 bytes and gives the XORs' storage back.
  ASSERT_EQ(reduction_count_layout(s), CountLayout::NarrowCovers);
  d.keep(reduction_count_layout(s));
  ASSERT_EQ(inconsistency(d), "");
  EXPECT_EQ(s.cover_xor.capacity(), 0u);
  for (int op = 0; op < 120; ++op) {
    std::uint32_t slot = 0;
    do {
      slot = static_cast<std::uint32_t>(gen() % s.games.size());
    } while (s.present[slot] == 0);
    const auto choice = gen() % 4;
    if (choice == 0 && s.game_count > 2) {
      d.remove(slot);
    } else if (choice == 1) {
      d.add(random_game(gen, p));
    } else {
      d.swap(slot, random_member(gen, s.games[slot]), random_member(gen, s.full_mask & ~s.games[slot]));
    }
    ASSERT_EQ(inconsistency(d), "") << "after operation " << op;
  }
  cover_all();
  d.drop();
  EXPECT_GE(s.uncovered.capacity(), s.formation_count());
  EXPECT_EQ(s.sole_place.capacity() + s.sole_formations.capacity(), 0u);
  EXPECT_EQ(inconsistency(d), "");
}

// Small designs of few formations keep narrow covers, others up to
// kMostSlotsSearched slots byte counts, past it packed covers. Each layout
// must keep the counts and the sole lists exact through removals and
// exchanges, the byte counts and the narrow covers also where they saturate
// and keep the exact count apart: 700 games of (9,4,2,3) cover most
// formations over 255 times, and 160 games about 65 times, which their
// removals take down through the narrow covers' saturation.
TEST(EngineState, SoleListsStayExactInEveryLayoutWithSaturatedByteCounts) {
  EXPECT_EQ(choose_count_layout(kMostNarrowSlots, kMostNarrowFormations), CountLayout::NarrowCovers);
  EXPECT_EQ(choose_count_layout(kMostNarrowSlots + 1, kMostNarrowFormations), CountLayout::ByteCounts);
  EXPECT_EQ(choose_count_layout(kMostNarrowSlots, kMostNarrowFormations + 1), CountLayout::ByteCounts);
  EXPECT_EQ(choose_count_layout(kMostSlotsSearched, kMostNarrowFormations), CountLayout::ByteCounts);
  EXPECT_EQ(choose_count_layout(kMostSlotsSearched + 1, kMostNarrowFormations), CountLayout::PackedCovers);
  struct Case {
    CountLayout layout;
    std::size_t games;
  };
  std::vector<Case> cases;
  for (const CountLayout layout : kAllLayouts) cases.push_back({layout, 700});
  cases.push_back({CountLayout::NarrowCovers, 160});
  for (const Case& c : cases) {
    const CountLayout layout = c.layout;
    SCOPED_TRACE(static_cast<int>(layout));
    SCOPED_TRACE(c.games);
    const ParamsDto p{9, 4, 2, 3};
    std::mt19937_64 gen(8);
    EngineState s = new_engine_state(p, 3);
    Design d{s, std::nullopt};
    s.collect_redundant = true;
    while (s.games.size() < c.games) d.add(random_game(gen, p));
    d.keep(layout);
    if (layout == CountLayout::ByteCounts) {
      EXPECT_NE(std::count(s.cover_bytes.begin(), s.cover_bytes.end(), kSaturated), 0);
    }
    if (layout == CountLayout::NarrowCovers) {
      EXPECT_NE(std::count_if(s.narrow_covers.begin(), s.narrow_covers.end(),
                              [](std::uint16_t e) { return (e >> kSlotBits) == NarrowCovers::kCountSaturated; }),
                0);
    }
    ASSERT_EQ(inconsistency(d), "");
    for (int op = 0; op < 600; ++op) {
      std::uint32_t slot = 0;
      do {
        slot = static_cast<std::uint32_t>(gen() % s.games.size());
      } while (s.present[slot] == 0);
      if (gen() % 3 == 0 && s.game_count > 8) {
        d.remove(slot);
      } else {
        d.swap(slot, random_member(gen, s.games[slot]), random_member(gen, s.full_mask & ~s.games[slot]));
      }
      if (op % 50 == 49) {
        ASSERT_EQ(inconsistency(d), "") << "after operation " << op;
      }
    }
    d.drop();
    EXPECT_EQ(inconsistency(d), "");
  }
}

TEST(EngineState, StartsWithEveryFormationUncoveredInAscendingOrder) {
  const EngineState s = new_engine_state({6, 3, 2, 3}, 1);
  ASSERT_EQ(s.uncovered.size(), 20u);
  for (std::uint32_t i = 0; i < 20; ++i) {
    EXPECT_EQ(s.uncovered[i], i);
    EXPECT_EQ(s.uncovered_pos[i], i);
  }
  EXPECT_EQ(s.best_total, kNoBest);
  EXPECT_EQ(s.rng.state, 1 ^ SplitMix64::kIncrement);
  EXPECT_EQ(s.full_mask, 0x3Fu);
}

TEST(EngineState, RankerAgreesWithColexRank) {
  const BinomialTable c;
  for (const auto& [v, m] :
       {std::pair{9u, 4u}, {16u, 8u}, {16u, 16u}, {17u, 6u}, {25u, 3u}, {64u, 2u}, {64u, 63u}, {40u, 1u}}) {
    const FormationRanker rank(c, v, m);
    std::uint64_t i = 0;
    for (u128 x = (u128{1} << m) - 1; (x >> v) == 0 && i < 200'000; x = next_combination(x), ++i) {
      ASSERT_EQ(rank(static_cast<NumberMask>(x)), i) << v << " " << m;
    }
  }
}

TEST(EngineState, SubsetWalkMatchesSubsetListing) {
  for (const NumberMask mask : {NumberMask{0}, mask_of({3}), mask_of({1, 4, 5, 9, 12, 20}), ~NumberMask{0}}) {
    for (unsigned r : {0u, 1u, 2u, 3u, 6u, 7u, 64u}) {
      if (r > 3 && mask == ~NumberMask{0} && r != 64) continue;
      std::vector<NumberMask> walked;
      for_each_subset(mask, r, [&](NumberMask s) {
        walked.push_back(s);
        return true;
      });
      EXPECT_EQ(walked, subsets_of(mask, r)) << mask << " " << r;
    }
  }
}

TEST(EngineState, AddThenRemoveRestoresCountsAndAppendsInCoveredOrder) {
  const ParamsDto p{8, 4, 2, 3};
  EngineState s = new_engine_state(p, 3);
  add_game(s, mask_of({1, 2, 3, 4}));
  const auto count_before = s.cover_count;
  const auto xor_before = s.cover_xor;
  const std::vector<std::uint32_t> uncovered_before = s.uncovered;
  const NumberMask game = mask_of({2, 5, 6, 8});
  const std::uint32_t slot = add_game(s, game);
  remove_game(s, slot);
  EXPECT_EQ(s.cover_count, count_before);
  EXPECT_EQ(s.cover_xor, xor_before);
  EXPECT_EQ(s.unique_count[0], 4u * 1u + 6u * 4u);  // formations meeting {1,2,3,4} in >= 2
  EXPECT_EQ(inconsistency(s), "");
  // The formations the game alone had covered come back at the end, in the
  // order covered_formations lists them.
  std::vector<std::uint32_t> expected_tail;
  for (NumberMask f : covered_formations(p, game)) {
    if (count_before[rank_colex(s.binomial, f)] == 0)
      expected_tail.push_back(static_cast<std::uint32_t>(rank_colex(s.binomial, f)));
  }
  ASSERT_GE(s.uncovered.size(), expected_tail.size());
  EXPECT_EQ(std::vector<std::uint32_t>(s.uncovered.end() - static_cast<std::ptrdiff_t>(expected_tail.size()),
                                       s.uncovered.end()),
            expected_tail);
}

TEST(EngineState, FreedSlotIsReusedAndSlotListsKeepTheirLength) {
  EngineState s = new_engine_state({7, 3, 2, 3}, 3);
  add_game(s, mask_of({1, 2, 3}));
  add_game(s, mask_of({4, 5, 6}));
  add_game(s, mask_of({1, 6, 7}));
  remove_game(s, 1);
  EXPECT_EQ(s.games.size(), 3u);
  EXPECT_EQ(s.game_count, 2u);
  EXPECT_EQ(s.deleted, 1u);
  EXPECT_EQ(add_game(s, mask_of({2, 4, 7})), 1u);
  EXPECT_EQ(s.games.size(), 3u);
  EXPECT_EQ(s.max_total, 3u);
  EXPECT_EQ(inconsistency(s), "");
}

TEST(EngineState, SecondCopyOfAGameMakesBothRedundant) {
  EngineState s = new_engine_state({7, 3, 2, 3}, 3);
  s.collect_redundant = true;
  const NumberMask g = mask_of({1, 2, 3});
  add_game(s, g);
  EXPECT_TRUE(s.redundant.empty());
  add_game(s, g);
  EXPECT_EQ(s.unique_count[0], 0u);
  EXPECT_EQ(s.unique_count[1], 0u);
  // The first copy is pushed when its count falls to 0, the new one at the end.
  EXPECT_EQ(s.redundant, (std::vector<std::uint32_t>{0, 1}));
}

TEST(EngineState, SwapWithNoSecondSubsetChangesOnlyTheGame) {
  // m - t = 3 exceeds v - k - 1 = 2: no formation passes through the exchange.
  EngineState s = new_engine_state({8, 5, 1, 4}, 3);
  add_game(s, mask_of({1, 2, 3, 4, 5}));
  const auto counts = s.cover_count;
  swap_number(s, 0, mask_of({5}), mask_of({8}));
  EXPECT_EQ(s.cover_count, counts);
  EXPECT_EQ(s.games[0], mask_of({1, 2, 3, 4, 8}));
  EXPECT_EQ(s.moved, 1u);
  EXPECT_EQ(inconsistency(s), "");
}

TEST(EngineState, RecordBestOnlyTakesSmallerCompleteDesigns) {
  EngineState s = new_engine_state({5, 4, 1, 2}, 3);
  add_game(s, mask_of({2, 3, 4, 5}));
  add_game(s, mask_of({1, 2, 3, 4}));
  record_best(s);
  ASSERT_EQ(s.best_total, 2u);
  EXPECT_EQ(s.best, (Wheel{mask_of({1, 2, 3, 4}), mask_of({2, 3, 4, 5})}));
  add_game(s, mask_of({1, 2, 3, 5}));
  record_best(s);  // not smaller
  EXPECT_EQ(s.best_total, 2u);

  EngineState open = new_engine_state({6, 3, 2, 3}, 3);
  add_game(open, mask_of({1, 2, 3}));
  record_best(open);  // formations left uncovered
  EXPECT_EQ(open.best_total, kNoBest);
  EXPECT_TRUE(open.best.empty());
}

// The construction keeps only the number of uncovered formations: what it
// publishes on the way must still be that number, and a walk stopped there
// leaves the list whole again (ascending), every count and place exact.
TEST(EngineState, AStoppedConstructionPublishesAndListsItsUncoveredFormations) {
  // 3,003 formations end the walk before its first period of 4,096 (and its
  // last publication says 0); 15,504 are stopped at that period.
  for (const ParamsDto params : {ParamsDto{15, 6, 3, 5}, ParamsDto{20, 6, 3, 5}}) {
    SharedProgress shared;
    shared.cancel = true;
    EngineState s = new_engine_state(params, 7);
    const bool whole = construct_wheel(s, shared);
    EXPECT_EQ(inconsistency(s), "");
    EXPECT_FALSE(s.uncovered_unlisted);
    EXPECT_TRUE(std::is_sorted(s.uncovered.begin(), s.uncovered.end()));
    EXPECT_EQ(shared.copy().uncovered, s.uncovered.size());
    EXPECT_EQ(whole, params.v == 15);
    EXPECT_EQ(s.uncovered.empty(), whole);
  }
}

}  // namespace
}  // namespace zelmor

namespace zelmor {
namespace {

TEST(EngineState, RecordedBestIsAlwaysTheSortedDesignOfThatMoment) {
  const ParamsDto p{8, 3, 2, 3};
  std::mt19937_64 gen(99);
  EngineState s = new_engine_state(p, 1);
  for (NumberMask g : subsets_of(s.full_mask, 3)) add_game(s, g);
  std::uint64_t records = 0;
  for (int op = 0; op < 3000; ++op) {
    const auto choice = gen() % 10;
    std::uint32_t slot = 0;
    do {
      slot = static_cast<std::uint32_t>(gen() % s.games.size());
    } while (s.present[slot] == 0);
    if (choice < 4 && s.game_count > 1) {
      remove_game(s, slot);
    } else if (choice < 6) {
      add_game(s, random_game(gen, p));
    } else {
      swap_number(s, slot, random_member(gen, s.games[slot]), random_member(gen, s.full_mask & ~s.games[slot]));
    }
    const std::uint64_t before = s.best_total;
    record_best(s);
    if (s.best_total != before) {
      ++records;
      Wheel expected;
      for (std::size_t i = 0; i < s.games.size(); ++i) {
        if (s.present[i] != 0) expected.push_back(s.games[i]);
      }
      sort_games(expected);
      ASSERT_EQ(s.best, expected) << "after operation " << op;
    }
  }
  EXPECT_GT(records, 5u);
}

// Deferred records, settled now and then (and by the next plain record or a
// long log), give the same best as recording at once would have.
TEST(EngineState, DeferredBestSettlesToTheDesignOfItsRecord) {
  const ParamsDto p{8, 3, 2, 3};
  std::mt19937_64 gen(17);
  EngineState s = new_engine_state(p, 1);
  for (NumberMask g : subsets_of(s.full_mask, 3)) add_game(s, g);
  record_best(s);
  Wheel expected = s.best;
  std::uint64_t records = 0;
  std::uint64_t settles = 0;
  for (int op = 0; op < 4000; ++op) {
    const auto choice = gen() % 20;
    std::uint32_t slot = 0;
    do {
      slot = static_cast<std::uint32_t>(gen() % s.games.size());
    } while (s.present[slot] == 0);
    // Mostly exchanges, so that logs outgrow the design between records.
    if (choice < 3 && s.game_count > 1) {
      remove_game(s, slot);
    } else if (choice < 5) {
      add_game(s, random_game(gen, p));
    } else {
      swap_number(s, slot, random_member(gen, s.games[slot]), random_member(gen, s.full_mask & ~s.games[slot]));
    }
    const std::uint64_t before = s.best_total;
    if (gen() % 8 == 0) {
      record_best(s);
    } else {
      defer_best(s);
    }
    if (s.best_total != before) {
      ++records;
      expected.clear();
      for (std::size_t i = 0; i < s.games.size(); ++i) {
        if (s.present[i] != 0) expected.push_back(s.games[i]);
      }
      sort_games(expected);
    }
    if (gen() % 16 == 0) {
      ++settles;
      settle_best(s);
      ASSERT_EQ(s.best_total, expected.size()) << "after operation " << op;
      ASSERT_EQ(s.best, expected) << "after operation " << op;
    }
  }
  EXPECT_GT(records, 5u);
  EXPECT_GT(settles, 100u);
}

}  // namespace
}  // namespace zelmor

#include "engine/fast_draws.hpp"

namespace zelmor {
namespace {

TEST(FastDraws, MatchTheGeneratorsOwnDraws) {
  SplitMix64 library{12345};
  SplitMix64 inlined{12345};
  for (int i = 0; i < 2000; ++i) {
    ASSERT_EQ(draw_u64(inlined), library.next_u64());
    ASSERT_EQ(draw_index(inlined, 1 + static_cast<std::uint64_t>(i)),
              library.next_index(1 + static_cast<std::uint64_t>(i)));
    ASSERT_EQ(peek_unit(inlined), SplitMix64{library}.next_unit());
    ASSERT_EQ(draw_unit(inlined), library.next_unit());
    const NumberMask mask = library.state | 1;
    ASSERT_EQ(draw_member(inlined, mask), library.pick_member(mask));
  }
  // Masks of 0 to 12 numbers, where the skipped count falls in the first
  // steps that draw_member takes without a loop, and just past them.
  for (int i = 0; i < 2000; ++i) {
    NumberMask mask = 0;
    for (NumberMask word = library.state; bit_count(mask) < static_cast<unsigned>(i % 13) && word != 0;
         word &= word - 1) {
      mask |= lowest_number(word);
    }
    ASSERT_EQ(draw_member(inlined, mask), library.pick_member(mask)) << mask;
    ASSERT_EQ(inlined.state, library.state);
    library.next_u64();
    inlined.state = library.state;
  }
}

TEST(FastDraws, UnrankAgreesWithColexUnrank) {
  const BinomialTable c;
  for (const auto& [v, m] :
       {std::pair{9u, 4u}, {16u, 8u}, {17u, 6u}, {25u, 3u}, {64u, 2u}, {64u, 63u}, {40u, 1u}, {12u, 11u}}) {
    const FormationRanker rank(c, v, m);
    const std::uint64_t n = c(v, m);
    const std::uint64_t step = n / 5000 + 1;
    for (std::uint64_t r = 0; r < n; r += step) ASSERT_EQ(rank.unrank(r), unrank_colex(c, r, m)) << v << " " << m;
    ASSERT_EQ(rank.unrank(n - 1), unrank_colex(c, n - 1, m));
  }
}

}  // namespace
}  // namespace zelmor

#include "engine/subset_lister.hpp"

namespace zelmor {
namespace {

TEST(SubsetLister, ListsLikeSubsetsOfWithAndWithoutItsTable) {
  const NumberMask masks[] = {0b1011011001, 0b1111100000000000000000000000000000000000000000000000000001111111ULL};
  for (const NumberMask mask : masks) {
    const auto n = static_cast<unsigned>(std::popcount(mask));
    for (unsigned r = 0; r <= 5; ++r) {
      for (const std::size_t max_entries : {std::size_t{0}, std::size_t{1} << 16}) {
        const SubsetLister lister(n, r, max_entries);
        std::vector<NumberMask> listed(lister.count());
        lister.list(mask, listed.data());
        EXPECT_EQ(listed, subsets_of(mask, r)) << mask << " " << r << " " << max_entries;
      }
    }
  }
}

}  // namespace
}  // namespace zelmor
