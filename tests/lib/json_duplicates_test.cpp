/*
 * Checks parse_json_marking_duplicates, which parses text keeping the last value of a repeated key
 * and records the repeat on the object that held it, where had_duplicate finds it. Malformed text
 * and nesting past 64 levels both come out as nlohmann::json::parse_error.
 */
#include "platform/json_duplicates.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace zelmor {
namespace {

TEST(JsonDuplicates, MarksEachObjectThatHeldAKeyTwiceAndKeepsTheLastValue) {
  const nlohmann::json args = parse_json_marking_duplicates(
      R"({"offset": 0, "query": {"dezena": 3, "draw": [], "dezena": 4}, "list": [{"a": 1, "a": 2}]})");
  EXPECT_EQ(args["query"]["dezena"], 4);
  EXPECT_TRUE(had_duplicate(args["query"], "dezena"));
  EXPECT_FALSE(had_duplicate(args["query"], "draw"));
  // A repeat is recorded only on the object that held it, not on its parents, and the marker key
  // is not visible through contains.
  EXPECT_FALSE(had_duplicate(args, "query"));
  EXPECT_FALSE(args.contains(std::string(kDuplicateKeyMarker)));
  EXPECT_TRUE(had_duplicate(args["list"][0], "a"));
  // A value that is not an object reports no duplicate.
  EXPECT_FALSE(had_duplicate(nlohmann::json(5), "a"));
}

TEST(JsonDuplicates, RefusesTextThatIsNotJson) {
  EXPECT_THROW(parse_json_marking_duplicates(R"({"a": )"), nlohmann::json::parse_error);
}

// Copying a value recurses per level: 100,000 levels overflowed the stack.
TEST(JsonDuplicates, RefusesNestingDeeperThanARequestMay) {
  // nested(2, "[", "]") builds [[0]], and the object form builds {"a":{"a":0}}.
  auto nested = [](int levels, const char* open, const char* close) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += "0";
    for (int i = 0; i < levels; ++i) text += close;
    return text;
  };
  // 64 levels is the deepest that parses; 65 is the first refused, with the exact message checked
  // below for both arrays and objects.
  EXPECT_NO_THROW(parse_json_marking_duplicates(nested(64, "[", "]")));
  EXPECT_NO_THROW(parse_json_marking_duplicates(nested(64, R"({"a":)", "}")));
  for (const int levels : {65, 100'000}) {
    for (const auto& [open, close] : {std::pair{"[", "]"}, std::pair{R"({"a":)", "}"}}) {
      try {
        parse_json_marking_duplicates(nested(levels, open, close));
        ADD_FAILURE() << levels << open;
      } catch (const nlohmann::json::parse_error& e) {
        EXPECT_STREQ(e.what(), "[json.exception.parse_error.101] parse error: JSON nested deeper than 64 levels");
      }
    }
  }
}

}  // namespace
}  // namespace zelmor
