#pragma once
// The shell's fatal stop: the message goes to standard error and the process
// ends with exit code 101, without tearing anything down.
#include <string_view>

namespace zelmor::platform {

inline constexpr int kFatalExitCode = 101;

[[noreturn]] void fatal_stop(std::string_view message);

// Flushes the standard streams and ends the process with `code` at once; no
// destructor of a managed state runs.
[[noreturn]] void exit_process(int code);

}  // namespace zelmor::platform
