// Phases whose steps are heavy: games of 13 numbers of 26 each cover 156,013
// of the 230,230 formations of six, so a period of steps would take seconds
// to minutes. Each phase still publishes, and sees the stop, once it has
// ranked kWorkPerPublication formations.
#include <gtest/gtest.h>

#include "engine/annealing.hpp"
#include "engine/engine_phases.hpp"
#include "engine/publication.hpp"

namespace zelmor {
namespace {

constexpr ParamsDto kWide{26, 13, 3, 6};
constexpr NumberMask kLow = (NumberMask{1} << 13) - 1;  // 1..13
constexpr NumberMask kHigh = kLow << 13;                // 14..26: with kLow, every six meet one in three

std::uint64_t per_game() { return formations_per_game(BinomialTable{}, kWide); }

// Games that rank a little more than one publication's worth of formations.
std::uint64_t games_past_one_publication() { return kWorkPerPublication / per_game() + 2; }

TEST(Pacing, AGameRanksWhatItsCoverageCountsSay) {
  EXPECT_EQ(per_game(), 156'013u);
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
    EngineState state = new_engine_state(kWide, 1);
    // Copies cover nothing alone, so every copy but one is redundant.
    const std::uint64_t copies = 2 * games_past_one_publication();
    for (std::uint64_t i = 0; i < copies; ++i) add_game(state, kLow);
    EXPECT_FALSE(reduce_wheel(state, shared, request)) << cancel;
    EXPECT_EQ(state.deleted, kWorkPerPublication / per_game() + 1) << cancel;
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
  EngineState state = new_engine_state(kWide, 1);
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
  EngineState state = new_engine_state(kWide, 1);
  state.best = {kLow, kHigh};
  state.best_total = 4 * games_past_one_publication();
  EXPECT_FALSE(start_fresh_design(state, request, ~std::uint64_t{0}));
  EXPECT_EQ(state.game_count, kWorkPerPublication / per_game() + 1);
  EXPECT_EQ(state.best_total, 4 * games_past_one_publication());
  EXPECT_EQ(shared.copy().phase, Phase::Annealing);
}

TEST(Pacing, AnnealingMovesOfWideGamesPublishBeforeTheirPeriod) {
  SharedProgress shared;
  shared.cancel = true;
  EngineState state = new_engine_state(kWide, 1);
  add_game(state, kLow);
  AnnealSettings settings;
  settings.iterations = 1'000'000;
  EXPECT_FALSE(run_annealing(state, shared, settings));
  // A move ranks 2 x C(12, 2) x C(12, 3) = 29,040 formations.
  EXPECT_EQ(state.moves, kWorkPerPublication / 29'040 + 1);
  EXPECT_EQ(shared.copy().moves, state.moves);
}

TEST(Pacing, AStopEndsALongValidationAndNotAShortOne) {
  std::atomic<bool> stop{true};
  const Wheel pair{kLow, kHigh};
  EXPECT_EQ(is_covering(kWide, pair, &stop), true);
  EXPECT_EQ(is_covering(kWide, {kLow}, &stop), false);
  Wheel many(games_past_one_publication(), kLow);
  many.push_back(kHigh);
  EXPECT_EQ(is_covering(kWide, many, &stop), std::nullopt);
  stop = false;
  EXPECT_EQ(is_covering(kWide, many, &stop), true);
}

}  // namespace
}  // namespace zelmor
