#pragma once
// A command reply that keeps its one answer, and a helper that sends one
// request through the real router and waits for the answer.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "lib/app_state.hpp"
#include "platform/command.hpp"

namespace zelmor::testing {

struct Outcome {
  bool handled = false;  // the router knew the name
  bool ok = false;       // resolved (else rejected)
  std::string text;      // the JSON text or the error text
};

class RecordingReply final : public platform::CommandReply {
 public:
  void resolve(std::string json_text) override { settle(true, std::move(json_text)); }
  void reject(std::string message) override { settle(false, std::move(message)); }
  // Waits for the answer; counts how often the reply was answered.
  Outcome wait();
  int answers() const;

 private:
  void settle(bool ok, std::string text);
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::optional<Outcome> outcome_;
  int answers_ = 0;
};

// Dispatches `name` with `args` (JSON text) and waits for the answer.
Outcome invoke(AppState& state, const std::string& name, const std::string& args = "{}");

}  // namespace zelmor::testing
