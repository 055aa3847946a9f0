#pragma once
// The application state shared by every command: the run service behind the
// main lock, the registered hits scan and the system monitor behind locks of
// their own. The three locks are independent; a command holds at most one.
#include <atomic>
#include <optional>

#include "engine/params.hpp"
#include "lib/guarded.hpp"
#include "lib/system_monitor.hpp"
#include "service/hits_job.hpp"
#include "service/options.hpp"
#include "service/run_service.hpp"

namespace zelmor {

// v 15, k 6, t 4, m 5.
ParamsDto default_params();
// Automatic stop on, 30 s, warn before clearing, seed 59087.
Options default_options();

struct AppState {
  // A saved session is the user's settings from the program's last life, so
  // it is taken once, before this life has any of its own: by the first
  // restaurar_sessao, or by none once a snapshot went out. From then on the
  // host holds what the page shows and saves, and a page loaded again (its
  // web process died, or another window of the program saved other settings)
  // must not replace the wheel with an older session. Main thread only.
  std::atomic<bool> session_settled{false};
  // Declared in reverse so that they are torn down in the order service,
  // hits job, monitor: the run service's teardown waits for its engine first.
  Guarded<SystemMonitor> monitor{"monitor"};  // process id and system readings
  Guarded<HitsJobs> hits_job{"hits job"};     // the registered hits scan, and all running
  Guarded<RunService> service{"main", default_params(), default_options()};  // the main lock

  AppState() = default;
  AppState(ParamsDto params, Options options);
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;
  ~AppState();
};

}  // namespace zelmor
