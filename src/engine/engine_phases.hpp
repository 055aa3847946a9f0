#pragma once
// The constructive rule, the reduction and the validation that run_engine
// strings together, one file each.
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "engine/engine_state.hpp"
#include "engine/progress.hpp"

namespace zelmor {

// One pass over the formations, adding a game for each one still uncovered.
// False when the cancel flag stopped it. The time limit is not looked at:
// a walk cut short would leave formations uncovered, and a timed run still
// owes the user a complete wheel.
bool construct_wheel(EngineState& state, SharedProgress& shared);

// What a reduction leaves of the per-formation counts: all of them (kKept),
// or, for a run, only what the run goes on to read (kAsTheRunNeeds): the
// counts are let go unless the annealing works on this very design. A Rule
// run reads nothing more of them, and counting the XORs afresh took 1.3 %
// of Rule (35,6,3,6).
enum class CountsAfterReduction { kKept, kAsTheRunNeeds };

// Drops redundant games and makes coverage-preserving exchanges until its
// budget ends (true); false when the cancel flag or the time limit stopped it.
bool reduce_wheel(EngineState& state, SharedProgress& shared, const RunRequest& request,
                  CountsAfterReduction counts = CountsAfterReduction::kKept);

// Whether the annealing that follows a reduction works on the reduced design
// itself (a best of fewer than three games) rather than on a fresh one.
bool anneals_in_place(const EngineState& state, const RunRequest& request);

// Replaces the state by a random design of one game fewer than its best, in
// a fresh state that keeps the run's clock, best and counters. False when the
// cancel flag or the time limit stopped it before the design was whole.
bool start_fresh_design(EngineState& state, const RunRequest& request, std::uint64_t memory_limit);

// Whether every m-subset of 1..v meets some game of the wheel in at least t
// numbers; an empty wheel is not a covering. Nothing when `stop` answered
// true, which it is asked every `work_per_look` formations ranked, as often
// as a phase publishes. May throw std::bad_alloc.
std::optional<bool> is_covering(const ParamsDto& params, const Wheel& wheel, const std::function<bool()>& stop = {},
                                std::uint64_t work_per_look = kWorkPerPublication);

// run_engine with a cap on the bytes of the per-formation lists; beyond it
// the run ends as if memory had run out.
void run_engine_limited(RunRequest request, std::uint64_t memory_limit);

}  // namespace zelmor
