#pragma once
// The asynchronous task runtime: a pool of workers and a blocking pool for
// long computations (the hits scan) and network calls. One per process,
// created on first use and never torn down, so a task still running at exit
// ends with the process instead of holding it up.
#include <cstddef>
#include <functional>

#include "lib/command.hpp"

namespace zelmor {

class AsyncRuntime {
 public:
  virtual ~AsyncRuntime() = default;
  // Runs `work` on the given pool; it must not let an exception escape.
  virtual void post(Pool pool, std::function<void()> work) = 0;
};

AsyncRuntime& async_runtime();

}  // namespace zelmor
