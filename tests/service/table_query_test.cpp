/*
 * Checks the table queries (paging, filtering, highlighting, hit counts, cyclic search, ordinal
 * lookup, frequency and layout) against small wheels from all_games_lex. Because that order is
 * lexicographic, a game's ordinal equals its 1-based position among all games, so the expected
 * ordinals can be read directly from positions. The fixture shares one BinomialTable and the first
 * 150 games of C(15,6) among its tests.
 */
#include "service/table_query.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "service/game_numbers.hpp"
#include "service/support/games.hpp"

namespace zelmor {
namespace {

using testing::all_games_lex;
using testing::mask_of;

class TableQueryTest : public ::testing::Test {
 protected:
  BinomialTable binomial;
  // The first 150 games of C(15,6) in order: their ordinals are 1..150.
  Wheel first150 = [] {
    // C(15,6) has 5005 games; cutting the list at 150 keeps ordinals 1..150 in step with the row
    // positions.
    Wheel all = all_games_lex(15, 6);
    all.resize(150);
    return all;
  }();
};

TEST_F(TableQueryTest, PagesTheWholeWheelWithPositionsAndOrdinals) {
  // A limit of 200, above the 150 rows, returns every row; index is the 1-based position in the
  // wheel.
  RowsPage page = rows_page(first150, binomial, 15, 0, 200, {});
  ASSERT_EQ(page.total_rows, 150u);
  ASSERT_EQ(page.rows.size(), 150u);
  for (std::size_t i = 0; i < page.rows.size(); ++i) {
    EXPECT_EQ(page.rows[i].index, i + 1);
    EXPECT_EQ(page.rows[i].ordinal, i + 1);
    EXPECT_FALSE(page.rows[i].highlighted);
    EXPECT_FALSE(page.rows[i].hits.has_value());
  }
  EXPECT_EQ(page.rows[0].numbers, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));

  // An offset equal to the row count returns no rows but still reports total_rows as 150.
  RowsPage past_end = rows_page(first150, binomial, 15, 150, 200, {});
  EXPECT_EQ(past_end.total_rows, 150u);
  EXPECT_TRUE(past_end.rows.empty());

