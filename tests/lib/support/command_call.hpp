#pragma once
// Calling a command through the real router from a test: the arguments as
// JSON text (read like the page's, duplicate keys remembered) and the answer
// as {ok, text}. Also a stand-in engine that keeps a run alive until it is
// cancelled, for the commands whose answers depend on a run existing.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "lib/app_state.hpp"
#include "lib/router.hpp"
#include "lib/run_commands.hpp"
#include "platform/json_duplicates.hpp"

namespace zelmor::command_testing {

struct Result {
  bool ok = false;   // resolved, else rejected
  std::string text;  // the JSON text or the error text
  bool operator==(const Result&) const = default;
};

inline Result ok(std::string text) { return {true, std::move(text)}; }
inline Result err(std::string text) { return {false, std::move(text)}; }

inline std::ostream& operator<<(std::ostream& out, const Result& r) { return out << (r.ok ? "ok " : "err ") << r.text; }

class CapturingReply : public platform::CommandReply {
 public:
  void resolve(std::string json_text) override { result = Result{true, std::move(json_text)}; }
  void reject(std::string message) override { result = Result{false, std::move(message)}; }
  std::optional<Result> result;
};

// A synchronous command's answer; a name the router does not know answers
// the shell's not-found text.
inline Result call(AppState& state, const std::string& name, const std::string& args_json = "{}") {
  platform::CommandRequest request;
  request.name = name;
  request.args = parse_json_marking_duplicates(args_json);
  auto reply = std::make_shared<CapturingReply>();
  request.reply = reply;
  if (!dispatch_command(state, request)) return err(command_not_found(name));
  return reply->result.value_or(err("no answer"));
}

// Starts a run whose engine publishes nothing and ends when cancelled (the
// service's teardown cancels it).
inline void start_idle_run(AppState& state) {
  auto service = state.service.lock();
  auto refusal = start_run(*service, RunMode::Full, [](RunRequest request) {
    while (!request.shared->cancel.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  if (refusal) throw std::runtime_error(*refusal);
}

}  // namespace zelmor::command_testing
