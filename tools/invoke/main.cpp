// zelmor-invoke: drives the real command router from JSON lines on standard
// input, for tests. One application state lives for the whole session.
//   {"cmd": NAME, "args": OBJECT}  ->  {"ok": RESULT} or {"err": "TEXT"}
//   {"sleep_ms": N}                ->  waits N ms, prints nothing
// Answers come in request order; an asynchronous command is awaited before
// the next line is read. A line that is not JSON prints {"err": ...}.
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "lib/app_state.hpp"
#include "lib/json_duplicates.hpp"
#include "lib/router.hpp"
#include "platform/command.hpp"

namespace {

using nlohmann::json;

// A reader's message quotes the bytes around a syntax error, which may cut a
// UTF-8 sequence or be no UTF-8 at all: such bytes are written as U+FFFD.
std::string error_line(const std::string& message) {
  return "{\"err\":" + json(message).dump(-1, ' ', false, json::error_handler_t::replace) + "}";
}

// Holds the one answer of a request until the runner prints it.
class WaitingReply final : public zelmor::platform::CommandReply {
 public:
  void resolve(std::string json_text) override { settle("{\"ok\":" + json_text + "}"); }
  void reject(std::string message) override { settle(error_line(message)); }

  std::string wait() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return line_.has_value(); });
    return *line_;
  }

 private:
  void settle(std::string line) {
    {
      std::lock_guard lock(mutex_);
      if (line_) return;  // answered once
      line_ = std::move(line);
    }
    ready_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::optional<std::string> line_;
};

std::string run_line(zelmor::AppState& state, const json& line) {
  if (!line.is_object()) {
    return error_line("expected an object with \"cmd\" or \"sleep_ms\"");
  }
  if (auto sleep = line.find("sleep_ms"); sleep != line.end()) {
    if (!sleep->is_number_unsigned()) {
      return error_line("sleep_ms must be a non-negative integer");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(sleep->get<std::uint64_t>()));
    return {};
  }
  auto cmd = line.find("cmd");
  if (cmd == line.end() || !cmd->is_string()) {
    return error_line("expected an object with \"cmd\" or \"sleep_ms\"");
  }
  zelmor::platform::CommandRequest request;
  request.name = cmd->get<std::string>();
  if (auto args = line.find("args"); args != line.end()) {
    request.args = *args;
  }
  auto reply = std::make_shared<WaitingReply>();
  request.reply = reply;
  if (!zelmor::dispatch_command(state, request)) {
    return error_line(zelmor::command_not_found(request.name));
  }
  return reply->wait();
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  zelmor::AppState state;
  std::string text;
  while (std::getline(std::cin, text)) {
    if (text.find_first_not_of(" \t\r") == std::string::npos) {
      continue;
    }
    std::string out;
    try {
      // Read as the host reads a request, so a key given twice reaches the
      // record readers and can be refused there.
      out = run_line(state, zelmor::parse_json_marking_duplicates(text));
    } catch (const json::exception& e) {
      // Not only syntax errors: a number beyond the double range is refused
      // with out_of_range, and that line is not JSON the runner can use either;
      // nor is one nested deeper than a request may be.
      out = error_line(e.what());
    }
    if (!out.empty()) {
      std::cout << out << '\n' << std::flush;
    }
  }
  return 0;
}
