#pragma once
// The whole life of the engine thread: construct, reduce, anneal, validate,
// publish. Progress and the result go only into the request's SharedProgress.
#include "engine/progress.hpp"

namespace zelmor {

void run_engine(RunRequest request);

}  // namespace zelmor
