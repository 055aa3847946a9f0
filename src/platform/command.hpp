#pragma once
// One request from the page to the host, as every shell backend delivers it:
// a command name, its JSON argument object, the calling window, and a reply
// that is answered exactly once, from any thread. Answers carry JSON text, so
// records with 128-bit numbers and fixed key orders travel exactly as written.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace zelmor::platform {

class Window;     // the shell's window (platform/window.hpp)
class AppHandle;  // the running shell: exit requests and the like (platform/shell.hpp)

class CommandReply {
 public:
  virtual ~CommandReply() = default;
  virtual void resolve(std::string json_text) = 0;  // the text of one JSON value
  // The error text; the backend sends it as valid UTF-8 (platform/utf8_text.hpp).
  virtual void reject(std::string message) = 0;
};

struct CommandRequest {
  std::string name;
  nlohmann::json args = nlohmann::json::object();
  Window* window = nullptr;  // the calling window; null outside the shell (tools, tests)
  AppHandle* app = nullptr;  // the shell; null outside it
  std::shared_ptr<CommandReply> reply;
};

}  // namespace zelmor::platform
