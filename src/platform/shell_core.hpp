#pragma once
// The engine-independent half of the shell: it takes one page request as a
// backend delivers it (on the main thread), checks who sent it, checks plug-in
// commands against the capability and hands the request to the plug-in or the
// program's command handler. It also decides what a close request and the
// death of a page lead to. A backend only parses the page's message, serves
// assets, owns the widgets, posts replies and wires its signals to these.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/page_restarts.hpp"
#include "platform/shell.hpp"

namespace zelmor::platform {

// Which events a window's page listens to, each with the page's callback
// number; the shell delivers close requests to the page only while it
// listens to them.
class EventListeners {
 public:
  struct Listener {
    std::uint64_t id;       // the listener, as listen answered it
    std::uint64_t handler;  // the page's callback number
  };

  std::uint64_t listen(const std::string& label, const std::string& event, std::uint64_t handler);
  void unlisten(const std::string& label, std::uint64_t id);
  // Forgets every listener of the window's page: the page is gone, and a
  // close request must not wait for it to answer.
  void forget_window(const std::string& label);
  bool listening(const std::string& label, std::string_view event) const;
  std::vector<Listener> listeners(const std::string& label, std::string_view event) const;

 private:
  struct Entry {
    std::string label;      // window
    std::string event;      // event name
    std::uint64_t handler;  // the page's callback number
  };
  std::uint64_t next_id_ = 1;
  std::map<std::uint64_t, Entry> entries_;
};

// Window events the shell sends to the page.
inline constexpr const char* kCloseRequestedEvent = "zelmor://close-requested";
inline constexpr const char* kResizedEvent = "zelmor://resize";

// What the user chose in the message that the page stopped.
enum class PageStoppedChoice {
  Leave,      // the default button, Enter, or the message closed: the program ends
  LoadAgain,  // the page is loaded once more
};

// The words of that message, shown by every backend alike.
struct PageStoppedTexts {
  const char* title;   // the message window's title
  const char* text;    // what happened
  const char* detail;  // what each button does
  const char* leave;   // the default button
  const char* retry;   // the other one
};
inline constexpr PageStoppedTexts kPageStoppedTexts{
    "Janela parada",
    "A janela do Zelmor parou e não pôde ser carregada de novo.",
    "Feche o programa (um cálculo em andamento é parado antes) ou tente carregar a janela mais uma vez.",
    "Fechar o programa",
    "Tentar de novo",
};

// What a backend's window does for its page's life; the shell core decides
// when. Main thread only.
class PageHost {
 public:
  virtual ~PageHost() = default;
  // Loads the start page anew.
  virtual void load_page() = 0;
  // Forgets what the page had under way in the window (a press held for a drag).
  virtual void forget_page_input() = 0;
  // Probes the page and, once `wait` has passed, tells `answer` whether its
  // web process responds (answered the probe, and the web engine counts it
  // responsive). Not called when the window is gone by then.
  virtual void check_page_responds(std::chrono::milliseconds wait, std::function<void(bool)> answer) = 0;
  // Ends the page's web process.
  virtual void end_page() = 0;
  // A native message over the window, transient for it and centred on it,
  // its default button `texts.leave`; `choice` gets the answer once, and
  // closing the message counts as leaving.
  virtual void show_page_stopped(const PageStoppedTexts& texts, std::function<void(PageStoppedChoice)> choice) = 0;
};

// The script that hands one event to one of the page's callbacks
// (window.__ZELMOR_INTERNALS__.runCallback).
std::string event_delivery_script(const EventListeners::Listener& to, const std::string& event,
                                  const nlohmann::ordered_json& payload);

class ShellCore {
 public:
  ShellCore(ShellParts parts, AppConfig config, AppHandle& app);

  // `from_embedded_page`: the sender's document was served from the embedded
  // assets. Every request is answered exactly once through `reply`.
  void handle_request(Window& window, bool from_embedded_page, const std::string& name, nlohmann::json args,
                      std::shared_ptr<CommandReply> reply);

  // A page handed a close request whose web process does not respond this
  // long after (stopped, or its script in an endless loop) never answers:
  // a page busy for longer than this in a desktop program is hung.
  static constexpr std::chrono::milliseconds kCloseAnswerWait{4000};

  // A close request for the window, from the system or the page's own
  // window|close. While the page listens to close requests it decides
  // (during a run it asks first), unless its web process does not respond
  // by kCloseAnswerWait: then that process is ended and the window closes
  // as one without a page does. Without a listening page: the close hook,
  // else the window goes.
  void close_requested(Window& window);
  // The window's page died (`why`: what became of its web process). Its
  // listeners and input are forgotten, the page-gone hook runs, and the page
  // is loaded again unless it died too often (PageRestarts); then the
  // message that it stopped offers to leave or to load it once more.
  void page_died(Window& window, std::string_view why, PageRestarts::Clock::time_point now);

  Plugin* plugin(std::string_view name);
  // The scripts that deliver an event to the listeners of a window's page;
  // a payload that is not JSON travels as null.
  std::vector<std::string> event_scripts(const std::string& label, const std::string& event,
                                         const std::string& payload_json) const;
  const AppConfig& config() const { return config_; }
  const ManagedStates& states() const { return parts_.states; }
  const SetupHook& setup_hook() const { return parts_.setup; }
  EventListeners& listeners() { return listeners_; }
  AppHandle& app() { return app_; }

 private:
  // The window goes as when no page listens: the close hook, else destroyed.
  void close_without_page(Window& window);
  void hung_page(const std::string& label);

  ShellParts parts_;
  AppConfig config_;
  AppHandle& app_;
  EventListeners listeners_;
  std::map<std::string, PageRestarts> restarts_;  // per window: whether a dead page is loaded again
  bool leaving_ = false;                          // the program is on its way out: a page's death is no longer answered
  std::vector<std::unique_ptr<Plugin>> core_plugins_;  // window, webview, event, app, path
};

// The text of the answer to a request the shell refuses or cannot route.
std::string command_not_found(std::string_view name);
std::string command_not_allowed(std::string_view name);

// Plug-ins every backend shares, built on the Window and AppHandle operations.
std::vector<std::unique_ptr<Plugin>> make_core_plugins(ShellCore& core);

}  // namespace zelmor::platform
