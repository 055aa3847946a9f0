#pragma once
// The own process id and the system-information reader, kept in the
// application state behind the monitor lock. Built once with the state.
namespace zelmor {

struct SystemMonitor {};

}  // namespace zelmor
