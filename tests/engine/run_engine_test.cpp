#include "engine/run_engine.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/combinatorics.hpp"
#include "engine/cpu_paths.hpp"
#include "engine/engine_phases.hpp"
#include "engine/support/covering_check.hpp"

namespace zelmor {
namespace {

using testing::count_uncovered;
using testing::in_wheel_order;

RunRequest request_for(ParamsDto params, std::uint64_t seed, bool anneal, std::uint64_t iterations = 20'000) {
  RunRequest r;
  r.params = params;
  r.seed = seed;
  r.anneal = anneal;
  r.iterations = iterations;
  r.shared = std::make_shared<SharedProgress>();
  return r;
}

Progress run(RunRequest r) {
  auto shared = r.shared;
  run_engine(std::move(r));
  return shared->copy();
}

// A finished run whose result is a covering, described consistently.
void expect_valid_result(const ParamsDto& params, const Progress& p) {
  EXPECT_EQ(p.complete, 1);
  EXPECT_EQ(p.uncovered, 0u);
  EXPECT_EQ(p.total, p.best.size());
  EXPECT_EQ(p.best_total, p.best.size());
  EXPECT_EQ(p.target, 0u);
  EXPECT_TRUE(in_wheel_order(p.best));
  EXPECT_EQ(count_uncovered(params, p.best), 0u);
  for (NumberMask g : p.best) EXPECT_EQ(static_cast<unsigned>(std::popcount(g)), params.k);
}

class WholeRuns : public ::testing::TestWithParam<ParamsDto> {};

TEST_P(WholeRuns, RuleAndFullModesEndWithAValidatedCovering) {
  const ParamsDto params = GetParam();
  const Progress rule = run(request_for(params, 59087, false));
  EXPECT_EQ(rule.phase, Phase::Done);
  EXPECT_EQ(rule.temperature, 0.0);
  expect_valid_result(params, rule);
  EXPECT_GE(rule.max_total, rule.total);

  const Progress full = run(request_for(params, 59087, true));
  EXPECT_EQ(full.phase, Phase::Done);
  expect_valid_result(params, full);
  EXPECT_LE(full.total, rule.total);
  EXPECT_GE(full.moves, rule.moves);
}

// Includes k = t, t = m, t = 1, m - t beyond v - k - 1, and v = 64.
INSTANTIATE_TEST_SUITE_P(ParameterSets, WholeRuns,
                         ::testing::Values(ParamsDto{15, 6, 4, 5}, ParamsDto{10, 5, 3, 3}, ParamsDto{9, 3, 3, 4},
                                           ParamsDto{12, 4, 1, 3}, ParamsDto{8, 5, 1, 4}, ParamsDto{11, 6, 5, 6},
                                           ParamsDto{7, 3, 2, 2}, ParamsDto{64, 3, 2, 2}));

TEST(EngineRun, SameSeedGivesTheSameWheelAndAnotherSeedUsuallyNot) {
  const ParamsDto params{13, 6, 4, 5};
  const Progress a = run(request_for(params, 11, true));
  const Progress b = run(request_for(params, 11, true));
  EXPECT_EQ(a.best, b.best);
  EXPECT_EQ(a.moves, b.moves);
  EXPECT_EQ(a.moved, b.moved);
  EXPECT_EQ(a.deleted, b.deleted);
  const Progress c = run(request_for(params, 12, true));
  EXPECT_NE(a.moves, c.moves);
}

TEST(EngineRun, WheelOfTwoGamesIsAnnealedInPlaceByDeletingOne) {
  // No single game of 5 covers every triple of 1..7 in two numbers, so the
  // annealing deletes one game of the reduced pair and then fails three passes.
  const ParamsDto params{7, 5, 2, 3};
  const Progress rule = run(request_for(params, 3, false, 1000));
  ASSERT_EQ(rule.total, 2u);
  const Progress full = run(request_for(params, 3, true, 1000));
  expect_valid_result(params, full);
  EXPECT_EQ(full.best, rule.best);
  EXPECT_EQ(full.deleted, rule.deleted + 1);
  EXPECT_EQ(full.moves, rule.moves + 3 * 1000);
}

// Figures of the plain algorithm (every draw where the rules put it), taken
// before the hot loops were tuned: any change in the order or number of
// draws, or in a decision, moves them.
TEST(EngineRun, RunsArePinnedToTheirDraws) {
  struct Case {
    ParamsDto params;
    std::uint64_t seed;
    bool anneal;
    std::uint64_t total, max_total, moves, moved, deleted;
  };
  const Case cases[] = {
      {{12, 6, 4, 5}, 59087, false, 14, 32, 29770, 998, 18},
      {{10, 5, 3, 3}, 7, true, 17, 29, 68455, 28040, 12},
      {{15, 6, 4, 5}, 59087, true, 47, 102, 150074, 8548, 55},
  };
  for (const Case& c : cases) {
    const Progress p = run(request_for(c.params, c.seed, c.anneal, 20'000));
    EXPECT_EQ(p.total, c.total);
    EXPECT_EQ(p.max_total, c.max_total);
    EXPECT_EQ(p.moves, c.moves);
    EXPECT_EQ(p.moved, c.moved);
    EXPECT_EQ(p.deleted, c.deleted);
    EXPECT_EQ(p.complete, 1);
  }
}

// The POPCNT, PDEP and AVX-512 paths, where this processor has them, make
// every decision and draw of the portable ones: the same run on another
// processor gives the same wheel.
TEST(EngineRun, ProcessorPathsGiveThePortableRun) {
  struct Case {
    ParamsDto params;
    bool anneal;
  };
  // t = m (short moves), the greedy choice, m - t = 2, a set past 16 numbers
  // (no mask states) and a reduction with large A subsets
  const Case cases[] = {{{12, 6, 4, 4}, true}, {{15, 6, 4, 5}, true},   {{15, 6, 4, 6}, true},
                        {{18, 6, 3, 4}, true}, {{20, 10, 5, 5}, false}, {{26, 6, 3, 6}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<unsigned>{c.params.v, c.params.k, c.params.t, c.params.m}));
    const Progress fast = run(request_for(c.params, 59087, c.anneal, 20'000));
    force_portable_paths(true);
    const Progress portable = run(request_for(c.params, 59087, c.anneal, 20'000));
    force_portable_paths(false);
    EXPECT_EQ(fast.best, portable.best);
    EXPECT_EQ(fast.max_total, portable.max_total);
    EXPECT_EQ(fast.moves, portable.moves);
    EXPECT_EQ(fast.moved, portable.moved);
    EXPECT_EQ(fast.deleted, portable.deleted);
  }
}

TEST(EngineRun, StopDuringConstructionPublishesThePartialDesign) {
  const ParamsDto params{20, 6, 3, 5};  // 15,504 formations: the walk passes 4096
  RunRequest r = request_for(params, 5, true);
  r.shared->cancel = true;
  const Progress p = run(std::move(r));
  EXPECT_EQ(p.phase, Phase::Interrupted);
  EXPECT_EQ(p.complete, 0);
  EXPECT_EQ(p.way, 4096u);
  EXPECT_FALSE(p.best.empty());
  EXPECT_EQ(p.total, p.best.size());
  EXPECT_EQ(p.best_total, p.best.size());
  EXPECT_TRUE(in_wheel_order(p.best));
  EXPECT_EQ(p.uncovered, count_uncovered(params, p.best));
  EXPECT_GT(p.uncovered, 0u);
}

TEST(EngineRun, StopDuringReductionPublishesTheBestCompleteDesign) {
  const ParamsDto params{15, 6, 4, 5};  // 3003 formations: the construction ends unstopped
  RunRequest r = request_for(params, 5, true);
  r.shared->cancel = true;
  const Progress p = run(std::move(r));
  EXPECT_EQ(p.phase, Phase::Interrupted);
  EXPECT_EQ(p.way, 0u);  // the reduction published
  EXPECT_EQ(p.temperature, 0.0);
  expect_valid_result(params, p);
}

TEST(EngineRun, TimeLimitInTheReductionSkipsTheAnnealing) {
  const ParamsDto params{15, 6, 4, 5};
  RunRequest r = request_for(params, 5, true, 20'000'000);
  r.time_limit = Duration{0};
  const Progress p = run(std::move(r));
  EXPECT_EQ(p.phase, Phase::Done);
  EXPECT_EQ(p.temperature, 0.0);
  expect_valid_result(params, p);
}

TEST(EngineRun, StopDuringAnnealingKeepsTheBestCompleteDesign) {
  const ParamsDto params{15, 6, 4, 5};
  RunRequest r = request_for(params, 5, true, 1'000'000'000);
  auto shared = r.shared;
  std::thread engine([r = std::move(r)]() mutable { run_engine(std::move(r)); });
  while (shared->copy().phase != Phase::Annealing) std::this_thread::yield();
  shared->cancel = true;
  engine.join();
  const Progress p = shared->copy();
  EXPECT_EQ(p.phase, Phase::Interrupted);
  EXPECT_GT(p.temperature, 0.0);
  expect_valid_result(params, p);
}

TEST(EngineRun, TimeLimitDuringAnnealingEndsDone) {
  const ParamsDto params{10, 5, 3, 3};
  RunRequest r = request_for(params, 5, true, 20'000'000);
  r.time_limit = Duration{std::chrono::milliseconds(50)};
  const Progress p = run(std::move(r));
  EXPECT_EQ(p.phase, Phase::Done);
  expect_valid_result(params, p);
}

TEST(EngineRun, ContinueWithoutAnnealingReturnsTheGivenWheelSortedAndValidated) {
  const ParamsDto params{15, 6, 4, 5};
  Wheel wheel = run(request_for(params, 3, false)).best;
  Wheel shuffled(wheel.rbegin(), wheel.rend());
  RunRequest r = request_for(params, 9, false);
  r.initial_games = shuffled;
  const Progress p = run(std::move(r));
  EXPECT_EQ(p.phase, Phase::Done);
  EXPECT_EQ(p.best, wheel);
  EXPECT_EQ(p.moves, 0u);
  expect_valid_result(params, p);
}

TEST(EngineRun, ContinueFromAnIncompleteWheelStoppedEarlyReportsIt) {
  const ParamsDto params{15, 6, 4, 5};
  const Wheel partial{0b111111, 0b111111000000};
  RunRequest r = request_for(params, 9, true, 1'000'000);
  r.initial_games = partial;
  r.shared->cancel = true;
  const Progress p = run(std::move(r));
  EXPECT_EQ(p.phase, Phase::Interrupted);
  EXPECT_EQ(p.complete, 0);
  EXPECT_EQ(p.best.size(), 2u);
  EXPECT_EQ(p.uncovered, count_uncovered(params, p.best));
  EXPECT_EQ(p.moves, 2048u);
}

TEST(EngineRun, ContinueFromACompleteWheelAnnealsItInPlace) {
  const ParamsDto params{10, 5, 3, 3};
  const Wheel wheel = run(request_for(params, 3, false)).best;
  RunRequest r = request_for(params, 9, true);
  r.initial_games = wheel;
  const Progress p = run(std::move(r));
  EXPECT_EQ(p.phase, Phase::Done);
  expect_valid_result(params, p);
  EXPECT_LE(p.total, wheel.size());
  EXPECT_GE(p.deleted, 1u);
}

TEST(EngineRun, GamesThatDoNotFitTheParametersGiveAnEmptyInvalidResult) {
  const ParamsDto params{10, 5, 3, 3};
  for (const Wheel& bad : {Wheel{0b1111}, Wheel{0b11111, NumberMask{1} << 12 | 0b1111}}) {
    RunRequest r = request_for(params, 9, true);
    r.initial_games = bad;
    const Progress p = run(std::move(r));
    EXPECT_EQ(p.phase, Phase::Done);
    EXPECT_EQ(p.complete, 0);
    EXPECT_TRUE(p.best.empty());
    EXPECT_EQ(p.uncovered, 120u);
  }
}

void expect_out_of_memory(const Progress& p, std::uint64_t formations) {
  EXPECT_EQ(p.phase, Phase::Interrupted);
  EXPECT_TRUE(p.out_of_memory);
  EXPECT_EQ(p.complete, 0);
  EXPECT_TRUE(p.best.empty());
  EXPECT_EQ(p.total, 0u);
  EXPECT_EQ(p.uncovered, formations);
}

// The check before the lists are taken counts what the run holds at its
// peak, not only the lists it holds throughout (the preview's figure).
TEST(EngineRun, ARunThatWouldRunOutOfMemoryEndsAtOnceAsInterrupted) {
  struct Case {
    std::uint64_t limit;
    bool runs;
  };
  const Case cases[] = {
      {3003 * kBytesPerFormation - 1, false},
      {3003 * kBytesPerFormation, false},
      {3003 * kPeakBytesPerFormation - 1, false},
      {3003 * kPeakBytesPerFormation, true},
  };
  for (const Case& c : cases) {
    RunRequest r = request_for({15, 6, 4, 5}, 9, true);
    auto shared = r.shared;
    run_engine(std::move(r), c.limit);
    const Progress p = shared->copy();
    if (c.runs) {
      EXPECT_EQ(p.phase, Phase::Done) << c.limit;
      EXPECT_FALSE(p.out_of_memory) << c.limit;
      expect_valid_result({15, 6, 4, 5}, p);
    } else {
      expect_out_of_memory(p, 3003);
      EXPECT_EQ(p.moves, 0u) << c.limit;
    }
  }
}

// Under an address-space limit that holds the construction's lists but not
// the reduction's, the allocation itself fails halfway through the run.
TEST(EngineRun, AnAllocationThatFailsHalfwayEndsTheRunAsOutOfMemory) {
#ifdef ZELMOR_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
#else
  // 1,184,040 formations: 16.6 MB of lists throughout; the reduction gives
  // 4.7 MB of them back and takes 1.2 MB of byte counts and its sole lists,
  // and a Rule run then needs no more (with 256 kB more than the lists it
  // got through). The annealing after it takes its tables on top of a fresh
  // design's lists: with 2 MB more than the lists the run was seen to get
  // through, with 64 kB to 1 MB not.
  const ParamsDto params{28, 6, 3, 7};
  const std::uint64_t formations = 1'184'040;
  // In a process of its own: memory the earlier tests freed would hold the
  // lists without growing the address space.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        unsigned long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
          if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
          std::fclose(statm);
        }
        rlimit limit{};
        const std::uint64_t used = std::uint64_t{pages} * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
        limit.rlim_cur = limit.rlim_max = used + formations * kBytesPerFormation + (1u << 20);
        if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(2);
        const Progress p = run(request_for(params, 9, true));
        const bool ok = p.phase == Phase::Interrupted && p.out_of_memory && p.best.empty() && p.complete == 0;
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
#endif
}

// Filling a gigabyte of per-formation lists takes seconds; a stop seen then
// ends the run with no result, so the current wheel stays as it was.
TEST(EngineRun, AStopWhileSettingUpEndsWithNoResult) {
  struct Case {
    const char* name;
    ParamsDto params;
    std::optional<Wheel> initial;
  };
  // 1,184,040 formations: more than one chunk of the lists. 17,000 games of
  // 252 formations each: more to rank than one publication's worth.
  const Case cases[] = {
      {"lists", {28, 6, 3, 7}, std::nullopt},
      {"continue", {20, 10, 5, 5}, Wheel(17'000, NumberMask{0x3FF})},
  };
  for (const Case& c : cases) {
    RunRequest r = request_for(c.params, 9, true);
    r.initial_games = c.initial;
    r.shared->cancel = true;
    const Progress p = run(std::move(r));
    EXPECT_EQ(p.phase, Phase::Interrupted) << c.name;
    EXPECT_EQ(p.complete, 2) << c.name;
    EXPECT_TRUE(p.best.empty()) << c.name;
    EXPECT_EQ(p.total, 0u) << c.name;
    EXPECT_EQ(p.uncovered, 0u) << c.name;
  }
}

TEST(EngineRun, AnExpiredTimeLimitStillGivesTheConstructionsCompleteWheel) {
  const ParamsDto params{20, 6, 3, 5};  // 15,504 formations: the walk passes its publications
  RunRequest r = request_for(params, 5, true);
  r.time_limit = Duration{0};
  const Progress p = run(std::move(r));
  EXPECT_EQ(p.phase, Phase::Done);
  EXPECT_EQ(p.complete, 1);
  EXPECT_EQ(p.temperature, 0.0);  // the reduction saw the limit: no annealing
  expect_valid_result(params, p);
}

TEST(EngineRun, AFaultEndsTheRunInterruptedWithNothingValidUnlessItHadEnded) {
  SharedProgress shared;
  shared.progress.phase = Phase::Annealing;
  shared.progress.best = {0b11111};
  shared.progress.total = shared.progress.best_total = 1;
  end_failed_run(shared, {10, 5, 3, 3}, std::make_exception_ptr(std::logic_error("a fault")));
  Progress p = shared.copy();
  EXPECT_EQ(p.phase, Phase::Interrupted);
  EXPECT_EQ(p.complete, 0);
  EXPECT_TRUE(p.best.empty());
  EXPECT_EQ(p.total, 0u);
  EXPECT_EQ(p.best_total, 0u);
  EXPECT_EQ(p.uncovered, 120u);

  shared.progress.phase = Phase::Done;
  shared.progress.complete = 1;
  end_failed_run(shared, {10, 5, 3, 3}, std::make_exception_ptr(42));
  p = shared.copy();
  EXPECT_EQ(p.phase, Phase::Done);
  EXPECT_EQ(p.complete, 1);
}

TEST(EngineRun, ValidationRejectsEmptyAndIncompleteWheels) {
  const ParamsDto params{7, 3, 2, 3};
  EXPECT_EQ(is_covering(params, {}), false);
  EXPECT_EQ(is_covering(params, {0b111}), false);
  EXPECT_EQ(
      is_covering(params, {0b0000111, 0b0111000, 0b1100001, 0b1010100, 0b0101010, 0b1001010, 0b0110001}),
      count_uncovered(params, {0b0000111, 0b0111000, 0b1100001, 0b1010100, 0b0101010, 0b1001010, 0b0110001}) == 0);
}

// Runs on a thread of their own; nothing when the run has not ended within
// the deadline (it is then left to the end of the test program).
std::optional<Progress> run_within(RunRequest r, std::chrono::seconds deadline) {
  auto shared = r.shared;
  auto ended = std::make_shared<std::promise<void>>();
  std::future<void> end = ended->get_future();
  std::thread([r = std::move(r), ended]() mutable {
    run_engine(std::move(r));
    ended->set_value();
  }).detach();
  if (end.wait_for(deadline) != std::future_status::ready) return std::nullopt;
  return shared->copy();
}

// One game covers each of these sets, and the sizes of what a phase walks
// or lists (the j-subsets of a 63-number game, the A subsets of an exchange
// that moves no formation) reach 2^59 and more: a run once validated for
// ever, or ended at once with an empty, invalid result.
TEST(EngineRun, SetsThatOneGameCoversGiveThatGameAtOnce) {
  const ParamsDto sets[] = {{64, 63, 1, 63},  {45, 40, 20, 44}, {64, 63, 32, 63},
                            {64, 60, 30, 62}, {36, 32, 1, 35},  {40, 36, 10, 39}};
  for (const ParamsDto& params : sets) {
    for (const bool anneal : {false, true}) {
      const std::optional<Progress> p = run_within(request_for(params, 59087, anneal), std::chrono::seconds(60));
      ASSERT_TRUE(p.has_value()) << params.v << " " << params.k << " " << params.t << " " << params.m;
      EXPECT_EQ(p->phase, Phase::Done);
      EXPECT_EQ(p->best.size(), 1u);
      expect_valid_result(params, *p);
    }
  }
}

}  // namespace
}  // namespace zelmor
