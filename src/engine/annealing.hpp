#pragma once
// Simulated annealing over the working state: repair a design of `target`
// games by exchanging numbers, and each time nothing is left uncovered record
// it and delete the game that covers least on its own.
#include <cstdint>
#include <optional>

#include "engine/engine_state.hpp"
#include "engine/progress.hpp"

namespace zelmor {

struct AnnealSettings {
  std::uint64_t iterations = kDefaultIterations;        // moves per pass
  double start_temperature = kDefaultStartTemperature;  // temperature at the start of every pass
  double cooling = kDefaultCooling;                     // factor applied after every move
  std::optional<Duration> time_limit;                   // passes are unlimited when present
};

// True when it ended by itself (passes ran out, or fewer than two games);
// false when the cancel flag or the time limit stopped it.
bool run_annealing(EngineState& state, SharedProgress& shared, const AnnealSettings& settings);

}  // namespace zelmor
