#pragma once
// The whole life of the engine thread: construct, reduce, anneal, validate,
// publish. Progress and the result go only into the request's SharedProgress.
#include <cstdint>
#include <exception>

#include "engine/progress.hpp"

namespace zelmor {

// Running out of memory ends the run Interrupted, with `out_of_memory` set
// and an empty, invalid result; any other failure ends it through
// end_failed_run.
void run_engine(RunRequest request);
// The same with a cap on what the run may take: a run whose lists at their
// peak would need more ends at once as out of memory.
void run_engine(RunRequest request, std::uint64_t memory_limit);

// The end of a run that a fault cut short: Interrupted, with nothing valid
// (an empty result that leaves every formation uncovered), so that the run
// service joins it like any other; `out_of_memory` when the fault was a
// failed allocation. The fault goes to standard error. An end already
// published is kept.
void end_failed_run(SharedProgress& shared, const ParamsDto& params, std::exception_ptr fault);

}  // namespace zelmor
