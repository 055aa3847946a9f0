#pragma once
// A shell plug-in: a named set of commands the page invokes as
// "plugin:" + name + "|" + command, after the capability allowed them.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/command.hpp"

namespace zelmor::platform {

struct PluginCall {
  std::string command;                             // the part after "|"
  nlohmann::json args = nlohmann::json::object();  // the page's argument object
  Window* window = nullptr;                        // the calling window
  AppHandle* app = nullptr;                        // the running shell
  std::shared_ptr<CommandReply> reply;             // answered exactly once
};

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual const std::string& name() const = 0;
  // Runs on the main thread. False when the plug-in has no such command; the
  // shell then answers "Command ... not found".
  virtual bool handle(PluginCall& call) = 0;
};

// The plug-ins a program registers; each backend supplies them.
std::unique_ptr<Plugin> clipboard_plugin();  // "clipboard-manager": read_text, write_text
std::unique_ptr<Plugin> dialog_plugin();     // "dialog": save
std::unique_ptr<Plugin> opener_plugin();     // "opener": open_url
// "updater": holds the update settings for the host's update commands; the page
// calls none of its own.
std::unique_ptr<Plugin> updater_plugin();

}  // namespace zelmor::platform
