#pragma once
// An engine stand-in for command tests: it records the request it was given,
// runs until released or cancelled, and then publishes a chosen result.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/progress.hpp"
#include "lib/run_commands.hpp"

namespace zelmor::testing {

// What a run was given, besides its progress record.
struct SeenRequest {
  std::optional<Wheel> initial_games;
  std::optional<Duration> time_limit;
  bool anneal = false;
};

struct FakeEngine {
  std::atomic<bool> release{false};  // publish the end now
  std::mutex mutex;
  std::optional<SeenRequest> request;  // what the last run was given
  Wheel result{7, 11, 13};             // published as the run's best
  std::uint8_t complete = 1;           // published with it; 2 with no result is a run that gave none

  EngineMain main() {
    return [this](RunRequest r) {
      {
        std::lock_guard lock(mutex);
        request = SeenRequest{r.initial_games, r.time_limit, r.anneal};
      }
      while (!release.load() && !r.shared->cancel.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      std::lock_guard lock(r.shared->lock);
      Progress& p = r.shared->progress;
      p.best = result;
      p.best_total = result.size();
      p.total = result.size();
      p.complete = complete;
      p.phase = r.shared->cancel.load() ? Phase::Interrupted : Phase::Done;
    };
  }

  // Waits for the request of the run started since the last call.
  SeenRequest next_request() {
    for (;;) {
      {
        std::lock_guard lock(mutex);
        if (request) {
          SeenRequest r = std::move(*request);
          request.reset();
          return r;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

// Refreshes until the run has been joined.
inline void wait_joined(RunService& service) {
  while (service.worker) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    refresh_service(service);
  }
}

}  // namespace zelmor::testing
