#pragma once
// What a command body is: the answer it gives (the text of a JSON value, or
// an error text for the page) and its entry in the router's table. Bodies
// read their arguments with read_arg (args.hpp) before taking any lock; a
// read that fails throws ArgError, which the router answers. Refusals are
// returned as Answer::error, never thrown, so no lock is poisoned by them.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/command.hpp"

namespace zelmor {

struct AppState;

struct Answer {
  bool ok = true;    // resolve with `text` as JSON, else reject with it
  std::string text;  // the JSON text of the result, or the error text

  static Answer value(std::string json_text) { return {true, std::move(json_text)}; }
  static Answer null() { return {true, "null"}; }
  static Answer error(std::string message) { return {false, std::move(message)}; }
};

// Where an asynchronous body runs: the runtime's workers or its blocking pool.
enum class Pool { Worker, Blocking };

using SyncBody = Answer (*)(AppState&, const platform::CommandRequest&);
// Runs on the calling thread (reads the arguments, may throw ArgError) and
// returns the work that the runtime then runs and answers from.
using TaskBody = std::function<Answer()> (*)(AppState&, const platform::CommandRequest&);

struct CommandEntry {
  std::string_view name;     // exact, case-sensitive
  SyncBody body = nullptr;   // synchronous commands
  TaskBody task = nullptr;   // asynchronous commands
  Pool pool = Pool::Worker;  // where `task`'s work runs
};

constexpr CommandEntry sync_command(std::string_view name, SyncBody body) {
  return CommandEntry{name, body, nullptr, Pool::Worker};
}
constexpr CommandEntry task_command(std::string_view name, Pool pool, TaskBody task) {
  return CommandEntry{name, nullptr, task, pool};
}

}  // namespace zelmor
