/*
 * Turns the engine's working state into the run's shared Progress, and gives the phases their
 * clock checks. publish_progress copies the counters under the shared lock, and copies the best
 * design only when its size has changed. publish_validation_marker changes nothing but the phase.
 * apply_time_budget rewrites the request's annealing count and cooling, so it must run before
 * anything reads them.
 */
#include "engine/publication.hpp"

#include <algorithm>
#include <cmath>

namespace zelmor {

const char* phase_label(Phase phase) {
  switch (phase) {
    case Phase::Initial: return "Início";
    case Phase::Constructing: return "Construindo";
    case Phase::Reducing: return "Reduzindo";
    case Phase::Annealing: return "Annealing";
    case Phase::Validating: return "Validando";
    case Phase::Done: return "Concluído";
    case Phase::Interrupted: return "Interrompido";
  }
  return "";
}

Duration elapsed_since_start(const EngineState& state) {
  const auto elapsed = EngineClock::now() - state.started_at;
  // A clock that reads earlier than started_at gives zero, so the published elapsed time is never
  // negative.
  return elapsed.count() < 0 ? Duration{0} : std::chrono::duration_cast<Duration>(elapsed);
}

bool time_limit_reached(const EngineState& state, const std::optional<Duration>& limit) {
  return limit.has_value() && elapsed_since_start(state) >= *limit;
}

void apply_time_budget(RunRequest& request) {
  if (!request.time_limit || request.iterations != kDefaultIterations) return;
  const double seconds = std::chrono::duration<double>(*request.time_limit).count();
  // A 10 s limit gives 5,000,000 moves. A 2 s limit would give 1,000,000, which is raised to
  // 2,000,000. A 60 s limit would give 30,000,000, which is cut to 20,000,000.
  const double moves = std::clamp(seconds * 500'000.0, 2'000'000.0, 20'000'000.0);
  request.iterations = static_cast<std::uint64_t>(moves);
  // cooling^iterations = e^-10, so over one pass the temperature falls by the same factor whatever
  // the count.
  request.cooling = std::exp(-10.0 / static_cast<double>(request.iterations));
}

void publish_progress(const EngineState& state, SharedProgress& shared, Phase phase, double temperature,
                      std::uint64_t target, std::uint64_t way) {
  const Duration elapsed = elapsed_since_start(state);
  std::lock_guard guard(shared.lock);
  Progress& p = shared.progress;
  p.phase = phase;
  p.total = state.game_count;
  p.max_total = state.max_total;
  p.moves = state.moves;
  p.moved = state.moved;
  p.deleted = state.deleted;
  p.uncovered = state.uncovered.size();
  p.temperature = temperature;
  p.target = target;
  p.way = way;
  p.elapsed = elapsed;
  // Until a complete design exists, best_total and best keep their earlier values: 0 and empty on
  // a new Progress.
  if (state.best_total != kNoBest) {
    p.best_total = state.best_total;
    // best only shrinks, so an unchanged size means an unchanged design.
    if (p.best.size() != state.best.size()) p.best = state.best;
  }
}

void publish_validation_marker(SharedProgress& shared) {
  std::lock_guard guard(shared.lock);
  shared.progress.phase = Phase::Validating;
}

}  // namespace zelmor
