// Phases whose steps are heavy: a period of steps of wide games (a game of
// 32 numbers covers about a million formations) would take seconds to
// minutes, so each phase also publishes, and sees the stop, once it has
// ranked the state's work_per_publication formations. Here games of 8 of 16
// numbers cover 1,302 formations of four each, against a bound of 10,000.
#include <gtest/gtest.h>

#include "engine/annealing.hpp"
#include "engine/engine_phases.hpp"
#include "engine/publication.hpp"

namespace zelmor {
namespace {

constexpr ParamsDto kWide{16, 8, 2, 4};
constexpr NumberMask kLow = 0xFF;        // 1..8
constexpr NumberMask kHigh = kLow << 8;  // 9..16: with kLow, every four meet one in two
constexpr std::uint64_t kBound = 10'000;

std::uint64_t per_game() { return formations_per_game(BinomialTable{}, kWide); }

// Games that rank a little more than one publication's worth of formations.
std::uint64_t games_past_one_publication() { return kBound / per_game() + 2; }

EngineState wide_state() {
  EngineState state = new_engine_state(kWide, 1);
  state.work_per_publication = kBound;
  return state;
}

TEST(Pacing, AGameRanksWhatItsCoverageCountsSay) {
  EXPECT_EQ(per_game(), 1'302u);
  EXPECT_EQ(formations_per_game(BinomialTable{}, {64, 32, 6, 6}), 906'192u);
  EXPECT_EQ(formations_per_game(BinomialTable{}, {15, 6, 4, 5}), 141u);
  // Only j = 62 and 63 fit outside the game.
  EXPECT_EQ(formations_per_game(BinomialTable{}, {64, 63, 1, 63}), 64u);
}

TEST(Pacing, TheReductionsRemovalsSeeTheStopAndTheTimeLimit) {
  for (const bool cancel : {true, false}) {
    SharedProgress shared;
    shared.cancel = cancel;
    RunRequest request;
    request.params = kWide;
    if (!cancel) request.time_limit = Duration{0};
    EngineState state = wide_state();
    // Copies cover nothing alone, so every copy but one is redundant.
    const std::uint64_t copies = 2 * games_past_one_publication();
    for (std::uint64_t i = 0; i < copies; ++i) add_game(state, kLow);
    EXPECT_FALSE(reduce_wheel(state, shared, request)) << cancel;
    EXPECT_EQ(state.deleted, kBound / per_game() + 1) << cancel;
    const Progress p = shared.copy();
    EXPECT_EQ(p.phase, Phase::Reducing);
    EXPECT_EQ(p.deleted, state.deleted);
  }
}

TEST(Pacing, TheRemovalsRecordTheSmallerCompleteDesignBeforeAStop) {
  SharedProgress shared;
  shared.cancel = true;
  RunRequest request;
  request.params = kWide;
  EngineState state = wide_state();
  add_game(state, kHigh);
  for (std::uint64_t i = 0; i < 2 * games_past_one_publication(); ++i) add_game(state, kLow);
  record_best(state);
  EXPECT_FALSE(reduce_wheel(state, shared, request));
  EXPECT_EQ(state.best_total, state.game_count);
  EXPECT_LT(state.best_total, 2 * games_past_one_publication() + 1);
}

TEST(Pacing, AFreshDesignOfWideGamesSeesTheStop) {
  SharedProgress shared;
  shared.cancel = true;
  RunRequest request;
  request.params = kWide;
  request.shared = std::shared_ptr<SharedProgress>(&shared, [](SharedProgress*) {});
  EngineState state = wide_state();
  state.best = {kLow, kHigh};
  state.best_total = 4 * games_past_one_publication();
  EXPECT_FALSE(start_fresh_design(state, request, ~std::uint64_t{0}));
  EXPECT_EQ(state.game_count, kBound / per_game() + 1);
  EXPECT_EQ(state.best_total, 4 * games_past_one_publication());
  EXPECT_EQ(shared.copy().phase, Phase::Annealing);
}

TEST(Pacing, AnnealingMovesOfWideGamesPublishBeforeTheirPeriod) {
  SharedProgress shared;
  shared.cancel = true;
  EngineState state = wide_state();
  add_game(state, kLow);
  AnnealSettings settings;
  settings.iterations = 1'000'000;
  EXPECT_FALSE(run_annealing(state, shared, settings));
  // A move ranks 2 x C(7, 1) x C(7, 2) = 294 formations.
  EXPECT_EQ(state.moves, kBound / 294 + 1);
  EXPECT_EQ(shared.copy().moves, state.moves);
}

TEST(Pacing, AStopEndsALongValidationAndNotAShortOne) {
  std::atomic<bool> stop{true};
  const std::function<bool()> watch = [&] { return stop.load(); };
  const Wheel pair{kLow, kHigh};
  EXPECT_EQ(is_covering(kWide, pair, watch, kBound), true);
  EXPECT_EQ(is_covering(kWide, {kLow}, watch, kBound), false);
  Wheel many(games_past_one_publication(), kLow);
  many.push_back(kHigh);
  EXPECT_EQ(is_covering(kWide, many, watch, kBound), std::nullopt);
  stop = false;
  EXPECT_EQ(is_covering(kWide, many, watch, kBound), true);
}

}  // namespace
}  // namespace zelmor
