/*
 * Writes the fatal message to standard error, then ends the process through exit_process. That
 * flushes both standard streams, then std::_Exit skips atexit handlers and static destructors.
 */
#include "platform/fatal.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zelmor::platform {

void fatal_stop(std::string_view message) {
  // The precision form prints exactly message.size() bytes, so the view needs no terminating null.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  exit_process(kFatalExitCode);
}

void exit_process(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(code);
}

}  // namespace zelmor::platform
