#include "engine/count_layout.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/engine_phases.hpp"
#include "engine/engine_state.hpp"
#include "engine/run_engine.hpp"

namespace zelmor {
namespace {

constexpr CountLayout kAllLayouts[] = {CountLayout::ByteCounts, CountLayout::NarrowCovers, CountLayout::PackedCovers,
                                       CountLayout::CountsAndXors};

// Forces a count layout for the reductions of one scope.
struct ForcedLayout {
  explicit ForcedLayout(std::optional<CountLayout> layout) { force_count_layout(layout); }
  ~ForcedLayout() { force_count_layout(std::nullopt); }
};

// What a reduction leaves: the design, its counters and every count it
// gives back to the other phases.
struct Reduced {
  std::vector<NumberMask> games;
  std::vector<std::uint8_t> present;
  std::vector<std::uint32_t> unique_count;
  std::vector<std::uint16_t> cover_count;
  std::vector<std::uint32_t> cover_xor;
  std::uint64_t moves, moved, deleted;
  Wheel best;
};

Reduced reduced(const ParamsDto& params, std::uint64_t seed) {
  SharedProgress shared;
  RunRequest request;
  request.params = params;
  request.seed = seed;
  EngineState s = new_engine_state(params, seed);
  EXPECT_TRUE(construct_wheel(s, shared));
  EXPECT_TRUE(reduce_wheel(s, shared, request));
  return {s.games, s.present, s.unique_count, s.cover_count, s.cover_xor, s.moves, s.moved, s.deleted, s.best};
}

Progress run(const ParamsDto& params, std::uint64_t seed, bool anneal) {
  RunRequest r;
  r.params = params;
  r.seed = seed;
  r.anneal = anneal;
  r.iterations = 20'000;
  r.shared = std::make_shared<SharedProgress>();
  auto shared = r.shared;
  run_engine(std::move(r));
  return shared->copy();
}

// Every layout keeps the same counts, so forcing each of them on a
// reduction must give the chosen one's: the same design, counters and best,
// and the same counts and XORs given back. The sets reach exchanges
// through sums and through the byte tables, t = m, and one without B
// subsets (every outside number a candidate).
TEST(CountLayout, EveryLayoutGivesTheChosenReduction) {
  const ParamsDto sets[] = {{16, 6, 3, 6}, {14, 5, 3, 4}, {12, 6, 4, 4}, {10, 8, 2, 5}};
  for (const ParamsDto& params : sets) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<unsigned>{params.v, params.k, params.t, params.m}));
    const Reduced chosen = reduced(params, 59087);
    ASSERT_GT(chosen.moved, 0u);
    for (const CountLayout layout : kAllLayouts) {
      SCOPED_TRACE(static_cast<int>(layout));
      ForcedLayout forced(layout);
      const Reduced r = reduced(params, 59087);
      EXPECT_EQ(r.games, chosen.games);
      EXPECT_EQ(r.present, chosen.present);
      EXPECT_EQ(r.unique_count, chosen.unique_count);
      EXPECT_EQ(r.cover_count, chosen.cover_count);
      EXPECT_EQ(r.cover_xor, chosen.cover_xor);
      EXPECT_EQ(r.moves, chosen.moves);
      EXPECT_EQ(r.moved, chosen.moved);
      EXPECT_EQ(r.deleted, chosen.deleted);
      EXPECT_EQ(r.best, chosen.best);
    }
  }
}

// A whole run with each layout forced on its reduction, in Rule and with
// the annealing after it (a reduced wheel of 2 games is annealed in place,
// from the counts the reduction gave back), publishes the chosen run.
TEST(CountLayout, EveryLayoutGivesTheChosenRun) {
  const struct {
    ParamsDto params;
    bool anneal;
  } runs[] = {{{20, 6, 3, 6}, false}, {{15, 6, 4, 5}, true}, {{7, 5, 3, 3}, true}};
  for (const auto& c : runs) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<unsigned>{c.params.v, c.params.k, c.params.t, c.params.m}));
    const Progress chosen = run(c.params, 7, c.anneal);
    EXPECT_EQ(chosen.complete, 1);
    for (const CountLayout layout : kAllLayouts) {
      SCOPED_TRACE(static_cast<int>(layout));
      ForcedLayout forced(layout);
      const Progress p = run(c.params, 7, c.anneal);
      EXPECT_EQ(p.best, chosen.best);
      EXPECT_EQ(p.max_total, chosen.max_total);
      EXPECT_EQ(p.moves, chosen.moves);
      EXPECT_EQ(p.moved, chosen.moved);
      EXPECT_EQ(p.deleted, chosen.deleted);
      EXPECT_EQ(p.complete, 1);
    }
  }
}

}  // namespace
}  // namespace zelmor
