#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/cpu_paths.hpp"
#include "engine/engine_state.hpp"
#include "engine/exchange_weighing.hpp"
#include "engine/run_engine.hpp"

namespace zelmor {
namespace {

constexpr Weighing kAllWeighings[] = {Weighing::Free,         Weighing::ShortSums,  Weighing::ShortDeposits,
                                      Weighing::ShortStates,  Weighing::ShortRanks, Weighing::Extensions,
                                      Weighing::MemoLosses,   Weighing::SoleCounts, Weighing::SoleOutside,
                                      Weighing::CountedLosses};

Progress anneal_run(ParamsDto params) {
  RunRequest r;
  r.params = params;
  r.seed = 59087;
  r.iterations = 20'000;
  r.shared = std::make_shared<SharedProgress>();
  auto shared = r.shared;
  run_engine(std::move(r));
  return shared->copy();
}

// Two runs that made the same decisions: the same wheel and counters.
void expect_same_run(const Progress& p, const Progress& expected) {
  EXPECT_EQ(p.best, expected.best);
  EXPECT_EQ(p.max_total, expected.max_total);
  EXPECT_EQ(p.moves, expected.moves);
  EXPECT_EQ(p.moved, expected.moved);
  EXPECT_EQ(p.deleted, expected.deleted);
}

// Forces a weighing for the runs of one scope.
struct ForcedWeighing {
  explicit ForcedWeighing(Weighing w) { force_weighing(w); }
  ~ForcedWeighing() { force_weighing(std::nullopt); }
};

// Every weighing that applies to a set counts the same delta from what it
// keeps, so forcing each of them must give the run the chosen one gives:
// the same wheel and the same counters. The sets reach every weighing: an
// exchange that changes nothing, short moves with whole-mask ranks and
// without, one number outside the match, and longer moves; triple sums
// where the whole-mask states fit too, and of 32 numbers, their last; long
// moves of t = m and of one number outside, whose gain sets hold more
// formations than the loss memo's.
TEST(Weighing, EveryWeighingThatAppliesGivesTheChosenRun) {
  const ParamsDto sets[] = {{10, 8, 2, 5}, {12, 6, 4, 4}, {12, 6, 4, 5}, {13, 6, 4, 6}, {20, 6, 3, 3}, {20, 6, 3, 4},
                            {26, 6, 3, 3}, {26, 6, 3, 4}, {32, 7, 3, 3}, {18, 8, 4, 4}, {21, 7, 4, 5}};
  std::set<Weighing> ran;
  for (const ParamsDto& params : sets) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<unsigned>{params.v, params.k, params.t, params.m}));
    const Progress chosen = anneal_run(params);
    EngineState ready = new_engine_state(params, 1);
    (void)annealing_weighing(ready);  // with the ranks' tables the annealing builds
    const WeighingShape shape = weighing_shape(ready);
    for (const Weighing w : kAllWeighings) {
      if (!weighing_applies(w, shape)) continue;
      SCOPED_TRACE(static_cast<int>(w));
      ForcedWeighing forced(w);
      ASSERT_EQ(annealing_weighing(ready), w);
      const Progress p = anneal_run(params);
      expect_same_run(p, chosen);
      EXPECT_EQ(p.complete, 1);
      ran.insert(w);
    }
  }
  for (const Weighing w : kAllWeighings) {
    // Deposits only where the processor makes them quick.
    if (w == Weighing::ShortDeposits && !cpu_paths().quick_pdep) continue;
    EXPECT_TRUE(ran.count(w) != 0) << "weighing " << static_cast<int>(w) << " never ran";
  }
}

// The gains of four weighings are counted among the uncovered masks with
// AVX-512, and without it otherwise: each way must give the same run. The
// single covers per game and number of t = m, and those split by the number
// outside of m - t = 1 (each row moved in one step with AVX-512, the
// exchanging game's summed in registers, a count at a time without); the
// counted losses' long moves of t = m (gains from the states on every move
// without it) and of one number outside (the gain sets while they hold the
// uncovered formations, the states past them), which other weighings take
// unless the counted losses are forced; and the extensions past 16
// numbers, which keep only the single covers' sets with AVX-512 and both
// kinds without it.
TEST(Weighing, GainsGiveTheSameRunWithAndWithoutAvx512) {
  if (!cpu_paths().quick_pdep || !cpu_paths().avx512_counts) GTEST_SKIP() << "no AVX-512 counts to leave out";
  struct Restore {
    ~Restore() { force_portable_paths(false); }
  } restore;
  CpuPaths without = cpu_paths();
  without.avx512_counts = false;
  struct Case {
    Weighing weighing;
    ParamsDto params;
  };
  const Case cases[] = {{Weighing::SoleCounts, {18, 8, 4, 4}},    {Weighing::SoleOutside, {21, 7, 4, 5}},
                        {Weighing::CountedLosses, {18, 8, 4, 4}}, {Weighing::CountedLosses, {17, 8, 4, 4}},
                        {Weighing::CountedLosses, {21, 7, 4, 5}}, {Weighing::Extensions, {21, 7, 4, 5}},
                        {Weighing::Extensions, {17, 6, 4, 5}}};
  for (const Case& c : cases) {
    const ParamsDto params = c.params;
    SCOPED_TRACE(::testing::PrintToString(std::vector<unsigned>{params.v, params.k, params.t, params.m}));
    SCOPED_TRACE(static_cast<int>(c.weighing));
    ForcedWeighing forced(c.weighing);
    force_portable_paths(false);
    const Progress offered = anneal_run(params);
    force_cpu_paths(without);
    expect_same_run(anneal_run(params), offered);
  }
}

// A weighing that does not apply to a set is not forced on it: the run
// weighs as it would have.
TEST(Weighing, ForcingAWeighingThatDoesNotApplyKeepsTheChoice) {
  EngineState no_pairs = new_engine_state({10, 8, 2, 5}, 1);  // m - t beyond v - k - 1: no B subsets
  EngineState two_outside = new_engine_state({13, 6, 4, 6}, 1);
  ForcedWeighing forced(Weighing::Extensions);
  EXPECT_EQ(annealing_weighing(no_pairs), Weighing::Free);
  EXPECT_EQ(annealing_weighing(two_outside), choose_weighing(weighing_shape(two_outside)));
}

}  // namespace
}  // namespace zelmor
