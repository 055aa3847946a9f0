// The plug-ins every backend shares: window and web-view operations, events,
// the application's identity and the path services.
#include <filesystem>
#include <functional>
#include <map>

#include "platform/color.hpp"
#include "platform/json_text.hpp"
#include "platform/paths.hpp"
#include "platform/plugin_args.hpp"
#include "platform/shell_core.hpp"
#include "platform/utf8_text.hpp"

namespace zelmor::platform {

namespace {

using nlohmann::ordered_json;

// The window a window command names (`label`, default the caller's).
std::shared_ptr<Window> target_window(PluginCall& call, const std::string& plugin) {
  // Without a `label` argument the caller's own label is used, so the command acts on the calling
  // window.
  const auto label = plugin_arg_opt<std::string>(call, plugin, "label").value_or(call.window->label());
  // An unknown label gives an empty pointer, which each handler answers with "window not found".
  return call.app->get_window(label);
}

// A window command with a result: f gets the window and answers with JSON.
PluginHandler window_op(const std::string& plugin, std::function<ordered_json(Window&)> f) {
  return [plugin, f](PluginCall& call) {
    auto w = target_window(call, plugin);
    // Rejecting and then returning keeps the reply to a single answer.
    if (!w) {
      call.reply->reject("window not found");
      return;
    }
    call.reply->resolve(json_text(f(*w)));
  };
}

// A window command that answers null whatever the operation reports.
PluginHandler window_action(const std::string& plugin, bool (Window::*operation)()) {
  return window_op(plugin, [operation](Window& w) {
    (void)(w.*operation)();
    return ordered_json(nullptr);
  });
}

template <class T>
ordered_json optional_json(const std::optional<T>& v) {
  // An absent value becomes JSON null, which lets the page tell an unknown state apart from false.
  return v ? ordered_json(*v) : ordered_json(nullptr);
}

Rgba color_arg(const PluginCall& call, const std::string& plugin) {
  const auto text = plugin_arg<std::string>(call, plugin, "value");
  const auto c = parse_hex_color(text);
  // A bad colour throws instead of replying, and the message carries the full command name. "#fff"
  // fails because only 7 or 9 characters are accepted.
  if (!c) {
    throw PluginArgError("invalid args `value` for command `plugin:" + plugin + "|" + call.command +
                         "`: expected a colour #RRGGBB or #RRGGBBAA");
  }
  return *c;
}

std::unique_ptr<Plugin> window_plugin(ShellCore& core) {
  const std::string p = "window";
  std::map<std::string, PluginHandler> t;
  t["show"] = window_action(p, &Window::show);
  t["hide"] = window_action(p, &Window::hide);
  t["set_focus"] = window_action(p, &Window::set_focus);
  t["minimize"] = window_action(p, &Window::minimize);
  t["toggle_maximize"] = window_action(p, &Window::toggle_maximize);
  // Both names hold copies of one handler, so either runs the same toggle.
  t["internal_toggle_maximize"] = t["toggle_maximize"];
  t["start_dragging"] = window_action(p, &Window::start_dragging);
  t["destroy"] = window_action(p, &Window::destroy);
  // A close that the page may turn down, as one from the system.
  t["close"] = [&core, p](PluginCall& call) {
    auto w = target_window(call, p);
    if (!w) return call.reply->reject("window not found");
    core.close_requested(*w);
    // Answers null as soon as the request has been handed to the core, not when or whether the
    // window actually closes.
    call.reply->resolve("null");
  };
  t["is_visible"] = window_op(p, [](Window& w) { return optional_json(w.is_visible()); });
  t["is_focused"] = window_op(p, [](Window& w) { return optional_json(w.is_focused()); });
  t["is_maximized"] = window_op(p, [](Window& w) { return optional_json(w.is_maximized()); });
  t["scale_factor"] = window_op(p, [](Window& w) { return optional_json(w.scale_factor()); });
  t["inner_size"] = window_op(p, [](Window& w) {
    const auto s = w.inner_size();
    // A window that reports no size answers null instead of a width/height object.
    if (!s) return ordered_json(nullptr);
    return ordered_json{{"width", s->width}, {"height", s->height}};
  });
  t["title"] = [&core, p](PluginCall& call) {
    auto w = target_window(call, p);
    if (!w) return call.reply->reject("window not found");
    // The title comes from the start-up configuration, looked up by label, not from the live
    // window. A label with no configured entry answers an empty string.
    for (const auto& wc : core.config().windows) {
      if (wc.label == w->label()) return call.reply->resolve(json_text(wc.title));
    }
    call.reply->resolve(json_text(""));
  };
  t["set_background_color"] = [p](PluginCall& call) {
    // The colour is parsed before the window lookup, so a bad value throws even when the window
    // does not exist.
    const Rgba c = color_arg(call, p);
    auto w = target_window(call, p);
    if (!w) return call.reply->reject("window not found");
    w->set_background_color(c);
    call.reply->resolve("null");
  };
  return std::make_unique<TablePlugin>(p, std::move(t));
}

std::unique_ptr<Plugin> webview_plugin() {
  const std::string p = "webview";
  std::map<std::string, PluginHandler> t;
  t["set_webview_background_color"] = [p](PluginCall& call) {
    const Rgba c = color_arg(call, p);
    auto w = target_window(call, p);
    if (!w) return call.reply->reject("window not found");
    w->set_webview_background_color(c);
    call.reply->resolve("null");
  };
  return std::make_unique<TablePlugin>(p, std::move(t));
}

std::unique_ptr<Plugin> event_plugin(ShellCore& core) {
  const std::string p = "event";
  std::map<std::string, PluginHandler> t;
  t["listen"] = [&core, p](PluginCall& call) {
    const auto event = plugin_arg<std::string>(call, p, "event");
    const auto handler = plugin_arg<std::uint64_t>(call, p, "handler");
    // Registers the listener under the caller's label and answers with whatever listen returns.
    call.reply->resolve(json_text(core.listeners().listen(call.window->label(), event, handler)));
  };
  t["unlisten"] = [&core, p](PluginCall& call) {
    // Reads `eventId` before unlisten runs, so a missing or mistyped id throws before any reply is
    // sent.
    core.listeners().unlisten(call.window->label(), plugin_arg<std::uint64_t>(call, p, "eventId"));
    call.reply->resolve("null");
  };
  const PluginHandler emit = [&core, p](PluginCall& call) {
    const auto event = plugin_arg<std::string>(call, p, "event");
    // A missing payload travels as JSON null. The payload is dumped to text because emit takes
    // JSON text.
    const auto payload = call.args.contains("payload") ? call.args["payload"] : nlohmann::json(nullptr);
    // The target arguments of emit_to are never read; both names go through the app's single emit.
    core.app().emit(event, payload.dump());
    call.reply->resolve("null");
  };
  t["emit"] = emit;
  t["emit_to"] = emit;  // one window: every target is it
  return std::make_unique<TablePlugin>(p, std::move(t));
}

std::unique_ptr<Plugin> app_plugin(ShellCore& core) {
  std::map<std::string, PluginHandler> t;
  t["name"] = [&core](PluginCall& call) { call.reply->resolve(json_text(core.config().product_name)); };
  t["version"] = [&core](PluginCall& call) { call.reply->resolve(json_text(core.config().version)); };
  t["identifier"] = [&core](PluginCall& call) { call.reply->resolve(json_text(core.config().identifier)); };
  // Always answers false, without asking the shell.
  t["supports_multiple_windows"] = [](PluginCall& call) { call.reply->resolve("false"); };
  return std::make_unique<TablePlugin>("app", std::move(t));
}

std::unique_ptr<Plugin> path_plugin() {
  namespace fs = std::filesystem;
  const std::string p = "path";
  std::map<std::string, PluginHandler> t;
  t["resolve_directory"] = [p](PluginCall& call) {
    const auto dir = plugin_arg<std::string>(call, p, "directory");
    // Only "Document" is known; any other name throws an argument error that quotes a prefix of
    // it.
    if (dir != "Document") {
      throw PluginArgError("invalid args `directory` for command `plugin:path|resolve_directory`: unknown folder " +
                           quoted_prefix(dir));
    }
    const auto docs = documents_dir();
    // An unknown documents folder rejects the call rather than throwing, so it reads as a run-time
    // failure, not as bad arguments.
    if (!docs) return call.reply->reject("the documents folder is unknown");
    call.reply->resolve(json_text(*docs));
  };
  t["join"] = [p](PluginCall& call) {
    call.reply->resolve(json_text(join_paths(plugin_arg<std::vector<std::string>>(call, p, "paths"))));
  };
  t["basename"] = [p](PluginCall& call) {
    // filename() of "a/b/" is empty, so a path with a trailing separator answers "".
    call.reply->resolve(json_text(fs::path(plugin_arg<std::string>(call, p, "path")).filename().string()));
  };
  t["dirname"] = [p](PluginCall& call) {
    // parent_path of "a/b/" is "a/b", because the trailing separator leaves an empty last element.
    call.reply->resolve(json_text(fs::path(plugin_arg<std::string>(call, p, "path")).parent_path().string()));
  };
  t["extname"] = [p](PluginCall& call) {
    auto ext = fs::path(plugin_arg<std::string>(call, p, "path")).extension().string();
    // Drops the leading dot: "a.tar.gz" gives "gz". A name without a dot, and a dotfile such as
    // ".bashrc", gives "".
    if (!ext.empty()) ext.erase(0, 1);
    call.reply->resolve(json_text(ext));
  };
  t["is_absolute"] = [p](PluginCall& call) {
    call.reply->resolve(json_text(fs::path(plugin_arg<std::string>(call, p, "path")).is_absolute()));
  };
  t["normalize"] = [p](PluginCall& call) {
    // Purely lexical: "a/./b/../c" becomes "a/c" without touching the disk, so symbolic links are
    // not resolved.
    call.reply->resolve(json_text(fs::path(plugin_arg<std::string>(call, p, "path")).lexically_normal().string()));
  };
  return std::make_unique<TablePlugin>(p, std::move(t));
}

}  // namespace

// Builds the plug-ins as window, webview, event, app and path. The window, event and app handlers
// capture core by reference, so core must outlive them.
std::vector<std::unique_ptr<Plugin>> make_core_plugins(ShellCore& core) {
  std::vector<std::unique_ptr<Plugin>> v;
  v.push_back(window_plugin(core));
  v.push_back(webview_plugin());
  v.push_back(event_plugin(core));
  v.push_back(app_plugin(core));
  v.push_back(path_plugin());
  return v;
}

}  // namespace zelmor::platform
