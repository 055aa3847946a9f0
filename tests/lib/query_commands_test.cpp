/*
 * Drives the table and search commands through call against a service whose wheel is set directly
 * to three games, and compares the exact answer text. rows answers pages with the game's ordinal,
 * its highlight state and its hits against a draw. count_with, next_with, find_ordinal, frequency,
 * layout_for and check_draw answer counts, row numbers or null. Malformed arguments get a message
 * naming the argument and the type or value expected.
 */
#include <gtest/gtest.h>

#include "support/number_list.hpp"

#include "lib/support/command_call.hpp"

namespace zelmor {
namespace {

using command_testing::call;
using command_testing::err;
using command_testing::ok;
using command_testing::Result;

using testing::mask_of;

// Parameters 15/6/4/5 and three games; 7 is in rows 2 and 3.
class QueryCommandsTest : public ::testing::Test {
 protected:
  // Answers number rows from 1, so row 1 is {1..6}, row 2 is {1,2,3,7,8,9} and row 3 is
  // {7,10,11,12,13,15}.
  void SetUp() override {
    state.service.lock()->wheel = {mask_of({1, 2, 3, 4, 5, 6}), mask_of({1, 2, 3, 7, 8, 9}),
                                   mask_of({7, 10, 11, 12, 13, 15})};
  }
  AppState state;
};

struct Case {
  const char* command;
  const char* args;
  // The answer call must give exactly: ok with its text, or err with its message.
  Result expected;
};

void expect_cases(AppState& state, std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(call(state, c.command, c.args), c.expected) << c.command << " " << c.args;
  }
}

// With dezena 7 and only_highlighted, only rows 2 and 3 count, so the total is 2, and offset 1
// skips row 2. Row 3 holds none of the draw's 3 and 9, so its hits are 0. The array form is
// [dezena, only_highlighted, draw]. An offset past the end keeps the total of 3 with no rows.
// Dezena 65 highlights nothing and then filters nothing.
TEST_F(QueryCommandsTest, RowsAnswerPagesWithOrdinalsHighlightsAndHits) {
  expect_cases(
      state,
      {
          {"rows", R"({"offset":0,"limit":2,"query":{}})",
           ok(R"({"total_rows":3,"rows":[{"index":1,"numbers":[1,2,3,4,5,6],"ordinal":1,"highlighted":false,"hits":null},)"
              R"({"index":2,"numbers":[1,2,3,7,8,9],"ordinal":137,"highlighted":false,"hits":null}]})")},
          {"rows", R"({"offset":1,"limit":200,"query":{"dezena":7,"only_highlighted":true,"draw":[3,3,70,9]}})",
           ok(R"({"total_rows":2,"rows":[{"index":3,"numbers":[7,10,11,12,13,15],"ordinal":4973,"highlighted":true,"hits":0}]})")},
          {"rows", R"({"offset":0,"limit":1,"query":[7,false,[1,7]]})",
           ok(R"({"total_rows":3,"rows":[{"index":1,"numbers":[1,2,3,4,5,6],"ordinal":1,"highlighted":false,"hits":1}]})")},
          {"rows", R"({"offset":3,"limit":200,"query":[null]})", ok(R"({"total_rows":3,"rows":[]})")},
          {"rows", R"({"offset":0,"limit":0,"query":[]})", ok(R"({"total_rows":3,"rows":[]})")},
          {"rows", R"({"offset":0,"limit":5,"query":{"dezena":65,"only_highlighted":true,"extra":"ignored"}})",
           ok(R"({"total_rows":3,"rows":[{"index":1,"numbers":[1,2,3,4,5,6],"ordinal":1,"highlighted":false,"hits":null},)"
              R"({"index":2,"numbers":[1,2,3,7,8,9],"ordinal":137,"highlighted":false,"hits":null},)"
              R"({"index":3,"numbers":[7,10,11,12,13,15],"ordinal":4973,"highlighted":false,"hits":null}]})")},
      });
}

// A duplicate key is refused only for the query's known fields. The repeated unknown key "other"
// at the end is accepted.
TEST_F(QueryCommandsTest, RowsRefuseMalformedArguments) {
  const std::string prefix = "invalid args `query` for command `rows`: ";
  expect_cases(
      state,
      {
          {"rows", R"({"offset":-1,"limit":2,"query":{}})",
           err("invalid args `offset` for command `rows`: invalid value: integer `-1`, expected u64")},
          {"rows", R"({"offset":2.5,"limit":2,"query":{}})",
           err("invalid args `offset` for command `rows`: invalid type: floating point `2.5`, expected u64")},
          {"rows", R"({"offset":0,"limit":2})",
           err("invalid args `query` for command `rows`: command rows missing required key query")},
          {"rows", R"({"offset":0,"limit":2,"query":5})",
           err(prefix + "invalid type: integer `5`, expected struct TableQuery")},
          {"rows", R"({"offset":0,"limit":2,"query":"x"})",
           err(prefix + "invalid type: string \"x\", expected struct TableQuery")},
          {"rows", R"({"offset":0,"limit":2,"query":{"dezena":3,"dezena":4}})",
           err(prefix + "duplicate field `dezena`")},
          {"rows", R"({"offset":0,"limit":2,"query":{"draw":[],"draw":[]}})", err(prefix + "duplicate field `draw`")},
          {"rows", R"({"offset":0,"limit":2,"query":{"dezena":256}})",
           err(prefix + "invalid value: integer `256`, expected u8")},
          {"rows", R"({"offset":0,"limit":2,"query":{"only_highlighted":1}})",
           err(prefix + "invalid type: integer `1`, expected a boolean")},
          {"rows", R"({"offset":0,"limit":2,"query":{"draw":[1,-2]}})",
           err(prefix + "invalid value: integer `-2`, expected u8")},
          {"rows", R"({"offset":0,"limit":2,"query":{"draw":7}})",
           err(prefix + "invalid type: integer `7`, expected a sequence")},
          {"rows", R"({"offset":0,"limit":2,"query":[null,false,[],1]})",
           err(prefix + "invalid length 4, expected fewer elements in array")},
      });
  EXPECT_TRUE(call(state, "rows", R"({"offset":0,"limit":2,"query":{"other":1,"other":2}})").ok);
}

// next_with wraps around. Forward from row 3 it passes row 1, which lacks 7, and lands on row 2;
// backward from row 2 it reaches row 3. frequency counts each number from 1 to 15 across the
// wheel: 14 is in no row. layout_for switches from Sequence to Grid at 330 px for 15 numbers.
TEST_F(QueryCommandsTest, SearchCountAndFrequencyCommandsAnswerRowNumbersOrNull) {
  expect_cases(
      state,
      {
          {"count_with", R"({"dezena":7})", ok("2")},
          {"count_with", R"({"dezena":0})", ok("0")},
          {"count_with", R"({"dezena":300})",
           err("invalid args `dezena` for command `count_with`: invalid value: integer `300`, expected u8")},
          {"next_with", R"({"dezena":7,"from":3,"forward":true})", ok("2")},
          {"next_with", R"({"dezena":7,"from":2,"forward":false})", ok("3")},
          {"next_with", R"({"dezena":14,"from":1,"forward":true})", ok("null")},
          {"next_with", R"({"dezena":7,"from":1})",
           err("invalid args `forward` for command `next_with`: command next_with missing required key forward")},
          {"find_ordinal", R"({"ordinal":1})", ok("1")},
          {"find_ordinal", R"({"ordinal":4973})", ok("3")},
          {"find_ordinal", R"({"ordinal":2})", ok("null")},
          {"find_ordinal", R"({"ordinal":0})", ok("null")},
          {"frequency", R"({"unknown":[1,2]})", ok("[2,2,2,1,1,1,2,1,1,1,1,1,1,0,1]")},
          {"layout_for", R"({"v":15,"px":329})", ok(R"("Sequence")")},
          {"layout_for", R"({"v":15,"px":330})", ok(R"("Grid")")},
      });
}

// by_hits[h] counts the games with h hits, from 0 to 6. For [1,2,3,7,70,7], rows 1, 2 and 3 have
// 3, 4 and 1 hits; the repeated 7 and the out-of-range 70 add nothing.
TEST_F(QueryCommandsTest, CheckDrawCountsHitsPerGameAndListsTheBestRows) {
  expect_cases(
      state,
      {
          {"check_draw", R"({"draw":[1,2,3,7,70,7]})", ok(R"({"best":4,"by_hits":[0,1,0,1,1,0,0],"best_rows":[2]})")},
          {"check_draw", R"({"draw":[]})", ok(R"({"best":0,"by_hits":[3,0,0,0,0,0,0],"best_rows":[1,2,3]})")},
          {"check_draw", R"({"draw":[0,65]})", ok(R"({"best":0,"by_hits":[3,0,0,0,0,0,0],"best_rows":[1,2,3]})")},
          {"check_draw", R"({"draw":[1,7]})", ok(R"({"best":2,"by_hits":[0,2,1,0,0,0,0],"best_rows":[2]})")},
          {"check_draw", R"({"draw":[2,7]})", ok(R"({"best":2,"by_hits":[0,2,1,0,0,0,0],"best_rows":[2]})")},
          {"check_draw", R"({"draw":[4,7]})", ok(R"({"best":1,"by_hits":[0,3,0,0,0,0,0],"best_rows":[1,2,3]})")},
          {"check_draw", R"({"draw":"1 2"})",
           err("invalid args `draw` for command `check_draw`: invalid type: string \"1 2\", expected a sequence")},
      });
  // With an empty wheel, check_draw still answers seven zeros and no rows. frequency still has
  // fifteen entries, one for each of the 15 numbers.
  state.service.lock()->wheel.clear();
  EXPECT_EQ(call(state, "check_draw", R"({"draw":[1]})"), ok(R"({"best":0,"by_hits":[0,0,0,0,0,0,0],"best_rows":[]})"));
  EXPECT_EQ(call(state, "frequency"), ok("[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]"));
}

// During a run these commands answer from the wheel held before it. For [4,5,6], row 1 has 3 hits
// and rows 2 and 3 have none.
TEST_F(QueryCommandsTest, QueriesAnswerFromTheWheelBeforeTheRunDuringARun) {
  command_testing::start_idle_run(state);
  EXPECT_EQ(call(state, "count_with", R"({"dezena":7})"), ok("2"));
  EXPECT_EQ(call(state, "find_ordinal", R"({"ordinal":137})"), ok("2"));
  EXPECT_EQ(call(state, "check_draw", R"({"draw":[4,5,6]})").text,
            R"({"best":3,"by_hits":[2,0,0,1,0,0,0],"best_rows":[1]})");
  EXPECT_EQ(call(state, "rows", R"({"offset":2,"limit":1,"query":{}})").text.substr(0, 16), R"({"total_rows":3,)");
}

}  // namespace
}  // namespace zelmor
