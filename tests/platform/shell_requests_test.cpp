// Routing of page requests: who may send them, the capability check of
// plug-in commands, and the shared plug-ins' answers.
#include <gtest/gtest.h>

#include "platform/shell_core.hpp"
#include "shell_fakes.hpp"

namespace zelmor::testing {
namespace {

using platform::ShellCore;

// The fixture's program command handler claims only "echo" and returns false for any other name.
struct ShellCoreTest : ::testing::Test {
  ShellCoreTest() {
    // Records the arguments and the calling window for later checks, then resolves with the
    // arguments dumped back, so echo answers what it got.
    parts.invoke = [this](platform::CommandRequest& r) {
      if (r.name != "echo") return false;
      seen_args = r.args;
      seen_window = r.window;
      r.reply->resolve(r.args.dump());
      return true;
    };
  }

  // Built lazily on first use, so a test can change window_title before the config is made. Parts
  // and config are moved in, so later edits to them have no effect.
  ShellCore& core() {
    if (!core_) {
      platform::AppConfig config;
      config.product_name = "Zelmor";
      config.version = "0.1.1";
      config.capability.windows = {"main"};
      config.windows.push_back(platform::WindowConfig{.label = "main", .title = window_title});
      config.capability.allow("window", {"show", "set_background_color", "inner_size", "title"});
      config.capability.allow("event", {"listen", "unlisten"});
      config.capability.allow("path", {"join"});
      config.capability.allow("app", {"version"});
      // Allowed, yet no dialog plug-in exists, so a request for it shows that permission alone
      // still ends as not found.
      config.capability.allow("dialog", {"save"});  // granted, but no such plug-in here
      core_ = std::make_unique<ShellCore>(std::move(parts), std::move(config), app);
    }
    return *core_;
  }

  // Sends one request and expects exactly one answer, returning it, or an empty string if none
  // came.
  std::string ask(const std::string& name, nlohmann::json args = nlohmann::json::object(), bool embedded = true,
                  FakeWindow* from = nullptr) {
    auto reply = std::make_shared<FakeReply>();
    core().handle_request(from != nullptr ? *from : *app.window, embedded, name, std::move(args), reply);
    EXPECT_EQ(reply->answers.size(), 1u) << name;
    return reply->answers.empty() ? "" : reply->answers.front();
  }

