/*
 * Tests check_draw, which scores one draw against each game of a wheel. The second argument is the
 * game size: by_hits has one bucket per hit count from 0 up to that size, best is the highest
 * count reached, and best_rows lists in order the 1-based rows that reach it. A number drawn twice
 * counts once, and a number in no game adds nothing, so such draws only shift games between
 * buckets.
 */
#include "service/draw_check.hpp"

#include <gtest/gtest.h>

#include <numeric>

#include "service/support/games.hpp"

namespace zelmor {
namespace {

using testing::mask_of;

// Even with no games, by_hits has size + 1 buckets, which is 7 zeros for size 6, and no row is
// best.
TEST(CheckDraw, AnEmptyWheelHasNoBestRows) {
  CheckDraw result = check_draw({}, 6, {1, 2, 3});
  EXPECT_EQ(result.best, 0);
  EXPECT_EQ(result.by_hits, std::vector<std::uint64_t>(7, 0));
  EXPECT_TRUE(result.best_rows.empty());
}

// Each draw here shares no number with any game: it is empty, or it holds numbers no game has.
// Every row then ties at zero hits, so all three rows are listed as best.
TEST(CheckDraw, ADrawTouchingNoGameListsEveryRowAtZero) {
  Wheel wheel{mask_of({1, 2, 3}), mask_of({4, 5, 6}), mask_of({1, 5, 9})};
  for (std::vector<std::uint8_t> draw :
       {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{0, 65, 200}, std::vector<std::uint8_t>{10, 64}}) {
    CheckDraw result = check_draw(wheel, 3, draw);
    EXPECT_EQ(result.best, 0);
    EXPECT_EQ(result.by_hits, (std::vector<std::uint64_t>{3, 0, 0, 0}));
    EXPECT_EQ(result.best_rows, (std::vector<std::uint64_t>{1, 2, 3}));
  }
}

// Worked through, the draw counts as {2, 5, 9}. Rows 2 {1,5,9} and 4 {2,5,7} hit twice; rows 1, 3
// and 5 hit once. That gives by_hits {0, 3, 2, 0}.
TEST(CheckDraw, CountsGamesPerHitCountAndListsTiedBestRowsInOrder) {
  Wheel wheel{mask_of({1, 2, 3}), mask_of({1, 5, 9}), mask_of({4, 5, 6}), mask_of({2, 5, 7}), mask_of({7, 8, 9})};
  // 5 repeated counts once; 70 is ignored.
  CheckDraw result = check_draw(wheel, 3, {5, 5, 9, 2, 70});
  EXPECT_EQ(result.best, 2);
  EXPECT_EQ(result.best_rows, (std::vector<std::uint64_t>{2, 4}));
  EXPECT_EQ(result.by_hits, (std::vector<std::uint64_t>{0, 3, 2, 0}));

  CheckDraw whole = check_draw(wheel, 3, {4, 5, 6, 11});
  EXPECT_EQ(whole.best, 3);
  EXPECT_EQ(whole.best_rows, (std::vector<std::uint64_t>{3}));
  // Each game falls in exactly one bucket, so the buckets always add up to the wheel size.
  EXPECT_EQ(std::accumulate(whole.by_hits.begin(), whole.by_hits.end(), std::uint64_t{0}), wheel.size());
}

}  // namespace
}  // namespace zelmor
