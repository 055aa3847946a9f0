/*
 * Drives update commands through the real router against an app that records exits, cleanups and
 * emitted events. The constructor writes the updater settings (endpoint, release key setting,
 * Windows install options) and registers a Pending state. start builds a request whose reply is a
 * WaitingReply, and call blocks on that reply until a command resolves or rejects it. A
 * WaitingReply keeps only its first answer.
 */
#include "update/support/test_app.hpp"

#include "lib/router.hpp"
#include "update/settings.hpp"
#include "update/support/update_fixture.hpp"

namespace zelmor::testing {

TestApp::TestApp(const std::string& endpoint, bool trust_test_ca) {
  config_.product_name = "Zelmor";
  config_.version = "0.1.1";
  config_.plugins["updater"] = {
      {"endpoints", {endpoint}},
      {"pubkey", release_key().setting()},
      {"windows", {{"installMode", "basicUi"}, {"installerArgs", {"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART"}}}},
  };
  // The test CA file is set only when trusted, so a test can leave it out to see the TLS check
  // fail.
  if (trust_test_ca) config_.plugins["updater"][update::kTestCaKey] = update_server().ca_file();
  // pending() dereferences this state, so it must be registered before any command or accessor
  // runs.
  states_.manage(std::make_shared<update::Pending>());
}

void TestApp::emit(const std::string& event, const std::string& payload) {
  std::lock_guard lock(events_mutex_);
  events_.emplace_back(event, payload);
}

std::vector<nlohmann::json> TestApp::progress() {
  std::lock_guard lock(events_mutex_);
  std::vector<nlohmann::json> out;
  for (const auto& [event, payload] : events_) {
    if (event == "update-progress") out.push_back(nlohmann::json::parse(payload));
  }
  return out;
}

std::shared_ptr<WaitingReply> TestApp::start(const std::string& name, const nlohmann::json& args) {
  auto reply = std::make_shared<WaitingReply>();
  platform::CommandRequest request;
  request.name = name;
  request.args = args;
  request.app = this;
  request.reply = reply;
  // When no command has that name, the reply is rejected here, so wait() still returns.
  if (!dispatch_command(state_, request)) reply->reject(command_not_found(name));
  return reply;
}

Answer TestApp::call(const std::string& name, const nlohmann::json& args) { return start(name, args)->wait(); }

Answer WaitingReply::wait() {
  std::unique_lock lock(mutex_);
  // The predicate covers an answer set before wait() began as well as spurious wakeups.
  ready_.wait(lock, [this] { return answer_.has_value(); });
  return *answer_;
}

void WaitingReply::settle(Answer a) {
  {
    std::lock_guard lock(mutex_);
    // The first resolve or reject wins and later ones are dropped.
    if (answer_) return;
    answer_ = std::move(a);
  }
  ready_.notify_all();
}

}  // namespace zelmor::testing
