/*
 * Test doubles for the shell's page host, window, app handle and command reply, each logging in
 * public vectors what the code under test asked, so that a test can check order and arguments.
 * FakeApp owns one FakeWindow labelled "main" and hands it out only by that label. A test sets
 * FakeWindow::page to a FakePageHost to follow the page's life. FakePageHost never answers on its
 * own: it stores each callback for the test to call later. FakeApp runs main-thread work at once
 * and records exits and emitted events as strings instead of acting on them.
 */
#pragma once
// Stand-ins for the shell's window, handle and reply, recording what the code
// under test asked of them.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/shell.hpp"
#include "platform/shell_core.hpp"

namespace zelmor::testing {

// The page's life in a fake window: records what the shell core asked, and
// keeps the answers it is owed so that a test gives them when it likes.
class FakePageHost : public platform::PageHost {
 public:
  void load_page() override { calls.push_back("load_page"); }
  void forget_page_input() override { calls.push_back("forget_page_input"); }
  // Keeps the callback instead of calling it, so the test decides whether and when the page
  // answers. Each check adds one entry, indexed in call order.
  void check_page_responds(std::chrono::milliseconds wait, std::function<void(bool)> answer) override {
    calls.push_back("check_page_responds");
    waited = wait;
    responds_answers.push_back(std::move(answer));
  }
  void end_page() override { calls.push_back("end_page"); }
  // Stores one choice callback per showing. The test picks the choice later, by index.
  void show_page_stopped(const platform::PageStoppedTexts& texts,
                         std::function<void(platform::PageStoppedChoice)> choice) override {
    calls.push_back("show_page_stopped");
    shown_title = texts.title;
    choices.push_back(std::move(choice));
  }

  std::vector<std::string> calls;
  std::chrono::milliseconds waited{0};
  std::vector<std::function<void(bool)>> responds_answers;
  std::vector<std::function<void(platform::PageStoppedChoice)>> choices;
  std::string shown_title;
};

class FakeWindow : public platform::Window {
 public:
  explicit FakeWindow(std::string label = "main") : label_(std::move(label)) {}
  const std::string& label() const override { return label_; }
  // Always alive, so no path for a gone window is taken with this fake.
  bool alive() const override { return true; }
  bool show() override { return log("show"); }
  bool hide() override { return log("hide"); }
  bool set_focus() override { return log("set_focus"); }
  // Logs the query and returns whatever the test put in visible, nullopt included.
  std::optional<bool> is_visible() override {
    log("is_visible");
    return visible;
  }
  std::optional<bool> is_focused() override { return false; }
  bool minimize() override { return log("minimize"); }
  bool toggle_maximize() override { return log("toggle_maximize"); }
  std::optional<bool> is_maximized() override { return false; }
  // Fixed 1280x800 at scale 1.0, the values the request tests expect back from inner_size.
  std::optional<platform::PhysicalSize> inner_size() override { return platform::PhysicalSize{1280, 800}; }
  std::optional<double> scale_factor() override { return 1.0; }
  bool start_dragging() override { return log("start_dragging"); }
  bool destroy() override { return log("destroy"); }
  bool set_background_color(platform::Rgba c) override {
    background = c;
    return log("set_background_color");
  }
  bool set_webview_background_color(platform::Rgba) override { return log("set_webview_background_color"); }
  // Calls f at once, with a default-constructed NativeWebView.
  bool with_webview(std::function<void(platform::NativeWebView)> f) override {
    log("with_webview");
    f(platform::NativeWebView{});
    return true;
  }

  // Null unless a test set page.
  platform::PageHost* page_host() override { return page; }

  platform::PageHost* page = nullptr;   // the page's life, when a test follows it
  std::optional<bool> visible = false;  // what is_visible answers
  std::optional<platform::Rgba> background;
  std::vector<std::string> calls;

 private:
  // Every logging member returns true, so no action of this window reports failure.
  bool log(const char* what) {
    calls.push_back(what);
    return true;
  }
  std::string label_;
};

class FakeApp : public platform::AppHandle {
 public:
  std::shared_ptr<platform::Window> get_window(std::string_view label) override {
    // Gives the window only for its exact label. Any other label, or no window, gives nullptr.
    return window && window->label() == label ? window : nullptr;
  }
  // Runs f synchronously, so work meant for the main thread is done when the call returns.
  void run_on_main(std::function<void()> f) override { f(); }
  void exit(int code) override { exit_codes.push_back(code); }
  void pre_exit_cleanup() override { ++cleanups; }
  void undo_pre_exit_cleanup() override {}
  void emit(const std::string& event, const std::string& payload) override { events.push_back(event + " " + payload); }
  const platform::AppConfig& config() const override { return app_config; }
  const platform::ManagedStates& states() const override { return managed; }
  platform::Plugin* plugin(std::string_view) override { return nullptr; }

  std::shared_ptr<FakeWindow> window = std::make_shared<FakeWindow>();
  platform::AppConfig app_config;
  platform::ManagedStates managed;
  std::vector<int> exit_codes;
  int cleanups = 0;
  std::vector<std::string> events;
};

class FakeReply : public platform::CommandReply {
 public:
  // The "ok " and "err " prefixes let one vector record both outcomes in order.
  void resolve(std::string json_text) override { answers.push_back("ok " + json_text); }
  void reject(std::string message) override { answers.push_back("err " + message); }
  std::vector<std::string> answers;
};

}  // namespace zelmor::testing
