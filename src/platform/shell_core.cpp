#include "platform/shell_core.hpp"

#include <cstdio>
#include <exception>

#include <nlohmann/json.hpp>

#include "platform/capability.hpp"
#include "platform/utf8_text.hpp"

namespace zelmor::platform {

std::uint64_t EventListeners::listen(const std::string& label, const std::string& event, std::uint64_t handler) {
  const std::uint64_t id = next_id_++;
  entries_.emplace(id, Entry{label, event, handler});
  return id;
}

std::vector<EventListeners::Listener> EventListeners::listeners(const std::string& label,
                                                                std::string_view event) const {
  std::vector<Listener> out;
  for (const auto& [id, e] : entries_) {
    if (e.label == label && e.event == event) out.push_back({id, e.handler});
  }
  return out;
}

std::string event_delivery_script(const EventListeners::Listener& to, const std::string& event,
                                  const nlohmann::ordered_json& payload) {
  // Only JSON reaches the script: names and payloads are written by the JSON
  // writer, so no text of theirs can end the call.
  const nlohmann::ordered_json message = {{"event", event}, {"id", to.id}, {"payload", payload}};
  return "window.__ZELMOR_INTERNALS__?.runCallback?.(" + std::to_string(to.handler) + "," + message.dump() + ")";
}

std::vector<std::string> ShellCore::event_scripts(const std::string& label, const std::string& event,
                                                  const std::string& payload_json) const {
  // ordered, so that the payload's keys reach the page as its sender wrote them
  nlohmann::ordered_json payload = nlohmann::ordered_json::parse(payload_json, nullptr, false);
  if (payload.is_discarded()) payload = nullptr;
  std::vector<std::string> scripts;
  for (const auto& l : listeners_.listeners(label, event)) scripts.push_back(event_delivery_script(l, event, payload));
  return scripts;
}

void EventListeners::unlisten(const std::string& label, std::uint64_t id) {
  const auto it = entries_.find(id);
  if (it != entries_.end() && it->second.label == label) entries_.erase(it);
}

void EventListeners::forget_window(const std::string& label) {
  std::erase_if(entries_, [&label](const auto& entry) { return entry.second.label == label; });
}

bool EventListeners::listening(const std::string& label, std::string_view event) const {
  for (const auto& [id, e] : entries_) {
    if (e.label == label && e.event == event) return true;
  }
  return false;
}

std::string command_not_found(std::string_view name) { return "Command " + quoted_prefix(name) + " not found"; }

std::string command_not_allowed(std::string_view name) { return "Command " + quoted_prefix(name) + " not allowed"; }

ShellCore::ShellCore(ShellParts parts, AppConfig config, AppHandle& app)
    : parts_(std::move(parts)), config_(std::move(config)), app_(app) {
  core_plugins_ = make_core_plugins(*this);
}

Plugin* ShellCore::plugin(std::string_view name) {
  for (auto& p : parts_.plugins) {
    if (p->name() == name) return p.get();
  }
  for (auto& p : core_plugins_) {
    if (p->name() == name) return p.get();
  }
  return nullptr;
}

void ShellCore::close_requested(Window& window) {
  if (leaving_) return;
  if (!listeners_.listening(window.label(), kCloseRequestedEvent)) {
    close_without_page(window);
    return;
  }
  app_.emit(kCloseRequestedEvent, "null");
  // A page that answers is left to decide, however long its user takes.
  if (PageHost* host = window.page_host()) {
    host->check_page_responds(kCloseAnswerWait, [this, label = window.label()](bool responds) {
      if (!responds) hung_page(label);
    });
  }
}

void ShellCore::hung_page(const std::string& label) {
  const auto window = app_.get_window(label);
  if (leaving_ || !window) return;
  std::fprintf(stderr, "the page did not take up a close request and its web process does not respond; it is ended\n");
  // Set first: the end of the web process is reported as its death.
  leaving_ = true;
  if (PageHost* host = window->page_host()) host->end_page();
  close_without_page(*window);
}

void ShellCore::close_without_page(Window& window) {
  leaving_ = true;
  if (parts_.close) {
    parts_.close(app_);
  } else {
    window.destroy();
  }
}

void ShellCore::page_died(Window& window, std::string_view why, PageRestarts::Clock::time_point now) {
  // The dead page's listeners go at once: a close request in the meantime
  // would wait for an answer from a page that is no more.
  listeners_.forget_window(window.label());
  PageHost* host = window.page_host();
  if (host != nullptr) host->forget_page_input();
  if (parts_.page_gone) parts_.page_gone(app_);
  if (leaving_ || host == nullptr) return;
  // The program holds every state, and a page loaded anew rebuilds itself
  // from it (a run in progress shows, and can be stopped).
  if (restarts_[window.label()].reload_after_death(now)) {
    std::fprintf(stderr, "the page's web process %.*s; the page is loaded again\n", static_cast<int>(why.size()),
                 why.data());
    host->load_page();
    return;
  }
  std::fprintf(stderr, "the page's web process %.*s, again soon after the last times; the page stays down\n",
               static_cast<int>(why.size()), why.data());
  // The window keeps the dead page's last frame, and without a frame of its
  // own nothing else would close it.
  host->show_page_stopped(kPageStoppedTexts, [this, label = window.label()](PageStoppedChoice choice) {
    const auto w = app_.get_window(label);
    if (leaving_ || !w) return;
    if (choice == PageStoppedChoice::LoadAgain) {
      if (PageHost* h = w->page_host()) h->load_page();
    } else {
      close_without_page(*w);
    }
  });
}

void ShellCore::handle_request(Window& window, bool from_embedded_page, const std::string& name, nlohmann::json args,
                               std::shared_ptr<CommandReply> reply) {
  // Only the embedded page of a window the capability covers may reach the
  // host; anything else navigated there gets no command at all.
  const bool covered = std::find(config_.capability.windows.begin(), config_.capability.windows.end(),
                                 window.label()) != config_.capability.windows.end();
  if (!from_embedded_page || !covered) {
    reply->reject(command_not_allowed(name));
    return;
  }
  if (!args.is_object()) args = nlohmann::json::object();

  if (name.starts_with("plugin:")) {
    const auto parsed = parse_plugin_command(name);
    if (!parsed || !config_.capability.permits(window.label(), *parsed)) {
      reply->reject(command_not_allowed(name));
      return;
    }
    Plugin* p = plugin(parsed->plugin);
    PluginCall call{parsed->command, std::move(args), &window, &app_, reply};
    if (p == nullptr || !p->handle(call)) reply->reject(command_not_found(name));
    return;
  }

  CommandRequest request{name, std::move(args), &window, &app_, reply};
  if (!parts_.invoke || !parts_.invoke(request)) reply->reject(command_not_found(name));
}

}  // namespace zelmor::platform
