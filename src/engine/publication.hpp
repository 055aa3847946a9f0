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

// Paces one phase's publications by its period of steps and by its work.
class PublicationPace {
 public:
  // `bound`: the formations ranked that call for a publication (the state's
  // work_per_publication).
  explicit PublicationPace(std::uint64_t bound) : bound_(bound) {}

  // Counts a step (in the state's step_count) that ranked about `work`
  // formations; true when the phase publishes now: the step count reached a
  // multiple of `period`, or the work since the last publication reached the
  // bound.
  bool step(EngineState& state, std::uint64_t period, std::uint64_t work) {
    work_ += work;
    if (++state.step_count % period != 0 && work_ < bound_) return false;
    work_ = 0;
    return true;
  }
  // Work outside the steps (the reduction's removals, the validation); true
  // when what was done since the last publication reached the bound.
  bool work(std::uint64_t work) {
    work_ += work;
    if (work_ < bound_) return false;
    work_ = 0;
    return true;
  }

 private:
  std::uint64_t bound_;     // formations ranked that call for a publication
  std::uint64_t work_ = 0;  // formations ranked since the last publication
};

// Formations a game meets in at least t numbers: what add_game, remove_game
// and the validation rank per game.
std::uint64_t formations_per_game(const BinomialTable& c, const ParamsDto& p);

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
