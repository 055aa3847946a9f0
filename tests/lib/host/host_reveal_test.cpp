// The reveal fallback and janela_pronta, against stand-ins for the shell.
#include <gtest/gtest.h>

#include "lib/host/setup.hpp"
#include "platform/shell_fakes.hpp"

namespace zelmor::testing {
namespace {

TEST(RevealFallback, ShowsTheWindowWithoutFocusOnlyWhenItIsHiddenOrCannotBeAsked) {
  struct Case {
    std::optional<bool> visible;
    std::vector<std::string> calls;
  };
  for (const Case& c :
       {Case{false, {"is_visible", "show"}}, Case{std::nullopt, {"is_visible", "show"}}, Case{true, {"is_visible"}}}) {
    FakeApp app;
    app.window->visible = c.visible;
    host::reveal_window_fallback({&app, 0});
    EXPECT_EQ(app.window->calls, c.calls);
  }
}

TEST(RevealFallback, DoesNothingWhenTheWindowIsGone) {
  FakeApp app;
  auto window = app.window;
  app.window = nullptr;
  host::reveal_window_fallback({&app, 0});
  EXPECT_TRUE(window->calls.empty());
}

TEST(Setup, AppliesTheWebViewSettingsToWindowMainAndSucceeds) {
  // Outlives the detached fallback thread, which wakes after 8 s.
  static FakeApp app;
  EXPECT_EQ(host::setup(app), std::nullopt);
  ASSERT_FALSE(app.window->calls.empty());
  EXPECT_EQ(app.window->calls.front(), "with_webview");
}

}  // namespace
}  // namespace zelmor::testing
