/*
 * Drives run_annealing on tiny states and checks its observable results. The cases cover a design
 * already complete at the start, games deleted once coverage holds, the three-pass stop, replay
 * determinism, and publishing followed by a stop on cancel.
 */
#include "engine/annealing.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/support/covering_check.hpp"

namespace zelmor {
namespace {

// Default annealing settings with only the iteration budget changed.
AnnealSettings settings(std::uint64_t iterations) {
  AnnealSettings s;
  s.iterations = iterations;
  return s;
}

TEST(Annealing, CompleteDesignOfOneGameIsRecordedAndEndsAtOnce) {
  SharedProgress shared;
  EngineState s = new_engine_state({5, 4, 1, 2}, 1);
  add_game(s, 0b01111);
  // With v 5, k 4, t 1 and m 2, a four-number game leaves out only one number, so it meets every
  // pair. The design is complete before any move is made.
  EXPECT_TRUE(run_annealing(s, shared, settings(1000)));
  EXPECT_EQ(s.best, Wheel{0b01111});
  EXPECT_EQ(s.moves, 0u);
}

TEST(Annealing, CompleteDesignLosesTheGameThatCoversLeastAlone) {
  SharedProgress shared;
  const ParamsDto params{5, 4, 1, 2};
  EngineState s = new_engine_state(params, 1);
  add_game(s, 0b01111);  // slot 0: covers alone only {5} with... nothing; both cover all
  add_game(s, 0b11110);
  add_game(s, 0b11101);
  EXPECT_TRUE(run_annealing(s, shared, settings(1000)));
  // Every pair is covered by each game: the first in slot order goes first.
  EXPECT_EQ(s.best_total, 1u);
  // Two deletions remove slots 0 and 1, leaving the game added last.
  EXPECT_EQ(s.best, Wheel{0b11101});
  EXPECT_EQ(s.deleted, 2u);
}

TEST(Annealing, ThreePassesWithoutCompletionEndIt) {
  SharedProgress shared;
  // No single game covers all 3-subsets of 1..6 in 2 numbers.
  EngineState s = new_engine_state({6, 3, 2, 3}, 1);
  add_game(s, 0b000111);
  EXPECT_TRUE(run_annealing(s, shared, settings(10)));
  // 30 moves is three passes of 10 iterations. The formation {4,5,6} never meets the game, so no
  // best design is ever recorded.
  EXPECT_EQ(s.moves, 30u);
  EXPECT_TRUE(s.best.empty());
  EXPECT_EQ(s.best_total, kNoBest);
}

TEST(Annealing, ReplayingTheSameStateGivesTheSameDesignAndGenerator) {
  SharedProgress shared;
  auto make = [] {
    EngineState s = new_engine_state({9, 4, 3, 3}, 4);
    for (NumberMask g : {0b1111u, 0b11110000u, 0b100110010u}) add_game(s, g);
    return s;
  };
  EngineState a = make();
  EngineState b = make();
  run_annealing(a, shared, settings(5000));
  run_annealing(b, shared, settings(5000));
  // The same parameters, games and seed give identical results down to the generator state, so the
  // run depends only on the state it is given.
  EXPECT_EQ(a.best, b.best);
  EXPECT_EQ(a.games, b.games);
  EXPECT_EQ(a.moved, b.moved);
  EXPECT_EQ(a.rng.state, b.rng.state);
}

TEST(Annealing, PublishesEveryPeriodAndStopsOnCancel) {
  SharedProgress shared;
  shared.cancel = true;
  EngineState s = new_engine_state({6, 3, 2, 3}, 1);
  add_game(s, 0b000111);
  // With cancel set beforehand, the run stops at its first publish after 2048 moves and returns
  // false. The published temperature is 0.9999995 to the 2048th power.
  EXPECT_FALSE(run_annealing(s, shared, settings(1'000'000)));
  EXPECT_EQ(s.moves, 2048u);
  const Progress p = shared.copy();
  EXPECT_EQ(p.phase, Phase::Annealing);
  EXPECT_EQ(p.moves, 2048u);
  EXPECT_EQ(p.target, 1u);
  EXPECT_DOUBLE_EQ(p.temperature, std::pow(0.9999995, 2048));
}

}  // namespace
}  // namespace zelmor