  RowsPage middle = rows_page(first150, binomial, 15, 140, 5, {});
  ASSERT_EQ(middle.rows.size(), 5u);
  EXPECT_EQ(middle.rows.front().index, 141u);
  EXPECT_TRUE(rows_page(first150, binomial, 15, 3, 0, {}).rows.empty());
}

TEST_F(TableQueryTest, OrdinalsFollowTheLexicographicRankAmongAllGames) {
  Wheel all = all_games_lex(9, 4);
  // Positions 0, 41 and 125 have ordinals 1, 42 and 126, so a row's ordinal is its rank among all
  // C(9,4) games, not its place in this wheel.
  Wheel sparse{all[0], all[41], all[125]};
  RowsPage page = rows_page(sparse, binomial, 9, 0, 10, {});
  ASSERT_EQ(page.rows.size(), 3u);
  EXPECT_EQ(page.rows[1].ordinal, 42u);
  EXPECT_EQ(page.rows[2].ordinal, 126u);  // {6,7,8,9}, the last of C(9,4)
}

TEST_F(TableQueryTest, HugeOffsetsAndLimitsDoNotOverflow) {
  constexpr auto max = std::numeric_limits<std::uint64_t>::max();
  // Offset 149 plus the largest limit would wrap around, yet exactly the one remaining row comes
  // back.
  EXPECT_EQ(rows_page(first150, binomial, 15, 149, max, {}).rows.size(), 1u);
  EXPECT_TRUE(rows_page(first150, binomial, 15, max, max, {}).rows.empty());
  TableQuery only7{7, true, {}};
  EXPECT_TRUE(rows_page(first150, binomial, 15, max, 10, only7).rows.empty());
}

TEST_F(TableQueryTest, OnlyHighlightedListsTheGamesHoldingTheNumberWithTheirOwnPositions) {
  TableQuery query{7, true, {}};
  RowsPage page = rows_page(first150, binomial, 15, 0, 200, query);
  EXPECT_EQ(page.total_rows, count_with(first150, 7));
  ASSERT_EQ(page.rows.size(), page.total_rows);
  ASSERT_GT(page.total_rows, 1u);
  std::uint64_t previous = 0;
  for (const Row& row : page.rows) {
    EXPECT_TRUE(row.highlighted);
    EXPECT_TRUE(holds(first150[row.index - 1], 7));
    EXPECT_GT(row.index, previous);
    previous = row.index;
  }
  // Each index keeps the row's position in the whole wheel, so the last match's index differs from
  // the number of matches.
  EXPECT_NE(page.rows.back().index, page.total_rows);  // not renumbered

  // With the filter on, offset and limit count matching rows only: offset 1 returns the second
  // match.
  RowsPage second = rows_page(first150, binomial, 15, 1, 1, query);
  EXPECT_EQ(second.total_rows, page.total_rows);
  ASSERT_EQ(second.rows.size(), 1u);
  EXPECT_EQ(second.rows[0].index, page.rows[1].index);
}

TEST_F(TableQueryTest, ANumberOutsideTheRangeNeitherFiltersNorHighlights) {
  // No number, 0 and 65 all fall outside 1..64, so each one acts as no number at all.
  for (std::optional<std::uint8_t> dezena :
       {std::optional<std::uint8_t>{}, std::optional<std::uint8_t>{0}, std::optional<std::uint8_t>{65}}) {
    RowsPage page = rows_page(first150, binomial, 15, 0, 200, {dezena, true, {}});
    EXPECT_EQ(page.total_rows, 150u);
    for (const Row& row : page.rows) EXPECT_FALSE(row.highlighted);
  }
  // With the filter off, every row stays but the rows holding 7 are marked; the second game is
  // {1,2,3,4,5,7}.
  RowsPage highlighted = rows_page(first150, binomial, 15, 0, 200, {7, false, {}});
  EXPECT_EQ(highlighted.total_rows, 150u);
  EXPECT_FALSE(highlighted.rows[0].highlighted);  // {1..6}
  EXPECT_TRUE(highlighted.rows[1].highlighted);   // {1..5,7}
}

TEST_F(TableQueryTest, HitsCountEachDrawnNumberOnceAndIgnoreNumbersOutsideTheRange) {
  Wheel wheel{mask_of({1, 2, 3}), mask_of({3, 4, 64})};
  // In the draw {3,3,70,64}, the repeated 3 counts once and 70 is dropped, so {1,2,3} scores 1 and
  // {3,4,64} scores 2.
  RowsPage page = rows_page(wheel, binomial, 64, 0, 10, {std::nullopt, false, {3, 3, 70, 64}});
  EXPECT_EQ(page.rows[0].hits, std::optional<std::uint8_t>{1});
  EXPECT_EQ(page.rows[1].hits, std::optional<std::uint8_t>{2});

  // A draw with no number in 1..64 gives rows with no hit count at all, not a count of zero.
  for (std::vector<std::uint8_t> draw :
       {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{0}, std::vector<std::uint8_t>{0, 65, 255}}) {
    for (const Row& row : rows_page(wheel, binomial, 64, 0, 10, {std::nullopt, false, draw}).rows) {
      EXPECT_FALSE(row.hits.has_value());
    }
  }
  // A draw that touches no game still counts: zero hits, not absent.
  EXPECT_EQ(rows_page(wheel, binomial, 64, 0, 10, {std::nullopt, false, {10}}).rows[0].hits,
            std::optional<std::uint8_t>{0});
}

TEST(CountWith, CountsGamesHoldingTheNumberAndZeroOutsideTheRange) {
  Wheel wheel{mask_of({1, 2, 3}), mask_of({2, 3, 4}), mask_of({3, 4, 64})};
  EXPECT_EQ(count_with(wheel, 3), 3u);
  EXPECT_EQ(count_with(wheel, 1), 1u);
  EXPECT_EQ(count_with(wheel, 64), 1u);
  EXPECT_EQ(count_with(wheel, 0), 0u);
  EXPECT_EQ(count_with(wheel, 65), 0u);
  EXPECT_EQ(count_with({}, 3), 0u);
}

TEST(NextWith, SearchesCyclicallyWithTheStartingRowLast) {
  // Rows 1..6; 9 is in rows 1 and 4, 8 only in row 5.
  Wheel wheel{mask_of({1, 9}), mask_of({1, 2}), mask_of({1, 3}), mask_of({1, 9}), mask_of({1, 8}), mask_of({2, 3})};
  struct Case {
    std::uint8_t dezena;
    std::uint64_t from;
    bool forward;
    std::optional<std::uint64_t> expected;
  };
  // A start of 0 or past row 6 acts like a start outside the wheel: forward finds the first match
  // (row 1) and backward the last (row 4). The start row is checked last, so 9 forward from row 4
  // wraps to row 1, and 8 from row 5 finds row 5 itself.
  const Case cases[] = {
      {9, 1, true, 4},  {9, 4, true, 1},  {9, 2, false, 1},  {9, 1, false, 4},   {9, 6, true, 1},  {9, 0, true, 1},
      {9, 99, true, 1}, {9, 0, false, 4}, {9, 99, false, 4}, {8, 5, true, 5},    {8, 5, false, 5}, {8, 1, false, 5},
      {8, 0, true, 5},  {7, 3, true, {}}, {0, 3, true, {}},  {65, 3, false, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(next_with(wheel, c.dezena, c.from, c.forward), c.expected)
        << "dezena " << int{c.dezena} << " from " << c.from << (c.forward ? " forward" : " backward");
  }
  EXPECT_EQ(next_with({}, 1, 1, true), std::nullopt);
}

TEST(NextWith, FindsTheOnlyRowFromEveryStart) {
  Wheel wheel(9, mask_of({1, 2}));
  wheel[4] = mask_of({1, 30});
  for (std::uint64_t from = 0; from <= 10; ++from) {
    EXPECT_EQ(next_with(wheel, 30, from, true), std::optional<std::uint64_t>{5}) << from;
    EXPECT_EQ(next_with(wheel, 30, from, false), std::optional<std::uint64_t>{5}) << from;
  }
}

TEST(FindOrdinal, GivesTheFirstRowWithTheOrdinal) {
  BinomialTable binomial;
  Wheel all = all_games_lex(9, 4);
  // all[41] appears twice and row 2 is reported, its first occurrence; ordinal 0 matches nothing
  // because ordinals start at 1.
  Wheel wheel{all[3], all[41], all[41]};
  EXPECT_EQ(find_ordinal(wheel, binomial, 9, 4), std::optional<std::uint64_t>{1});
  EXPECT_EQ(find_ordinal(wheel, binomial, 9, 42), std::optional<std::uint64_t>{2});
  EXPECT_EQ(find_ordinal(wheel, binomial, 9, 43), std::nullopt);
  EXPECT_EQ(find_ordinal(wheel, binomial, 9, 0), std::nullopt);
  EXPECT_EQ(find_ordinal({}, binomial, 9, 1), std::nullopt);
}

TEST(Frequency, HasOneCountPerNumberAlsoForAnEmptyWheel) {
  Wheel wheel{mask_of({1, 2, 3}), mask_of({2, 3, 5}), mask_of({3, 5, 6})};
  // Entry i counts the games holding number i + 1: number 3 is in all three games and number 4 in
  // none. The vector has v entries even when the wheel is empty.
  EXPECT_EQ(frequency(wheel, 6), (std::vector<std::uint32_t>{1, 2, 3, 0, 2, 1}));
  EXPECT_EQ(frequency({}, 15), std::vector<std::uint32_t>(15, 0));
  EXPECT_EQ(frequency({mask_of({1, 64})}, 64).back(), 1u);
}

TEST(LayoutFor, NeedsTwentyTwoPixelsPerNumberForAGrid) {
  // 15 numbers × 22 px = 330 px, so 329 is one pixel short of a grid. Zero numbers fit in zero
  // width. At the 32-bit maximum, 22 × count would wrap, and Sequence shows that it does not.
  EXPECT_EQ(layout_for(15, 329), TableLayout::Sequence);
  EXPECT_EQ(layout_for(15, 330), TableLayout::Grid);
  EXPECT_EQ(layout_for(0, 0), TableLayout::Grid);
  EXPECT_EQ(layout_for(4'294'967'295U, 4'294'967'295U), TableLayout::Sequence);
  EXPECT_STREQ(table_layout_name(TableLayout::Grid), "Grid");
  EXPECT_STREQ(table_layout_name(TableLayout::Sequence), "Sequence");
}

}  // namespace
}  // namespace zelmor
