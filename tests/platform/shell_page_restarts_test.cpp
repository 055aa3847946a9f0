// When a page whose web process died is loaded again.
#include "platform/page_restarts.hpp"

#include <gtest/gtest.h>

namespace zelmor::testing {
namespace {

using platform::PageRestarts;
using std::chrono::seconds;

TEST(PageRestarts, APageThatKeepsDyingStaysDownAfterAFewDeathsInShortTime) {
  PageRestarts restarts;
  const auto t0 = PageRestarts::Clock::time_point{} + std::chrono::hours(1);
  EXPECT_TRUE(restarts.reload_after_death(t0));
  EXPECT_TRUE(restarts.reload_after_death(t0 + seconds(1)));
  EXPECT_FALSE(restarts.reload_after_death(t0 + seconds(2)));
}

TEST(PageRestarts, DeathsFarApartAreEachAnsweredByANewLoad) {
  PageRestarts restarts;
  auto last = PageRestarts::Clock::time_point{} + std::chrono::hours(1);
  for (int death = 0; death < 10; ++death) {
    last += PageRestarts::kSpan / 2;  // never three within the span
    EXPECT_TRUE(restarts.reload_after_death(last)) << death;
  }
  // With two deaths in the last span, a third one is one too many.
  EXPECT_FALSE(restarts.reload_after_death(last + seconds(1)));
}

}  // namespace
}  // namespace zelmor::testing
