/*
 * Holds the host's two page commands and the static table that registers both as synchronous: one
 * reveals the calling window, the other stops the engine and then ends the program.
 */
#include "lib/host/host_commands.hpp"

#include "lib/app_state.hpp"
#include "platform/fatal.hpp"
#include "platform/shell.hpp"
#include "platform/window.hpp"

namespace zelmor {

Answer janela_pronta(AppState&, const platform::CommandRequest& request) {
  if (request.window != nullptr) {
    (void)request.window->show();
    (void)request.window->set_focus();
  }
  return Answer::null();
}

void stop_engine_and_exit(AppState& st, platform::AppHandle* app) {
  {
    // The inner block releases the main lock once the engine has stopped, before the exit is
    // requested.
    auto service = st.service.lock();
    stop_and_wait(*service);
  }
  if (app != nullptr) {
    app->exit(0);
  } else {
    // Outside the shell there is no loop to ask.
    platform::exit_process(0);
  }
}

Answer shutdown_and_exit(AppState& st, const platform::CommandRequest& request) {
  stop_engine_and_exit(st, request.app);
  return Answer::null();
}

std::span<const CommandEntry> host_commands() {
  static constexpr CommandEntry entries[] = {
      sync_command("janela_pronta", janela_pronta),
      sync_command("shutdown_and_exit", shutdown_and_exit),
  };
  return entries;
}

}  // namespace zelmor
