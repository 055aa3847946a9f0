#pragma once
// What the engine writes into its run's SharedProgress, how often, and the
// time budget that shapes the annealing of a run with a time limit.
#include <cstdint>
#include <optional>

#include "engine/engine_state.hpp"
#include "engine/progress.hpp"

namespace zelmor {

// Steps between publications, per phase.
inline constexpr std::uint64_t kConstructionPeriod = 4096;
inline constexpr std::uint64_t kReductionPeriod = 256;
inline constexpr std::uint64_t kAnnealingPeriod = 2048;

// The request's annealing count that the time budget may replace.
inline constexpr std::uint64_t kDefaultIterations = 20'000'000;

// now - started_at, or 0 when the clock reads earlier.
Duration elapsed_since_start(const EngineState& state);

// Whether a time limit is set and the run's elapsed time has reached it.
bool time_limit_reached(const EngineState& state, const std::optional<Duration>& limit);

// With a time limit and the default count, 500,000 moves per second of the
// limit (2,000,000..20,000,000) and a cooling that spans e^-10 per pass.
void apply_time_budget(RunRequest& request);

void publish_progress(const EngineState& state, SharedProgress& shared, Phase phase, double temperature,
                      std::uint64_t target, std::uint64_t way);

// Phase 4 and nothing else.
void publish_validation_marker(SharedProgress& shared);

}  // namespace zelmor
