#pragma once
// Reading a plug-in command's arguments, with the argument-error texts the
// program's own commands use: "invalid args `KEY` for command `NAME`: DETAIL".
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/plugin.hpp"

namespace zelmor::platform {

struct PluginArgError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The value under `key`, converted to T; throws PluginArgError when it is
// missing or of another form.
template <class T>
T plugin_arg(const PluginCall& call, const std::string& plugin, const std::string& key) {
  const std::string cmd = "plugin:" + plugin + "|" + call.command;
  const auto it = call.args.find(key);
  if (it == call.args.end() || it->is_null()) {
    throw PluginArgError("invalid args `" + key + "` for command `" + cmd + "`: command " + cmd +
                         " missing required key " + key);
  }
  try {
    return it->template get<T>();
  } catch (const nlohmann::json::exception& e) {
    throw PluginArgError("invalid args `" + key + "` for command `" + cmd + "`: " + e.what());
  }
}

template <class T>
std::optional<T> plugin_arg_opt(const PluginCall& call, const std::string& plugin, const std::string& key) {
  const auto it = call.args.find(key);
  if (it == call.args.end() || it->is_null()) return std::nullopt;
  return plugin_arg<T>(call, plugin, key);
}

using PluginHandler = std::function<void(PluginCall&)>;

// A plug-in as a table of command handlers; a handler's PluginArgError is the
// command's answer.
class TablePlugin : public Plugin {
 public:
  TablePlugin(std::string name, std::map<std::string, PluginHandler> table)
      : name_(std::move(name)), table_(std::move(table)) {}
  const std::string& name() const override { return name_; }
  bool handle(PluginCall& call) override {
    const auto it = table_.find(call.command);
    if (it == table_.end()) return false;
    try {
      it->second(call);
    } catch (const PluginArgError& e) {
      call.reply->reject(e.what());
    }
    return true;
  }

 private:
  std::string name_;
  std::map<std::string, PluginHandler> table_;
};

}  // namespace zelmor::platform
