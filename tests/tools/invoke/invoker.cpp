/*
 * Starts zelmor-invoke with posix_spawn, with its standard input and output on two pipes wrapped
 * in FILE streams. `line` writes one request and reads lines until one is not an event, keeping
 * the events for events(). call and ok build JSON requests on top of line, and wait_idle and
 * wait_phase poll snapshot through ok. close ends the input, reaps the child and turns its status
 * into an exit code.
 */
#include "invoker.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace zelmor::testing {

Invoker::Invoker(const std::vector<std::string>& args) {
  int in[2];
  int out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child gets the read end of `in` as stdin and the write end of `out` as stdout. Closing the
  // parent's ends in the child means that closing `to_` gives the child end of file.
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> words = {ZELMOR_INVOKE};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings in `words`, so `words` must live until posix_spawn returns.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const int rc = posix_spawn(&pid_, ZELMOR_INVOKE, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  if (rc != 0) throw std::runtime_error("cannot start " ZELMOR_INVOKE);
  to_ = fdopen(in[1], "w");
  from_ = fdopen(out[0], "r");
}

Invoker::~Invoker() { close(); }

void Invoker::send(const std::string& text) {
  std::fputs((text + "\n").c_str(), to_);
  std::fflush(to_);
}

std::string Invoker::line(const std::string& text) {
  send(text);
  for (;;) {
    std::string out;
    int c;
    while ((c = std::fgetc(from_)) != EOF && c != '\n') out += static_cast<char>(c);
    if (c == EOF) throw std::runtime_error("zelmor-invoke ended before answering " + text);
    // Lines that begin with {"event": are stored and the loop reads on; the first other line is
    // the answer.
    if (!out.starts_with("{\"event\":")) return out;
    events_.push_back(nlohmann::json::parse(out));
  }
}

void Invoker::close_input() {
  if (to_ != nullptr) std::fclose(to_);
  to_ = nullptr;
}

std::string Invoker::rest() {
  std::string out;
  int c;
  while ((c = std::fgetc(from_)) != EOF) out += static_cast<char>(c);
  return out;
}

nlohmann::json Invoker::call(const std::string& name, const nlohmann::json& args) {
  return nlohmann::json::parse(line(nlohmann::json{{"cmd", name}, {"args", args}}.dump()));
}

nlohmann::json Invoker::ok(const std::string& name, const nlohmann::json& args) {
  nlohmann::json answer = call(name, args);
  if (!answer.contains("ok")) throw std::runtime_error(name + " failed: " + answer.dump());
  return answer["ok"];
}

nlohmann::json Invoker::wait_idle(int every_ms) {
  for (;;) {
    nlohmann::json snap = ok("snapshot");
    if (!snap["running"].get<bool>()) return snap;
    std::this_thread::sleep_for(std::chrono::milliseconds(every_ms));
  }
}

bool Invoker::wait_phase(const std::string& phase) {
  for (;;) {
    nlohmann::json snap = ok("snapshot");
    if (!snap["running"].get<bool>()) return false;
    if (snap["phase"] == phase) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

int Invoker::close() {
  // pid_ is -1 after a first close, so the destructor's call returns at once without closing the
  // streams a second time.
  if (pid_ < 0) return -1;
  close_input();
  int status = 0;
  waitpid(pid_, &status, 0);
  std::fclose(from_);
  pid_ = -1;
  // A child ended by a signal reports 128 plus the signal number, as shells do.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace zelmor::testing
