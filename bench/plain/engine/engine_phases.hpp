#pragma once
// The constructive rule, the reduction and the validation that run_engine
// strings together, one file each.
#include <cstdint>
#include <limits>

#include "engine/engine_state.hpp"
#include "engine/progress.hpp"

namespace zelmor {

// One pass over the formations, adding a game for each one still uncovered.
// False when the cancel flag stopped it.
bool construct_wheel(EngineState& state, SharedProgress& shared);

// Drops redundant games and makes coverage-preserving exchanges until its
// budget ends (true); false when the cancel flag or the time limit stopped it.
bool reduce_wheel(EngineState& state, SharedProgress& shared, const RunRequest& request);

// Whether every m-subset of 1..v meets some game of the wheel in at least t
// numbers; an empty wheel is not a covering. May throw std::bad_alloc.
bool is_covering(const ParamsDto& params, const Wheel& wheel);

// run_engine with a cap on the bytes of the per-formation lists; beyond it
// the run ends as if memory had run out.
void run_engine_limited(RunRequest request, std::uint64_t memory_limit);

}  // namespace zelmor
