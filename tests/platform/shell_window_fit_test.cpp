// Where the window opens on screens smaller and larger than its size.
#include "platform/window_fit.hpp"

#include <gtest/gtest.h>

namespace zelmor::testing {
namespace {

using platform::fit_window;
using platform::ScreenRect;

TEST(WindowFit, OpensAtTheConfiguredSizeWhereItFitsElseAtTheWorkAreaCentredOnIt) {
  struct Case {
    const char* screen;
    ScreenRect work_area;
    ScreenRect frame;
    int min_width;
    int min_height;
  };
  const Case cases[] = {
      {"1920 x 1080", {0, 0, 1920, 1080}, {320, 140, 1280, 800}, 1120, 720},
      {"1366 x 768", {0, 0, 1366, 768}, {43, 0, 1280, 768}, 1120, 720},
      {"1366 x 768 with a top panel", {0, 28, 1366, 740}, {43, 28, 1280, 740}, 1120, 720},
      {"1024 x 600", {0, 0, 1024, 600}, {0, 0, 1024, 600}, 1024, 600},
      {"1920 x 1080 at scale 2", {0, 0, 960, 540}, {0, 0, 960, 540}, 960, 540},
      {"a second monitor to the right", {1920, 0, 2560, 1440}, {2560, 320, 1280, 800}, 1120, 720},
  };
  for (const Case& c : cases) {
    const auto fit = fit_window(1280, 800, 1120, 720, c.work_area);
    EXPECT_EQ(fit.frame.x, c.frame.x) << c.screen;
    EXPECT_EQ(fit.frame.y, c.frame.y) << c.screen;
    EXPECT_EQ(fit.frame.width, c.frame.width) << c.screen;
    EXPECT_EQ(fit.frame.height, c.frame.height) << c.screen;
    EXPECT_EQ(fit.min_width, c.min_width) << c.screen;
    EXPECT_EQ(fit.min_height, c.min_height) << c.screen;
  }
}

TEST(WindowFit, WithNoMonitorKnownKeepsTheConfiguredSizeAndLeavesThePlaceToTheSystem) {
  const auto fit = fit_window(1280, 800, 1120, 720, std::nullopt);
  EXPECT_FALSE(fit.placed);
  EXPECT_EQ(fit.frame.width, 1280);
  EXPECT_EQ(fit.frame.height, 800);
  EXPECT_EQ(fit.min_width, 1120);
  EXPECT_EQ(fit.min_height, 720);
  EXPECT_TRUE(fit_window(1280, 800, 1120, 720, ScreenRect{0, 0, 1920, 1080}).placed);
  // Sizes past what the system takes are held at its largest.
  EXPECT_EQ(fit_window(UINT32_MAX, 800, 0, 0, std::nullopt).frame.width, INT32_MAX);
}

}  // namespace
}  // namespace zelmor::testing
