#pragma once
// The host's own commands: the page's reveal handshake and the shutdown that
// stops a running engine before the process exits.
#include <span>

#include "lib/command.hpp"
#include "platform/shell.hpp"

namespace zelmor {

// janela_pronta: shows and focuses the calling window; answers null.
Answer janela_pronta(AppState& st, const platform::CommandRequest& request);
// shutdown_and_exit: cancels the run, waits for the engine thread under the
// main lock, then asks the loop to end with exit code 0; answers null.
Answer shutdown_and_exit(AppState& st, const platform::CommandRequest& request);

// What shutdown_and_exit does, also for a close request that no page
// answers (none has loaded, or its web process died): cancels the run, waits
// for the engine thread under the main lock, then asks the loop to end with
// exit code 0 (ends the process at once without a loop to ask).
void stop_engine_and_exit(AppState& st, platform::AppHandle* app);

std::span<const CommandEntry> host_commands();

}  // namespace zelmor
