#pragma once
// The whole life of the engine thread: construct, reduce, anneal, validate,
// publish. Progress and the result go only into the request's SharedProgress.
#include <exception>

#include "engine/progress.hpp"

namespace zelmor {

// Any failure but a lack of memory (which ends in an empty, invalid result
// of phase Done) ends the run through end_failed_run.
void run_engine(RunRequest request);

// The end of a run that a fault cut short, told apart from running out of
// memory by its phase: Interrupted, with nothing valid (an empty result that
// leaves every formation uncovered), so that the run service joins it like
// any other. The fault goes to standard error. An end already published is
// kept.
void end_failed_run(SharedProgress& shared, const ParamsDto& params, std::exception_ptr fault);

}  // namespace zelmor
