#pragma once
// The desktop web-view shell: a builder that collects plug-ins, managed
// states, the command handler and the set-up hook; the application it builds
// from an AppConfig; and the handle through which running code reaches the
// windows, the event loop and the states from any thread.
//
//   platform::Builder b;
//   b.plugin(platform::clipboard_plugin());
//   b.manage(std::make_shared<AppState>());
//   b.invoke_handler([](platform::CommandRequest& r) { return route(r); });
//   b.setup([](platform::AppHandle& app) -> std::optional<std::string> { ...; return {}; });
//   b.close_hook([](platform::AppHandle& app) { ...; app.exit(0); });
//   b.page_gone_hook([](platform::AppHandle& app) { ... });
//   auto built = b.build(config);   // built.app or built.error
//   built.app->run();               // never returns
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app_config.hpp"
#include "platform/command.hpp"
#include "platform/managed_states.hpp"
#include "platform/plugin.hpp"
#include "platform/window.hpp"

namespace zelmor::platform {

// The running shell. It lives until the process ends, so a pointer to it may
// be kept by any thread.
class AppHandle {
 public:
  virtual ~AppHandle() = default;

  // The live window with this label; null when there is none (or it is gone).
  virtual std::shared_ptr<Window> get_window(std::string_view label) = 0;
  // Queues f to run on the main thread; the one way other threads reach widgets.
  virtual void run_on_main(std::function<void()> f) = 0;
  // Asks the event loop to end with this exit code; from any thread. When the
  // loop cannot take the request, the process ends with the code at once.
  virtual void exit(int code) = 0;
  // The shell's pre-exit clean-up, for a program about to end the process
  // itself (the update install): every window goes out of sight; nothing is
  // torn down.
  virtual void pre_exit_cleanup() = 0;
  // Brings back what pre_exit_cleanup put out of sight, when the end it was
  // for does not come (the installer could not be started).
  virtual void undo_pre_exit_cleanup() = 0;
  // Sends an event to the page of every window; payload is JSON text.
  virtual void emit(const std::string& event, const std::string& payload_json) = 0;
  virtual const AppConfig& config() const = 0;
  virtual const ManagedStates& states() const = 0;
  // A registered plug-in by name; null when there is none.
  virtual Plugin* plugin(std::string_view name) = 0;

  template <class T>
  T* state() const {
    return states().get<T>();
  }
};

// Answers a page request that is not a plug-in command; returns false when it
// does not know the name (the shell answers "Command NAME not found").
using InvokeHandler = std::function<bool(CommandRequest&)>;
// Runs once on the main thread when the loop is ready, after the configured
// windows exist; an error text stops the process with exit code 101.
using SetupHook = std::function<std::optional<std::string>(AppHandle&)>;
// Runs on the main thread when a window is to close without its page: a
// close request came while no page listened to close requests (none has
// loaded yet, or its web process died), while the page hung, or from the
// message that the page stopped. The program ends itself as it sees fit;
// without a hook the window goes at once.
using CloseHook = std::function<void(AppHandle&)>;
// Runs on the main thread when a window's page is gone (its web process died,
// or the shell ended a hung one): the program stops what only that page
// would have seen.
using PageGoneHook = std::function<void(AppHandle&)>;

class App {
 public:
  virtual ~App() = default;
  virtual AppHandle& handle() = 0;
  // Runs the event loop on the calling thread and ends the process with the
  // loop's exit code.
  [[noreturn]] virtual void run() = 0;
};

struct ShellParts {
  std::vector<std::unique_ptr<Plugin>> plugins;  // in registration order
  ManagedStates states;                          // by type
  InvokeHandler invoke;                          // the program's commands
  SetupHook setup;                               // the ready hook
  CloseHook close;                               // a close request no page answers
  PageGoneHook page_gone;                        // a page whose web process is gone
};

struct BuildResult {
  std::unique_ptr<App> app;  // set on success
  std::string error;         // the shell's description of what failed
};

class Builder {
 public:
  Builder& plugin(std::unique_ptr<Plugin> p) {
    parts_.plugins.push_back(std::move(p));
    return *this;
  }
  template <class T>
  Builder& manage(std::shared_ptr<T> state) {
    parts_.states.manage(std::move(state));
    return *this;
  }
  Builder& invoke_handler(InvokeHandler h) {
    parts_.invoke = std::move(h);
    return *this;
  }
  Builder& setup(SetupHook h) {
    parts_.setup = std::move(h);
    return *this;
  }
  Builder& close_hook(CloseHook h) {
    parts_.close = std::move(h);
    return *this;
  }
  Builder& page_gone_hook(PageGoneHook h) {
    parts_.page_gone = std::move(h);
    return *this;
  }
  // Consumes the builder; implemented by the backend.
  BuildResult build(AppConfig config);

 private:
  ShellParts parts_;
};

}  // namespace zelmor::platform
