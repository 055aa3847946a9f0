#pragma once
// The update commands through the real router, inside a stand-in shell: the
// managed pending-update state, updater settings pointing at the local test
// server, and the events the page would get.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lib/app_state.hpp"
#include "platform/shell.hpp"
#include "update/pending.hpp"

namespace zelmor::testing {

struct Answer {
  bool ok = false;
  std::string text;  // JSON text, or the error text
};

class TestApp final : public platform::AppHandle {
 public:
  // `endpoint` is the URL template; the key is the tests' release key. The
  // test server's authority is trusted unless told otherwise.
  explicit TestApp(const std::string& endpoint, bool trust_test_ca = true);

  std::shared_ptr<platform::Window> get_window(std::string_view) override { return nullptr; }
  void run_on_main(std::function<void()> f) override { f(); }
  void exit(int code) override { exits.push_back(code); }
  void pre_exit_cleanup() override { ++cleanups; }
  void undo_pre_exit_cleanup() override { ++undone_cleanups; }
  void emit(const std::string& event, const std::string& payload) override;
  const platform::AppConfig& config() const override { return config_; }
  const platform::ManagedStates& states() const override { return states_; }
  platform::Plugin* plugin(std::string_view) override { return nullptr; }

  update::Pending& pending() { return *states_.get<update::Pending>(); }
  // The "updater" entry of the configuration; each command reads it afresh.
  nlohmann::json& updater_config() { return config_.plugins["updater"]; }
  // Sends the command and waits for its answer.
  Answer call(const std::string& name, const nlohmann::json& args = nlohmann::json::object());
  // Starts the command; the answer comes later through wait().
  std::shared_ptr<class WaitingReply> start(const std::string& name,
                                            const nlohmann::json& args = nlohmann::json::object());
  // The "update-progress" payloads so far.
  std::vector<nlohmann::json> progress();

  std::vector<int> exits;
  int cleanups = 0;
  int undone_cleanups = 0;

 private:
  platform::AppConfig config_;
  platform::ManagedStates states_;
  AppState state_;
  std::mutex events_mutex_;
  std::vector<std::pair<std::string, std::string>> events_;
};

class WaitingReply final : public platform::CommandReply {
 public:
  void resolve(std::string json_text) override { settle({true, std::move(json_text)}); }
  void reject(std::string message) override { settle({false, std::move(message)}); }
  Answer wait();

 private:
  void settle(Answer a);
  std::mutex mutex_;
  std::condition_variable ready_;
  std::optional<Answer> answer_;
};

}  // namespace zelmor::testing