  platform::ShellParts parts;
  std::string window_title = "Zelmor";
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
  // Names match exactly: other case or a trailing space is not found, and the error quotes the
  // name as sent.
  EXPECT_EQ(ask("Echo"), "err Command Echo not found");
  EXPECT_EQ(ask("echo "), "err Command echo  not found");
  EXPECT_EQ(ask("plugin:dialog|save"), "err Command plugin:dialog|save not found");
  EXPECT_EQ(ask("plugin:window|show"), "ok null");
}

TEST_F(ShellCoreTest, PluginCommandsOutsideTheCapabilityAreRefusedBeforeAnyPluginRuns) {
  // Malformed names are refused as not allowed, whether the command is missing or empty, the
  // plug-in is empty, there is an extra separator or the case differs. No window call is logged
  // for any of them.
  for (const char* name : {"plugin:window|destroy", "plugin:shell|execute", "plugin:window", "plugin:|show",
                           "plugin:window|", "plugin:window|show|x", "plugin:Window|show"}) {
    EXPECT_EQ(ask(name), std::string("err Command ") + name + " not allowed") << name;
  }
  EXPECT_TRUE(app.window->calls.empty());
}

TEST_F(ShellCoreTest, OnlyTheEmbeddedPageOfACoveredWindowMayInvokeAnything) {
  // A request not from the embedded page, or from a window not in capability.windows, is refused
  // even for an allowed command, and the handler never runs.
  EXPECT_EQ(ask("echo", {}, /*embedded=*/false), "err Command echo not allowed");
  FakeWindow other("other");
  EXPECT_EQ(ask("echo", {}, true, &other), "err Command echo not allowed");
  EXPECT_EQ(ask("plugin:app|version", {}, true, &other), "err Command plugin:app|version not allowed");
  EXPECT_TRUE(seen_args.is_null());
}

TEST_F(ShellCoreTest, WindowCommandsActOnTheNamedWindowAndCheckTheirArguments) {
  // "#1e1F22" parses case-insensitively to r 0x1e and b 0x22, and alpha is 0xff when no alpha pair
  // is given.
  EXPECT_EQ(ask("plugin:window|set_background_color", {{"label", "main"}, {"value", "#1e1F22"}}), "ok null");
  ASSERT_TRUE(app.window->background.has_value());
  EXPECT_EQ(app.window->background->r, 0x1e);
  EXPECT_EQ(app.window->background->b, 0x22);
  EXPECT_EQ(app.window->background->a, 0xff);
  // Without a label the command acts on the calling window.
  EXPECT_EQ(ask("plugin:window|inner_size"), R"(ok {"width":1280,"height":800})");
  EXPECT_EQ(ask("plugin:window|show", {{"label", "gone"}}), "err window not found");

  // Only "#" with six or eight hex digits passes. Three digits, no "#", a non-hex digit, seven
  // digits or a CSS function are all rejected.
  for (const char* bad : {"#abc", "1e1f22", "#1e1f2g", "rgb(1,2,3)", "#1e1f22f"}) {
    EXPECT_EQ(ask("plugin:window|set_background_color", {{"value", bad}}),
              "err invalid args `value` for command `plugin:window|set_background_color`: expected a colour "
              "#RRGGBB or #RRGGBBAA")
        << bad;
  }
  // A missing required key is named inside the same invalid-args message.
  EXPECT_EQ(ask("plugin:window|set_background_color"),
            "err invalid args `value` for command `plugin:window|set_background_color`: command "
            "plugin:window|set_background_color missing required key value");
}

TEST_F(ShellCoreTest, EventsReachEachListeningCallbackOfTheWindowUntilItStopsListening) {
  const nlohmann::json target = {{"kind", "Any"}};
  // listen answers "ok <id>". substr(3) drops "ok " to read the id, and the next listen gets id +
  // 1.
  const std::string first =
      ask("plugin:event|listen", {{"event", "update-progress"}, {"target", target}, {"handler", 7}});
  ask("plugin:event|listen", {{"event", "update-progress"}, {"handler", 9}});
  ask("plugin:event|listen", {{"event", "zelmor://close-requested"}, {"handler", 11}});
  const std::uint64_t id = std::stoull(first.substr(3));

  // Each listener of the event gets one script, in listen order, carrying its handler number, its
  // own id and the payload inlined as JSON.
  EXPECT_EQ(
      core().event_scripts("main", "update-progress", R"({"done":10,"total":null})"),
      (std::vector<std::string>{"window.__ZELMOR_INTERNALS__?.runCallback?.(7,{\"event\":\"update-progress\",\"id\":" +
                                    std::to_string(id) + ",\"payload\":{\"done\":10,\"total\":null}})",
                                "window.__ZELMOR_INTERNALS__?.runCallback?.(9,{\"event\":\"update-progress\",\"id\":" +
                                    std::to_string(id + 1) + ",\"payload\":{\"done\":10,\"total\":null}})"}));
  // What is not JSON never reaches the page's script.
  EXPECT_NE(core().event_scripts("main", "update-progress", "1);alert(1")[0].find(",\"payload\":null})"),
            std::string::npos);
  // Listeners are kept per window label, so another label gets no scripts.
  EXPECT_TRUE(core().event_scripts("other", "update-progress", "null").empty());
  EXPECT_TRUE(core().listeners().listening("main", platform::kCloseRequestedEvent));

  // Unlisten by id removes only handler 7, and handler 9 still receives.
  EXPECT_EQ(ask("plugin:event|unlisten", {{"event", "update-progress"}, {"eventId", id}}), "ok null");
  EXPECT_EQ(core().event_scripts("main", "update-progress", "null").size(), 1u);
  EXPECT_EQ(ask("plugin:event|listen", {{"event", "x"}}),
            "err invalid args `handler` for command `plugin:event|listen`: command plugin:event|listen missing "
            "required key handler");
}

TEST_F(ShellCoreTest, PathJoinUsesTheSystemSeparatorAndTypedArguments) {
  // The separator placed between the parts is "/" here.
  EXPECT_EQ(ask("plugin:path|join", {{"paths", {"/home/u/Documentos", "V15060405A.TXT"}}}),
            R"(ok "/home/u/Documentos/V15060405A.TXT")");
  // A string where an array of paths is expected is reported as an invalid `paths` argument.
  EXPECT_EQ(ask("plugin:path|join", {{"paths", "x"}}).substr(0, 44), "err invalid args `paths` for command `plugin");
}

TEST_F(ShellCoreTest, AnswersCarryTextThatIsNotUtf8WithReplacementCharacters) {
  // A title or path from the system may be in another encoding; the JSON
  // writer alone would throw on it and the request would end as a failure.
  window_title = "Zelm\xF3r \xFF";
  // Each invalid byte, 0xF3 before "r" and the lone 0xFF, becomes U+FFFD, so the answer is still
  // valid JSON.
  EXPECT_EQ(ask("plugin:window|title"), "ok \"Zelm\uFFFDr \uFFFD\"");
}

}  // namespace
}  // namespace zelmor::testing
