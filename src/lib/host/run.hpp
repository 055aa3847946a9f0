#pragma once
// The program's start-up: plug-ins, managed states, the command handler and
// the set-up hook, the configuration built on its own thread, then the
// event loop, which ends the process.
#include <functional>

#include "lib/host/app_context.hpp"

namespace zelmor::host {

// `adjust` sees the built-in configuration before the shell is built from it;
// the program passes none, test programs point the updater at a local server.
[[noreturn]] void run(const std::function<void(AppContext&)>& adjust = {});

// Runs `generate` on a thread of its own with an 8 MiB stack and waits for it.
// A failure ends the process with exit code 101: a thread that cannot be
// created, or a generator that throws (one line on standard error).
AppContext build_context(const std::function<AppContext()>& generate);

}  // namespace zelmor::host
