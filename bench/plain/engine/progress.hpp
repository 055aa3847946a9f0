#pragma once
// What the engine thread shares with the rest of the program: its published
// progress under a lock of its own, and the cancel flag.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/number_mask.hpp"
#include "engine/params.hpp"

namespace zelmor {

enum class Phase : std::uint8_t {
  Initial = 0,
  Constructing = 1,
  Reducing = 2,
  Annealing = 3,
  Validating = 4,
  Done = 5,
  Interrupted = 6,
};

// "Início", "Construindo", ... as the snapshot shows them.
const char* phase_label(Phase phase);

using Duration = std::chrono::nanoseconds;

struct Progress {
  Wheel best;                    // best complete design so far; after the end, the result
  Duration elapsed{0};           // since the working state was created
  std::uint64_t total = 0;       // games in the current design; after the end, the result's size
  std::uint64_t best_total = 0;  // size of the best complete design, 0 until one exists
  std::uint64_t max_total = 0;   // largest design size of the run so far
  std::uint64_t moves = 0;       // local moves tried
  std::uint64_t moved = 0;       // exchanges performed
  std::uint64_t deleted = 0;     // games removed
  std::uint64_t way = 0;         // formations walked by the construction; 0 later
  std::uint64_t uncovered = 0;   // formations the current design leaves uncovered
  double temperature = 0.0;      // annealing temperature; 0 in other phases
  std::uint64_t target = 0;      // size the annealing is completing; 0 in other phases
  std::uint8_t complete = 2;     // 2: no final result yet; 1: result validated; 0: it failed
  Phase phase = Phase::Initial;
};

// One per run; shared by the engine thread and the run service, and released
// by whichever lets go last.
struct SharedProgress {
  std::mutex lock;                  // guards `progress` only; taken inside the main lock, never around it
  Progress progress;                // the engine's last publication
  std::atomic<bool> cancel{false};  // stop request; never cleared

  Progress copy() {
    std::lock_guard guard(lock);
    return progress;
  }
};

struct RunRequest {
  std::optional<Wheel> initial_games;  // present and not empty: Continue mode
  std::uint64_t seed = 0;
  std::uint64_t effort = 40;              // reduction budget factor
  std::uint64_t iterations = 20'000'000;  // annealing moves per pass
  double start_temperature = 1.0;
  double cooling = 0.9999995;
  std::optional<Duration> time_limit;
  std::shared_ptr<SharedProgress> shared;
  ParamsDto params;  // already validated
  bool anneal = true;
};

}  // namespace zelmor
