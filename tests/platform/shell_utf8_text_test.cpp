// Error texts made valid UTF-8 before they leave for the page, and cuts that
// keep whole characters.
#include <gtest/gtest.h>

#include "platform/utf8_text.hpp"

namespace zelmor::platform {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(Utf8Text, ValidTextsStayAsTheyAreAndEachIllFormedPartBecomesOneReplacement) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"atualização ok", "atualização ok"},
      {"\xF0\x9F\x8E\xB2 \xF4\x8F\xBF\xBF \xEF\xBF\xBD", "\xF0\x9F\x8E\xB2 \xF4\x8F\xBF\xBF \xEF\xBF\xBD"},
      {"last read: '\xFF'", "last read: '" + kFffd + "'"},
      {"a\x80\x80z", "a" + kFffd + kFffd + "z"},            // stray continuation bytes, one each
      {"\xC3", kFffd},                                      // cut at the end
      {"\xE2\x82z", kFffd + "z"},                           // a three-byte start cut short: one
      {"\xC0\xAF", kFffd + kFffd},                          // overlong
      {"\xE0\x80\xAF", kFffd + kFffd + kFffd},              // overlong three-byte form
      {"\xED\xA0\x80", kFffd + kFffd + kFffd},              // a surrogate
      {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},  // past U+10FFFF
      {"\xF8\x88\x80\x80\x80", kFffd + kFffd + kFffd + kFffd + kFffd},
      {std::string("nul\0ok", 6), std::string("nul\0ok", 6)},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(valid_utf8(in), out) << in;
    EXPECT_EQ(is_utf8(in), in == out) << in;
  }
}

TEST(Utf8Text, ACutNeverEndsInsideACharacter) {
  const std::string text = "Invalid: a\xC3\xA7\xE2\x82\xAC\xF0\x9F\x8E\xB2";  // a, ç, €, 🎲
  const std::pair<std::size_t, std::string> cases[] = {
      {100, text},
      {10, "Invalid: a"},
      {11, "Invalid: a"},  // inside ç
      {12, "Invalid: a\xC3\xA7"},
      {13, "Invalid: a\xC3\xA7"},  // inside €
      {14, "Invalid: a\xC3\xA7"},
      {15, "Invalid: a\xC3\xA7\xE2\x82\xAC"},
      {18, "Invalid: a\xC3\xA7\xE2\x82\xAC"},  // inside the die's four bytes
      {19, text},
      {0, ""},
  };
  for (const auto& [max, out] : cases) EXPECT_EQ(cut_utf8(text, max), out) << max;
  // Bytes that are no UTF-8 at all are cut where asked, at most three back.
  EXPECT_EQ(cut_utf8("\x80\x80\x80\x80\x80\x80", 5).size(), 2u);
}

TEST(Utf8Text, ACutFallsInFrontOfACharacterTheLimitWouldSplit) {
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
      // Stray continuation bytes are taken for the tail of a character, at
      // most three back.
      {"a\x80\x80\x80\x80\x80", 4, "a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cut_utf8(c.text, c.max), c.kept) << c.text << " at " << c.max;
  }
}

TEST(Utf8Text, AQuotedValueIsWholeWhenShortAndMarkedWhenCut) {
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
