// What a close request and the death of a page lead to: the shell core's
// decisions, which every backend and the page's own window|close share.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/shell_core.hpp"
#include "shell_fakes.hpp"

namespace zelmor::testing {
namespace {

using platform::PageRestarts;
using platform::PageStoppedChoice;
using platform::ShellCore;

// A shell core around a fake window whose page's life the test follows.
struct Rig {
  ShellCore& core(bool with_hooks = true) {
    if (!core_) {
      if (with_hooks) {
        parts.close = [this](platform::AppHandle&) { ++closes_without_page; };
        parts.page_gone = [this](platform::AppHandle&) { ++pages_gone; };
      }
      platform::AppConfig config;
      config.capability.windows = {"main"};
      config.capability.allow("window", {"close"});
      config.capability.allow("event", {"listen"});
      core_ = std::make_unique<ShellCore>(std::move(parts), std::move(config), app);
      app.window->page = &page;
    }
    return *core_;
  }

  void page_listens() {
    auto reply = std::make_shared<FakeReply>();
    core().handle_request(*app.window, true, "plugin:event|listen",
                          {{"event", platform::kCloseRequestedEvent}, {"handler", 3}}, reply);
    ASSERT_EQ(reply->answers, (std::vector<std::string>{"ok 1"}));
  }

  // A close request through one of its two doors: the system's, or the page's window|close.
  void close(bool from_page) {
    if (!from_page) return core().close_requested(*app.window);
    auto reply = std::make_shared<FakeReply>();
    core().handle_request(*app.window, true, "plugin:window|close", nlohmann::json::object(), reply);
    EXPECT_EQ(reply->answers, (std::vector<std::string>{"ok null"}));
  }

  void die() { core().page_died(*app.window, "ended", now += std::chrono::seconds(1)); }

  bool destroyed() const {
    return std::find(app.window->calls.begin(), app.window->calls.end(), "destroy") != app.window->calls.end();
  }

  platform::ShellParts parts;
  FakeApp app;
  FakePageHost page;
  std::unique_ptr<ShellCore> core_;
  int closes_without_page = 0;
  int pages_gone = 0;
  PageRestarts::Clock::time_point now = PageRestarts::Clock::time_point{} + std::chrono::hours(1);
};

TEST(ShellClose, ACloseGoesToAListeningPageElseToTheCloseHookElseTheWindowGoes) {
  struct Case {
    const char* name;
    bool listens;
    bool hook;
    bool asks_page;  // the page gets the event and is watched
    int hook_runs;
    bool destroys;
  };
  const Case cases[] = {
      {"a listening page", true, true, true, 0, false},
      {"no page, with a close hook", false, true, false, 1, false},
      {"no page, no hook", false, false, false, 0, true},
  };
  for (const Case& c : cases) {
    for (bool from_page : {false, true}) {
      Rig t;
      t.core(c.hook);
      if (c.listens) t.page_listens();
      t.close(from_page);
      const std::string what = std::string(c.name) + (from_page ? ", by window|close" : ", by the system");
      EXPECT_EQ(t.app.events.size(), c.asks_page ? 1u : 0u) << what;
      if (c.asks_page) {
        EXPECT_EQ(t.app.events[0], "zelmor://close-requested null") << what;
        EXPECT_EQ(t.page.calls, (std::vector<std::string>{"check_page_responds"})) << what;
        EXPECT_EQ(t.page.waited, ShellCore::kCloseAnswerWait) << what;
      }
      EXPECT_EQ(t.closes_without_page, c.hook_runs) << what;
      EXPECT_EQ(t.destroyed(), c.destroys) << what;
    }
  }
}

TEST(ShellClose, APageThatAnswersIsLeftToDecideAndOneThatDoesNotIsEndedAndTheProgramCloses) {
  Rig r;
  r.page_listens();
  r.close(false);
  ASSERT_EQ(r.page.responds_answers.size(), 1u);
  r.page.responds_answers[0](true);  // it asks "sair", say, and the user thinks it over
  EXPECT_EQ(r.closes_without_page, 0);
  EXPECT_EQ(r.page.calls, (std::vector<std::string>{"check_page_responds"}));

  r.close(false);
  ASSERT_EQ(r.page.responds_answers.size(), 2u);
  r.page.responds_answers[1](false);
  EXPECT_EQ(r.page.calls, (std::vector<std::string>{"check_page_responds", "check_page_responds", "end_page"}));
  EXPECT_EQ(r.closes_without_page, 1);
  // The end of the web process it caused is no death to answer, and the
  // program on its way out takes no further close.
  r.die();
  r.close(false);
  EXPECT_EQ(r.page.calls.back(), "forget_page_input");
  EXPECT_EQ(r.closes_without_page, 1);
  EXPECT_EQ(r.app.events.size(), 2u);
}

TEST(ShellClose, APageThatDiesIsForgottenAndLoadedAgainUntilItDiesTooOftenThenTheMessageDecides) {
  Rig r;
  r.page_listens();
  r.die();
  // Its listeners went with it: a close now goes to the close hook at once
  // (the first test), never to a page that is no more.
  EXPECT_FALSE(r.core().listeners().listening("main", platform::kCloseRequestedEvent));
  EXPECT_EQ(r.page.calls, (std::vector<std::string>{"forget_page_input", "load_page"}));
  EXPECT_EQ(r.pages_gone, 1);
  r.die();
  r.die();
  EXPECT_EQ(r.page.calls, (std::vector<std::string>{"forget_page_input", "load_page", "forget_page_input", "load_page",
                                                    "forget_page_input", "show_page_stopped"}));
  EXPECT_EQ(r.page.shown_title, platform::kPageStoppedTexts.title);
  EXPECT_EQ(r.pages_gone, 3);
  EXPECT_EQ(r.closes_without_page, 0);

  ASSERT_EQ(r.page.choices.size(), 1u);
  r.page.choices[0](PageStoppedChoice::LoadAgain);
  EXPECT_EQ(r.page.calls.back(), "load_page");
  r.die();  // once more soon after: the message again
  ASSERT_EQ(r.page.choices.size(), 2u);
  r.page.choices[1](PageStoppedChoice::Leave);
  EXPECT_EQ(r.closes_without_page, 1);
}

TEST(ShellClose, WithoutACloseHookLeavingFromTheMessageDestroysTheWindow) {
  Rig r;
  r.core(/*with_hooks=*/false);
  r.die();
  r.die();
  r.die();
  ASSERT_EQ(r.page.choices.size(), 1u);
  EXPECT_FALSE(r.destroyed());
  r.page.choices[0](PageStoppedChoice::Leave);
  EXPECT_TRUE(r.destroyed());
}

}  // namespace
}  // namespace zelmor::testing
