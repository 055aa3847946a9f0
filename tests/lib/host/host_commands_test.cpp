// The host's own commands against stand-ins for the shell.
#include <gtest/gtest.h>

#include "lib/app_state.hpp"
#include "lib/host/host_commands.hpp"
#include "lib/router.hpp"
#include "platform/shell_fakes.hpp"

namespace zelmor::testing {
namespace {

// Each call shows and then focuses the window in the request. A second call repeats both steps
// instead of skipping them.
TEST(JanelaPronta, ShowsThenFocusesTheCallingWindowAndAnswersNullEachTime) {
  AppState st;
  FakeApp app;
  // The reply is null because the command is called directly and its Answer is returned, not sent
  // back.
  platform::CommandRequest request{"janela_pronta", {}, app.window.get(), &app, nullptr};
  for (int i = 0; i < 2; ++i) {
    const Answer a = janela_pronta(st, request);
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.text, "null");
  }
  EXPECT_EQ(app.window->calls, (std::vector<std::string>{"show", "set_focus", "show", "set_focus"}));
}

TEST(ShutdownAndExit, WithoutARunSetsTheCancelFlagAndAsksForExitCodeZeroAtOnce) {
  AppState st;
  FakeApp app;
  // The shared state is taken before the call so the cancel flag can be checked afterwards.
  const auto shared = st.service.lock()->shared;
  platform::CommandRequest request{"shutdown_and_exit", {}, app.window.get(), &app, nullptr};
  const Answer a = shutdown_and_exit(st, request);
  EXPECT_TRUE(a.ok);
  EXPECT_EQ(a.text, "null");
  EXPECT_TRUE(shared->cancel.load());
  // With no run to wait for, exit is requested once, with code 0, before the command returns.
  EXPECT_EQ(app.exit_codes, std::vector<int>{0});
}

TEST(HostCommands, AreInTheRoutersTableAndAnsweredThroughIt) {
  AppState st;
  FakeApp app;
  auto reply = std::make_shared<FakeReply>();
  // The router ignores the unused argument, and the reply records the answer as "ok null".
  platform::CommandRequest request{"janela_pronta", {{"ignored", 1}}, app.window.get(), &app, reply};
  ASSERT_TRUE(dispatch_command(st, request));
  EXPECT_EQ(reply->answers, std::vector<std::string>{"ok null"});
  EXPECT_EQ(app.window->calls, (std::vector<std::string>{"show", "set_focus"}));

  auto exit_reply = std::make_shared<FakeReply>();
  platform::CommandRequest exit_request{"shutdown_and_exit", {}, app.window.get(), &app, exit_reply};
  ASSERT_TRUE(dispatch_command(st, exit_request));
  EXPECT_EQ(exit_reply->answers, std::vector<std::string>{"ok null"});
  EXPECT_EQ(app.exit_codes, std::vector<int>{0});
}

}  // namespace
}  // namespace zelmor::testing
