// The version rule of the check and the release date's text form.
#include <gtest/gtest.h>

#include "update/date_time.hpp"
#include "update/semver.hpp"

namespace zelmor::update {
namespace {

// Each text must come back unchanged from to_string, so the pre-release and build parts are kept
// exactly as written.
TEST(SemVer, ReadsAndWritesTheNormalForm) {
  for (const char* text : {"0.1.1", "1.2.0-rc.1", "1.2.0-rc.1+build.5", "10.0.0+x"}) {
    const auto v = parse_semver(text);
    ASSERT_TRUE(v) << text;
    EXPECT_EQ(to_string(*v), text);
  }
}

TEST(SemVer, RefusesWhatIsNotASemanticVersion) {
  // Every refused text must also fill `why`; for example "01.2.0" has a leading zero, "1.2.0-01" a
  // numeric pre-release part with one, and "18446744073709551616.0.0" has a major of 2^64, one
  // past the largest 64-bit unsigned value.
  for (const char* text : {"", "1", "1.2", "v1.2.0", "01.2.0", "1.2.x", "1.2.0-", "1.2.0-01", "1.2.0+", " 1.2.0",
                           "1.2.0.4", "18446744073709551616.0.0"}) {
    std::string why;
    EXPECT_FALSE(parse_semver(text, &why)) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
}

TEST(SemVer, OrdersByNumbersThenPreReleases) {
  const char* ascending[] = {
      "0.1.1",        "0.1.2",         "0.2.0",      "0.10.0", "1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta",
      "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1", "1.0.0"};
  // Checks each neighbouring pair; "beta.2" before "beta.11" shows that numeric identifiers
  // compare as numbers, not as text.
  for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
    EXPECT_TRUE(compare(*parse_semver(ascending[i]), *parse_semver(ascending[i + 1])) < 0)
        << ascending[i] << " < " << ascending[i + 1];
  }
  // compare ignores build metadata, while same_version still tells the two apart.
  EXPECT_TRUE(compare(*parse_semver("1.0.0+a"), *parse_semver("1.0.0+b")) == 0);
  EXPECT_FALSE(same_version(*parse_semver("1.0.0+a"), *parse_semver("1.0.0+b")));
}

struct DateCase {
  const char* input;
  const char* text;
};

TEST(ReleaseDate, IsShownInTheOffersTextForm) {
  // The text form writes the hour without a leading zero and at least one fraction digit (.250
  // becomes .25, none becomes .0), keeps at most nine fraction digits, gives the offset with
  // seconds, reads a lowercase t and z, and shows -00:00 as +00:00:00.
  const DateCase cases[] = {
      {"2024-05-01T09:05:00Z", "2024-05-01 9:05:00.0 +00:00:00"},
      {"2024-05-01T14:30:00.250-03:00", "2024-05-01 14:30:00.25 -03:00:00"},
      {"2024-05-01T14:30:00.5+01:00", "2024-05-01 14:30:00.5 +01:00:00"},
      {"2024-02-29t00:00:59.123456789012z", "2024-02-29 0:00:59.123456789 +00:00:00"},
      {"0999-12-31T23:59:59-00:30", "0999-12-31 23:59:59.0 -00:30:00"},
      {"2024-05-01T09:05:00-00:00", "2024-05-01 9:05:00.0 +00:00:00"},
  };
  for (const DateCase& c : cases) {
    const auto d = parse_rfc3339(c.input);
    ASSERT_TRUE(d) << c.input;
    EXPECT_EQ(date_text(*d), c.text) << c.input;
  }
}

TEST(ReleaseDate, RefusesWhatIsNotRfc3339) {
  // Refused cases include 2023-02-29 (not a leap year), hour 24, an empty fraction, an offset
  // without a colon and a trailing space.
  for (const char* input : {"", "2024-05-01", "2024-05-01 09:05:00Z", "2024-05-01T09:05:00", "2023-02-29T00:00:00Z",
                            "2024-13-01T00:00:00Z", "2024-05-01T24:00:00Z", "2024-05-01T09:05:00.Z",
                            "2024-05-01T09:05:00+0100", "2024-05-01T09:05:00Z ", "ontem"}) {
    std::string why;
    EXPECT_FALSE(parse_rfc3339(input, &why)) << input;
    EXPECT_FALSE(why.empty()) << input;
  }
}

}  // namespace
}  // namespace zelmor::update
