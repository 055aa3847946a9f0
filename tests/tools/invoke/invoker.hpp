#pragma once
// A running zelmor-invoke with its standard input and output on pipes.
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zelmor::testing {

class Invoker {
 public:
  // `args` go to zelmor-invoke's command line.
  explicit Invoker(const std::vector<std::string>& args = {});
  ~Invoker();
  Invoker(const Invoker&) = delete;
  Invoker& operator=(const Invoker&) = delete;

  // Sends one line and returns the one line answered; event lines that come
  // before it are kept in events().
  std::string line(const std::string& text);
  // {"cmd": name, "args": args} and its parsed answer line.
  nlohmann::json call(const std::string& name, const nlohmann::json& args = nlohmann::json::object());
  // The "ok" value of a call that must succeed.
  nlohmann::json ok(const std::string& name, const nlohmann::json& args = nlohmann::json::object());
  // Sends a line that gets no answer.
  void send(const std::string& text);
  // Polls snapshot every `every_ms` until the run has been joined; returns that snapshot.
  nlohmann::json wait_idle(int every_ms = 20);
  // Polls until the snapshot's phase reads `phase` while running; false when the run ended first.
  bool wait_phase(const std::string& phase);
  const std::vector<nlohmann::json>& events() const { return events_; }
  // Closes the runner's input, so that it ends once it has answered what it got.
  void close_input();
  // Whatever the runner prints until it ends.
  std::string rest();
  // Closes the runner's input and returns its exit status.
  int close();

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
  std::vector<nlohmann::json> events_;
};

}  // namespace zelmor::testing
