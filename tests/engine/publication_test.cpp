/*
 * Tests the progress record shared between the engine and its readers: a new record's defaults,
 * the phase labels, how a time limit replaces the iteration count and cooling, what
 * publish_progress copies from an EngineState, and how elapsed time is measured from the state's
 * creation.
 */
#include "engine/publication.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zelmor {
namespace {

using namespace std::chrono_literals;

TEST(Publication, NewRecordReadsInitialValues) {
  SharedProgress shared;
  const Progress p = shared.copy();
  EXPECT_EQ(p.phase, Phase::Initial);
  // A fresh record reads 2 for complete, not 0 or 1, and publish_progress leaves it at 2.
  EXPECT_EQ(p.complete, 2);
  EXPECT_TRUE(p.best.empty());
  EXPECT_EQ(p.best_total, 0u);
  EXPECT_FALSE(shared.cancel.load());
}

TEST(Publication, PhaseLabelsAreThePortugueseTexts) {
  const std::pair<Phase, std::string> cases[] = {
      {Phase::Initial, "Início"},          {Phase::Constructing, "Construindo"}, {Phase::Reducing, "Reduzindo"},
      {Phase::Annealing, "Annealing"},     {Phase::Validating, "Validando"},     {Phase::Done, "Concluído"},
      {Phase::Interrupted, "Interrompido"}};
  for (const auto& [phase, label] : cases) EXPECT_EQ(phase_label(phase), label);
}

TEST(Publication, TimeBudgetReplacesOnlyTheDefaultCount) {
  struct Case {
    std::optional<Duration> limit;
    std::uint64_t iterations;
    std::uint64_t expected;
  };
  // The cases fit 500,000 iterations per second clamped to 2 to 20 million: 10.5 s gives
  // 5,250,000. Only the default 20,000,000 is replaced; a count of 1,000 is kept along with its
  // cooling.
  const Case cases[] = {
      {Duration{30s}, 20'000'000, 15'000'000},
      {Duration{4s}, 20'000'000, 2'000'000},
      {Duration{1s}, 20'000'000, 2'000'000},
      {Duration{40s}, 20'000'000, 20'000'000},
      {Duration{100s}, 20'000'000, 20'000'000},
      {Duration{10500ms}, 20'000'000, 5'250'000},
      {Duration{30s}, 1'000, 1'000},
      {std::nullopt, 20'000'000, 20'000'000},
  };
  for (const Case& c : cases) {
    RunRequest r;
    r.time_limit = c.limit;
    r.iterations = c.iterations;
    r.cooling = 0.5;
    apply_time_budget(r);
    EXPECT_EQ(r.iterations, c.expected);
    if (c.expected != c.iterations) {
      // n multiplications by exp(-10/n) give e^-10 for any n, so a shorter budget gets a faster
      // cooling factor.
      EXPECT_DOUBLE_EQ(r.cooling, std::exp(-10.0 / static_cast<double>(c.expected)));
    } else if (c.limit && c.iterations == 20'000'000) {
      // A limit that leaves the default count unchanged still resets the cooling to match 2e7
      // iterations.
      EXPECT_DOUBLE_EQ(r.cooling, std::exp(-10.0 / 2e7));
    } else {
      EXPECT_EQ(r.cooling, 0.5);
    }
  }
}

TEST(Publication, WritesTheStateAndCopiesBestOnlyWhenItsSizeChanges) {
  SharedProgress shared;
  EngineState s = new_engine_state({6, 3, 2, 3}, 1);
  add_game(s, 0b000111);
  s.moves = 5;
  publish_progress(s, shared, Phase::Annealing, 0.25, 7, 0);
  Progress p = shared.copy();
  EXPECT_EQ(p.phase, Phase::Annealing);
  EXPECT_EQ(p.total, 1u);
  EXPECT_EQ(p.moves, 5u);
  EXPECT_EQ(p.uncovered, s.uncovered.size());
  EXPECT_EQ(p.temperature, 0.25);
  EXPECT_EQ(p.target, 7u);
  // best_total stays 0 while best is empty, even though the state holds one game.
  EXPECT_EQ(p.best_total, 0u);  // no complete design yet
  EXPECT_TRUE(p.best.empty());
  EXPECT_EQ(p.complete, 2);

  s.best = {0b000111, 0b111000};
  s.best_total = 2;
  publish_progress(s, shared, Phase::Reducing, 0.0, 0, 0);
  EXPECT_EQ(shared.copy().best, s.best);
  // Same size: the published copy is left alone.
  shared.progress.best = {1, 2};
  s.best = {0b001011, 0b110100};
  publish_progress(s, shared, Phase::Reducing, 0.0, 0, 0);
  EXPECT_EQ(shared.copy().best, (Wheel{1, 2}));
  EXPECT_EQ(shared.copy().best_total, 2u);

  publish_validation_marker(shared);
  p = shared.copy();
  EXPECT_EQ(p.phase, Phase::Validating);
  // The marker changes the phase and leaves the other figures, such as total, as last published.
  EXPECT_EQ(p.total, 1u);
}

TEST(Publication, TimeLimitCountsFromTheStateCreation) {
  EngineState s = new_engine_state({6, 3, 2, 3}, 1);
  EXPECT_FALSE(time_limit_reached(s, std::nullopt));
  EXPECT_FALSE(time_limit_reached(s, Duration{3600s}));
  // A zero limit counts as reached at once.
  EXPECT_TRUE(time_limit_reached(s, Duration{0}));
  s.started_at = EngineClock::now() + 1h;  // a clock that reads earlier counts as 0
  EXPECT_EQ(elapsed_since_start(s), Duration{0});
}

}  // namespace
}  // namespace zelmor
