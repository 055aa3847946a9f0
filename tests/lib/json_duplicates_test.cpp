#include "lib/json_duplicates.hpp"

#include <gtest/gtest.h>

namespace zelmor {
namespace {

TEST(JsonDuplicates, MarksEachObjectThatHeldAKeyTwiceAndKeepsTheLastValue) {
  const nlohmann::json args = parse_json_marking_duplicates(
      R"({"offset": 0, "query": {"dezena": 3, "draw": [], "dezena": 4}, "list": [{"a": 1, "a": 2}]})");
  EXPECT_EQ(args["query"]["dezena"], 4);
  EXPECT_TRUE(had_duplicate(args["query"], "dezena"));
  EXPECT_FALSE(had_duplicate(args["query"], "draw"));
  EXPECT_FALSE(had_duplicate(args, "query"));
  EXPECT_FALSE(args.contains(std::string(kDuplicateKeyMarker)));
  EXPECT_TRUE(had_duplicate(args["list"][0], "a"));
  EXPECT_FALSE(had_duplicate(nlohmann::json(5), "a"));
}

TEST(JsonDuplicates, RefusesTextThatIsNotJson) {
  EXPECT_THROW(parse_json_marking_duplicates(R"({"a": )"), nlohmann::json::parse_error);
}

}  // namespace
}  // namespace zelmor
