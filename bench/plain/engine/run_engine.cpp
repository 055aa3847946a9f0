/*
 * Runs one engine job to its end in the calling thread. It checks any continued games, builds the
 * working state, and either constructs and reduces a design or loads the given games. It then
 * optionally anneals, validates the result and writes it into the shared Progress with its
 * complete flag. A failed allocation or length error during any of this publishes an empty,
 * invalid result instead. Every path ends with one final write under the shared lock.
 */
#include "engine/run_engine.hpp"

#include <new>
#include <stdexcept>
#include <utility>

#include "engine/annealing.hpp"
#include "engine/engine_phases.hpp"
#include "engine/publication.hpp"
#include "engine/subset_walk.hpp"

namespace zelmor {

namespace {

constexpr std::uint64_t kFreshSeedMask = 0xa5a55a5a;

// A random design of one game fewer than the best, in a state of its own that
// inherits the run's clock, best and counters. The old lists are released
// first so that the run never holds two sets of per-formation lists.
void start_fresh_design(EngineState& state, const RunRequest& request, std::uint64_t memory_limit) {
  const EngineClock::time_point started_at = state.started_at;
  Wheel best = std::move(state.best);
  const std::uint64_t best_total = state.best_total;
  const std::uint64_t moves = state.moves;
  const std::uint64_t moved = state.moved;
  const std::uint64_t deleted = state.deleted;
  const std::uint64_t max_total = state.max_total;
  state = EngineState{};
  // XOR with the mask gives the fresh design a random stream apart from the one seeded by the
  // run's own seed.
  state = new_engine_state(request.params, request.seed ^ kFreshSeedMask, memory_limit);
  state.started_at = started_at;
  state.best = std::move(best);
  state.best_total = best_total;
  state.moves = moves;
  state.moved = moved;
  state.deleted = deleted;
  const unsigned v = request.params.v;
  const unsigned k = request.params.k;
  // A best of 12 games gives a random start of 11 games for the annealing to complete.
  for (std::uint64_t i = 0; i + 1 < best_total; ++i) {
    NumberMask game = 0;
    while (bit_count(game) < k) game |= NumberMask{1} << state.rng.next_index(v);
    add_game(state, game);
  }
  // Set after the adds, so the run's figure is kept whatever the adds recorded.
  state.max_total = max_total;
}

AnnealSettings anneal_settings(const RunRequest& request) {
  return AnnealSettings{request.iterations, request.start_temperature, request.cooling, request.time_limit};
}

// Construction, reduction and annealing; returns the end phase.
Phase build_design(EngineState& state, const RunRequest& request, std::uint64_t memory_limit) {
  SharedProgress& shared = *request.shared;
  // A phase that stopped without a cancel request, such as on the time limit, ends as Done.
  auto stopped = [&] { return shared.cancel.load(std::memory_order_relaxed) ? Phase::Interrupted : Phase::Done; };
  // An empty initial_games list runs like a fresh run.
  const bool resume = request.initial_games && !request.initial_games->empty();
  if (resume) {
    for (const NumberMask game : *request.initial_games) add_game(state, game);
    // Reduction does not run in Continue mode, so the redundancy list the adds filled is dropped.
    state.redundant.clear();
    record_best(state);
  } else {
    if (!construct_wheel(state, shared)) return stopped();
    if (!reduce_wheel(state, shared, request)) return stopped();
  }
  if (!request.anneal) return Phase::Done;
  // Only fresh runs with a recorded best of at least 3 games restart from a random design. That
  // design therefore has at least 2 games. Continue mode anneals the given games as they are.
  if (!resume && state.best_total >= 3 && state.best_total != kNoBest) start_fresh_design(state, request, memory_limit);
  return run_annealing(state, shared, anneal_settings(request)) ? Phase::Done : stopped();
}

// Games the state can hold: k numbers of 1..v each.
bool games_fit(const Wheel& games, const ParamsDto& p) {
  const NumberMask all = full_mask(p.v);
  for (const NumberMask game : games) {
    // With v = 25 and k = 15, one game holding number 26, or holding 14 numbers, refuses the whole
    // list.
    if ((game & ~all) != 0 || bit_count(game) != p.k) return false;
  }
  return true;
}

// What a run that could not hold its working state publishes: an empty,
// invalid result that leaves every formation uncovered.
void publish_empty_result(SharedProgress& shared, const RunRequest& request, EngineClock::time_point started_at) {
  const BinomialTable binomial;
  Progress& p = shared.progress;
  std::lock_guard guard(shared.lock);
  p.phase = shared.cancel.load(std::memory_order_relaxed) ? Phase::Interrupted : Phase::Done;
  p.best.clear();
  p.total = p.best_total = 0;
  p.target = 0;
  p.max_total = p.moves = p.moved = p.deleted = 0;
  // Every formation, C(v, m) of them, counts as uncovered.
  p.uncovered = binomial(request.params.v, request.params.m);
  p.elapsed = std::chrono::duration_cast<Duration>(EngineClock::now() - started_at);
  p.complete = 0;
}

}  // namespace

void run_engine_limited(RunRequest request, std::uint64_t memory_limit) {
  const EngineClock::time_point started_at = EngineClock::now();
  // Applied first, so the annealing settings read the budgeted count and cooling.
  apply_time_budget(request);
  SharedProgress& shared = *request.shared;
  if (request.initial_games && !games_fit(*request.initial_games, request.params)) {
    publish_empty_result(shared, request, started_at);
    return;
  }
  try {
    EngineState state = new_engine_state(request.params, request.seed, memory_limit);
    const Phase end = build_design(state, request, memory_limit);

    publish_validation_marker(shared);
    // An empty best means no complete design was recorded. The current games, sorted, are
    // published and validated instead.
    Wheel result = state.best.empty() ? sorted_games(state) : state.best;
    // Validity comes from a full coverage check of the result, not from the engine's own counts.
    const bool valid = is_covering(request.params, result);
    const Duration elapsed = elapsed_since_start(state);
    std::lock_guard guard(shared.lock);
    Progress& p = shared.progress;
    p.phase = end;
    p.total = p.best_total = result.size();
    p.target = 0;
    p.max_total = state.max_total;
    p.moves = state.moves;
    p.moved = state.moved;
    p.deleted = state.deleted;
    p.uncovered = valid ? 0 : state.uncovered.size();
    p.elapsed = elapsed;
    p.complete = valid ? 1 : 0;
    p.best = std::move(result);
  } catch (const std::bad_alloc&) {
    publish_empty_result(shared, request, started_at);
  } catch (const std::length_error&) {
    publish_empty_result(shared, request, started_at);
  }
}

void run_engine(RunRequest request) {
  // No memory limit.
  run_engine_limited(std::move(request), std::numeric_limits<std::uint64_t>::max());
}

}  // namespace zelmor
