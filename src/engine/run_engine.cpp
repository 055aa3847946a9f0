#include "engine/run_engine.hpp"

#include <cstdio>
#include <exception>
#include <new>
#include <utility>

#include "engine/annealing.hpp"
#include "engine/engine_phases.hpp"
#include "engine/publication.hpp"
#include "engine/subset_walk.hpp"

namespace zelmor {

namespace {

constexpr std::uint64_t kFreshSeedMask = 0xa5a55a5a;

}  // namespace

void end_failed_run(SharedProgress& shared, const ParamsDto& params, std::exception_ptr fault) {
  bool out_of_memory = false;
  try {
    std::rethrow_exception(fault);
  } catch (const std::bad_alloc&) {
    out_of_memory = true;
    std::fprintf(stderr, "zelmor: the engine run ran out of memory\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zelmor: the engine run failed: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "zelmor: the engine run failed\n");
  }
  const BinomialTable binomial;
  std::lock_guard guard(shared.lock);
  Progress& p = shared.progress;
  // A run that had already published its end keeps it.
  if (p.phase == Phase::Done || p.phase == Phase::Interrupted) return;
  p.phase = Phase::Interrupted;
  p.best.clear();
  p.total = p.best_total = 0;
  p.target = 0;
  p.uncovered = binomial(params.v, params.m);
  p.complete = 0;
  p.out_of_memory = out_of_memory;
}

// The old lists are released first so that the run never holds two sets of
// per-formation lists.
bool start_fresh_design(EngineState& state, const RunRequest& request, std::uint64_t memory_limit) {
  const EngineClock::time_point started_at = state.started_at;
  BestWheel best = std::move(state.best_wheel());
  const RunCounters counters = state.counters();
  const std::uint64_t work_per_publication = state.work_per_publication;
  SharedProgress& shared = *request.shared;
  state = EngineState{};
  std::optional<EngineState> fresh =
      new_engine_state(request.params, request.seed ^ kFreshSeedMask, memory_limit, shared.cancel);
  // Stopped while setting up: what the run keeps is its best and counters.
  if (fresh) state = std::move(*fresh);
  state.started_at = started_at;
  state.best_wheel() = std::move(best);
  state.counters() = counters;
  state.work_per_publication = work_per_publication;
  if (!fresh) return false;
  // While the fresh design is filled its own largest size is published; the
  // run's comes back after.
  state.max_total = 0;
  const std::uint64_t best_total = state.best_total;
  const unsigned v = request.params.v;
  const unsigned k = request.params.k;
  const std::uint64_t per_game = formations_per_game(state.binomial, request.params);
  PublicationPace pace(state.work_per_publication);
  for (std::uint64_t i = 0; i + 1 < best_total; ++i) {
    NumberMask game = 0;
    while (bit_count(game) < k) game |= NumberMask{1} << state.rng.next_index(v);
    add_game(state, game);
    // Thousands of wide games take as long as a construction.
    if (pace.work(per_game)) {
      publish_progress(state, shared, Phase::Annealing, request.start_temperature, best_total - 1, 0);
      if (shared.cancel.load(std::memory_order_relaxed) || time_limit_reached(state, request.time_limit)) {
        state.max_total = counters.max_total;
        return false;
      }
    }
  }
  state.max_total = counters.max_total;
  return true;
}

namespace {

AnnealSettings anneal_settings(const RunRequest& request) {
  return AnnealSettings{request.iterations, request.start_temperature, request.cooling, request.time_limit};
}

// Adds the games a run continues from; false when the cancel flag, looked
// at as often as a phase publishes, stopped it. Nothing is published: the
// run is still setting up.
bool load_games(EngineState& state, const RunRequest& request) {
  const std::uint64_t per_game = formations_per_game(state.binomial, request.params);
  PublicationPace pace(state.work_per_publication);
  for (const NumberMask game : *request.initial_games) {
    add_game(state, game);
    if (pace.work(per_game) && request.shared->cancel.load(std::memory_order_relaxed)) return false;
  }
  state.redundant.clear();
  record_best(state);
  return true;
}

Phase phase_by_cancel(const SharedProgress& shared) {
  return shared.cancel.load(std::memory_order_relaxed) ? Phase::Interrupted : Phase::Done;
}

// Construction, reduction and annealing; returns the end phase, or nothing
// when a stop came while the games to continue from were being loaded.
std::optional<Phase> build_design(EngineState& state, const RunRequest& request, std::uint64_t memory_limit) {
  SharedProgress& shared = *request.shared;
  auto stopped = [&] { return phase_by_cancel(shared); };
  const bool resume = request.initial_games && !request.initial_games->empty();
  if (resume) {
    if (!load_games(state, request)) return std::nullopt;
  } else {
    if (!construct_wheel(state, shared)) return stopped();
    if (!reduce_wheel(state, shared, request, CountsAfterReduction::kAsTheRunNeeds)) return stopped();
  }
  if (!request.anneal) return Phase::Done;
  if (!resume && !anneals_in_place(state, request) && !start_fresh_design(state, request, memory_limit)) {
    return stopped();
  }
  return run_annealing(state, shared, anneal_settings(request)) ? Phase::Done : stopped();
}

// Games the state can hold: k numbers of 1..v each.
bool games_fit(const Wheel& games, const ParamsDto& p) {
  const NumberMask all = full_mask(p.v);
  for (const NumberMask game : games) {
    if ((game & ~all) != 0 || bit_count(game) != p.k) return false;
  }
  return true;
}

// The end of a run with no design to give, so the current wheel stays as it
// was: `failed` (out of memory, games it cannot hold, a fault) publishes an
// invalid result that leaves every formation uncovered; otherwise (stopped
// while setting up) no result at all, as before the run began.
void publish_no_result(SharedProgress& shared, const RunRequest& request, EngineClock::time_point started_at,
                       Phase phase, bool failed, bool out_of_memory = false) {
  const BinomialTable binomial;
  Progress& p = shared.progress;
  std::lock_guard guard(shared.lock);
  p.phase = phase;
  p.best.clear();
  p.total = p.best_total = 0;
  p.target = 0;
  p.counters() = RunCounters{};
  p.uncovered = failed ? binomial(request.params.v, request.params.m) : 0;
  p.elapsed = std::chrono::duration_cast<Duration>(EngineClock::now() - started_at);
  p.complete = failed ? 0 : 2;
  p.out_of_memory = out_of_memory;
}

// Validates what the run built and publishes it as the run's result.
void publish_result(EngineState& state, const RunRequest& request, Phase end) {
  SharedProgress& shared = *request.shared;
  publish_validation_marker(shared);
  const bool recorded = !state.best.empty();
  Wheel result = recorded ? state.best : sorted_games(state);
  // A stop ends the walk within a publication period; then the engine's
  // exact counts answer: best is recorded only when nothing is uncovered.
  // The time limit does not cut it, so a timed run keeps its cross-check.
  const auto cut = [&] { return shared.cancel.load(std::memory_order_relaxed); };
  const std::optional<bool> checked = is_covering(request.params, result, cut, state.work_per_publication);
  const bool valid = checked ? *checked : recorded;
  const Duration elapsed = elapsed_since_start(state);
  std::lock_guard guard(shared.lock);
  Progress& p = shared.progress;
  p.phase = end;
  p.total = p.best_total = result.size();
  p.target = 0;
  p.counters() = state.counters();
  p.uncovered = valid ? 0 : state.uncovered.size();
  p.elapsed = elapsed;
  p.complete = valid ? 1 : 0;
  p.best = std::move(result);
}

}  // namespace

void run_engine_limited(RunRequest request, std::uint64_t memory_limit) {
  const EngineClock::time_point started_at = EngineClock::now();
  apply_time_budget(request);
  SharedProgress& shared = *request.shared;
  if (request.initial_games && !games_fit(*request.initial_games, request.params)) {
    publish_no_result(shared, request, started_at, phase_by_cancel(shared), true);
    return;
  }
  try {
    std::optional<EngineState> state = new_engine_state(request.params, request.seed, memory_limit, shared.cancel);
    if (!state) {
      publish_no_result(shared, request, started_at, Phase::Interrupted, false);
      return;
    }
    const std::optional<Phase> end = build_design(*state, request, memory_limit);
    if (!end) {
      publish_no_result(shared, request, started_at, Phase::Interrupted, false);
      return;
    }
    publish_result(*state, request, *end);
  } catch (const std::bad_alloc&) {
    // Not finished: what was built so far is gone with the memory it held.
    publish_no_result(shared, request, started_at, Phase::Interrupted, true, true);
  } catch (...) {
    end_failed_run(shared, request.params, std::current_exception());
  }
}

void run_engine(RunRequest request) {
  run_engine_limited(std::move(request), std::numeric_limits<std::uint64_t>::max());
}

void run_engine(RunRequest request, std::uint64_t memory_limit) {
  run_engine_limited(std::move(request), memory_limit);
}

}  // namespace zelmor
