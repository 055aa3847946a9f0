#pragma once
// The program's start-up: plug-ins, managed states, the command handler and
// the set-up hook, the configuration built on its own thread, then the
// event loop, which ends the process.
namespace zelmor::host {

[[noreturn]] void run();

}  // namespace zelmor::host
