// Routing of page requests: who may send them, the capability check of
// plug-in commands, and the shared plug-ins' answers.
#include <gtest/gtest.h>

#include "platform/shell_core.hpp"
#include "shell_fakes.hpp"

namespace zelmor::testing {
namespace {

using platform::ShellCore;

struct ShellCoreTest : ::testing::Test {
  ShellCoreTest() {
    parts.invoke = [this](platform::CommandRequest& r) {
      if (r.name != "echo") return false;
      seen_args = r.args;
      seen_window = r.window;
      r.reply->resolve(r.args.dump());
      return true;
    };
  }

  ShellCore& core() {
    if (!core_) {
      platform::AppConfig config;
      config.product_name = "Zelmor";
      config.version = "0.1.1";
      config.capability.windows = {"main"};
      config.capability.allow("window", {"show", "set_background_color", "inner_size"});
      config.capability.allow("event", {"listen", "unlisten"});
      config.capability.allow("path", {"join"});
      config.capability.allow("app", {"version"});
      config.capability.allow("dialog", {"save"});  // granted, but no such plug-in here
      core_ = std::make_unique<ShellCore>(std::move(parts), std::move(config), app);
    }
    return *core_;
  }

  std::string ask(const std::string& name, nlohmann::json args = nlohmann::json::object(),
                  bool embedded = true, FakeWindow* from = nullptr) {
    auto reply = std::make_shared<FakeReply>();
    core().handle_request(from != nullptr ? *from : *app.window, embedded, name, std::move(args), reply);
    EXPECT_EQ(reply->answers.size(), 1u) << name;
    return reply->answers.empty() ? "" : reply->answers.front();
  }

  platform::ShellParts parts;
  FakeApp app;
  std::unique_ptr<ShellCore> core_;
  nlohmann::json seen_args;
  platform::Window* seen_window = nullptr;
};

TEST_F(ShellCoreTest, ProgramCommandsReachTheHandlerWithTheirArgumentsAndCallingWindow) {
  EXPECT_EQ(ask("echo", {{"v", 15}}), R"(ok {"v":15})");
  EXPECT_EQ(seen_window, app.window.get());
  // Anything but an object counts as no arguments.
  EXPECT_EQ(ask("echo", nlohmann::json::array({1, 2})), "ok {}");
}

TEST_F(ShellCoreTest, UnknownNamesAreAnsweredNotFoundWithTheNameAsSent) {
  EXPECT_EQ(ask("Echo"), "err Command Echo not found");
  EXPECT_EQ(ask("echo "), "err Command echo  not found");
  EXPECT_EQ(ask("plugin:dialog|save"), "err Command plugin:dialog|save not found");
  EXPECT_EQ(ask("plugin:window|show"), "ok null");
}

TEST_F(ShellCoreTest, PluginCommandsOutsideTheCapabilityAreRefusedBeforeAnyPluginRuns) {
  for (const char* name : {"plugin:window|destroy", "plugin:shell|execute", "plugin:window", "plugin:|show",
                           "plugin:window|", "plugin:window|show|x", "plugin:Window|show"}) {
    EXPECT_EQ(ask(name), std::string("err Command ") + name + " not allowed") << name;
  }
  EXPECT_TRUE(app.window->calls.empty());
}

TEST_F(ShellCoreTest, OnlyTheEmbeddedPageOfACoveredWindowMayInvokeAnything) {
  EXPECT_EQ(ask("echo", {}, /*embedded=*/false), "err Command echo not allowed");
  FakeWindow other("other");
  EXPECT_EQ(ask("echo", {}, true, &other), "err Command echo not allowed");
  EXPECT_EQ(ask("plugin:app|version", {}, true, &other), "err Command plugin:app|version not allowed");
  EXPECT_TRUE(seen_args.is_null());
}

TEST_F(ShellCoreTest, WindowCommandsActOnTheNamedWindowAndCheckTheirArguments) {
  EXPECT_EQ(ask("plugin:window|set_background_color", {{"label", "main"}, {"color", "#1e1F22"}}), "ok null");
  ASSERT_TRUE(app.window->background.has_value());
  EXPECT_EQ(app.window->background->r, 0x1e);
  EXPECT_EQ(app.window->background->b, 0x22);
  EXPECT_EQ(app.window->background->a, 0xff);
  EXPECT_EQ(ask("plugin:window|inner_size"), R"(ok {"width":1280,"height":800})");
  EXPECT_EQ(ask("plugin:window|show", {{"label", "gone"}}), "err window not found");

  for (const char* bad : {"#abc", "1e1f22", "#1e1f2g", "rgb(1,2,3)", "#1e1f22f"}) {
    EXPECT_EQ(ask("plugin:window|set_background_color", {{"color", bad}}),
              "err invalid args `color` for command `plugin:window|set_background_color`: expected a colour "
              "#RRGGBB or #RRGGBBAA")
        << bad;
  }
  EXPECT_EQ(ask("plugin:window|set_background_color"),
            "err invalid args `color` for command `plugin:window|set_background_color`: command "
            "plugin:window|set_background_color missing required key color");
}

TEST_F(ShellCoreTest, ListeningToCloseRequestsIsTrackedPerWindowUntilUnlistened) {
  const std::string id = ask("plugin:event|listen", {{"event", "close-requested"}});
  EXPECT_TRUE(core().listeners().listening("main", platform::kCloseRequestedEvent));
  EXPECT_FALSE(core().listeners().listening("other", platform::kCloseRequestedEvent));
  EXPECT_EQ(ask("plugin:event|unlisten", {{"event", "close-requested"}, {"id", std::stoull(id.substr(3))}}),
            "ok null");
  EXPECT_FALSE(core().listeners().listening("main", platform::kCloseRequestedEvent));
}

TEST_F(ShellCoreTest, PathJoinUsesTheSystemSeparatorAndTypedArguments) {
  EXPECT_EQ(ask("plugin:path|join", {{"paths", {"/home/u/Documentos", "V15060405A.TXT"}}}),
            R"(ok "/home/u/Documentos/V15060405A.TXT")");
  EXPECT_EQ(ask("plugin:path|join", {{"paths", "x"}}).substr(0, 44), "err invalid args `paths` for command `plugin");
}

}  // namespace
}  // namespace zelmor::testing
