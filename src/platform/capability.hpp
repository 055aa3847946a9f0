#pragma once
// Which plug-in commands a page may invoke, and the parsing of the names under
// which it invokes them: "plugin:" + plug-in + "|" + command.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelmor::platform {

struct PluginCommandName {
  std::string plugin;   // "clipboard-manager"
  std::string command;  // "read_text"
};

// Splits "plugin:NAME|COMMAND"; empty for a name of any other form.
std::optional<PluginCommandName> parse_plugin_command(std::string_view name);

struct Capability {
  std::string identifier;                                 // the capability's own name
  std::vector<std::string> windows;                       // labels of the windows it covers
  std::set<std::pair<std::string, std::string>> allowed;  // (plug-in, command)

  // Grants every command of the list to one plug-in.
  void allow(const std::string& plugin, std::initializer_list<const char*> commands);
  // True when the page of window `label` may run this plug-in command. Only
  // content served from the embedded assets is covered; the caller checks that.
  bool permits(std::string_view label, const PluginCommandName& name) const;
  std::size_t size() const { return allowed.size(); }
};

}  // namespace zelmor::platform
