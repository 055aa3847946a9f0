/*
 * Parses "plugin:NAME|COMMAND" names and checks them against a capability's window labels and its
 * granted (plug-in, command) pairs.
 */
#include "platform/capability.hpp"

#include <algorithm>

namespace zelmor::platform {

std::optional<PluginCommandName> parse_plugin_command(std::string_view name) {
  constexpr std::string_view prefix = "plugin:";
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  const auto bar = name.find('|');
  // Rejects a name with no bar and one with an empty part: "plugin:|x" and "plugin:x|" both give
  // nullopt.
  if (bar == std::string_view::npos || bar == 0 || bar + 1 == name.size()) return std::nullopt;
  // A second bar anywhere after the first also rejects the name.
  if (name.find('|', bar + 1) != std::string_view::npos) return std::nullopt;
  return PluginCommandName{std::string(name.substr(0, bar)), std::string(name.substr(bar + 1))};
}

void Capability::allow(const std::string& plugin, std::initializer_list<const char*> commands) {
  // The set ignores a pair granted twice.
  for (const char* c : commands) allowed.emplace(plugin, c);
}

bool Capability::permits(std::string_view label, const PluginCommandName& name) const {
  // The window label must be listed before any grant counts.
  if (std::find(windows.begin(), windows.end(), label) == windows.end()) return false;
  return allowed.contains({name.plugin, name.command});
}

}  // namespace zelmor::platform
