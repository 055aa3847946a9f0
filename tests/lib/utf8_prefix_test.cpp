// Cutting a quoted value short without splitting a character.
#include "platform/utf8_prefix.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zelmor::platform {
namespace {

TEST(Utf8Prefix, CutsInFrontOfACharacterTheLimitWouldSplit) {
  struct Case {
    std::string text;
    std::size_t max;
    std::string kept;
  };
  const std::string euro = "\xE2\x82\xAC";      // 3 bytes
  const std::string face = "\xF0\x9F\x98\x80";  // 4 bytes
  const Case cases[] = {
      {"abcdef", 3, "abc"},
      {"abc", 3, "abc"},
      {"", 0, ""},
      {"a\xC3\xA7"
       "b",
       2, "a"},  // inside "ç"
      {"a\xC3\xA7"
       "b",
       3, "a\xC3\xA7"},  // right after it
      {"ab" + euro + "cd", 3, "ab"},
      {"ab" + euro + "cd", 4, "ab"},
      {"ab" + euro + "cd", 5, "ab" + euro},
      {face + "x", 3, ""},
      {face + "x", 4, face},
      // Stray continuation bytes are characters of their own.
      {"a\x80\x80\x80\x80\x80", 4, "a\x80\x80\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8_prefix(c.text, c.max), c.kept) << c.text << " at " << c.max;
  }
}

TEST(Utf8Prefix, AQuotedValueIsWholeWhenShortAndMarkedWhenCut) {
  EXPECT_EQ(quoted_prefix("Rulee"), "Rulee");
  const std::string exact(kQuotedPrefixBytes, 'x');
  EXPECT_EQ(quoted_prefix(exact), exact);
  std::string accents;
  while (accents.size() <= kQuotedPrefixBytes) accents += "\xC3\xA7";  // 21 x "ç": 42 bytes
  const std::string quoted = quoted_prefix(accents);
  EXPECT_EQ(quoted, accents.substr(0, kQuotedPrefixBytes) + "…");
  EXPECT_EQ(quoted_prefix(std::string(10'000'000, 'R')), std::string(kQuotedPrefixBytes, 'R') + "…");
}

}  // namespace
}  // namespace zelmor::platform
