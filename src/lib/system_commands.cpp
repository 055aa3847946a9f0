// maquina and leitura_sistema: the system monitor's records under its lock.
#include "lib/command_groups.hpp"

#include "lib/app_state.hpp"
#include "lib/system_monitor.hpp"

namespace zelmor {

namespace {

Answer maquina(AppState& state, const platform::CommandRequest&) {
  // machine_info refreshes nothing, so this answers the figures as of the reader's last refresh.
  return Answer::value(to_json_text(machine_info(*state.monitor.lock())));
}

Answer leitura_sistema(AppState& state, const platform::CommandRequest&) {
  // system_reading refreshes usage, memory and the own process first, so each call changes the
  // monitor's state.
  return Answer::value(to_json_text(system_reading(*state.monitor.lock())));
}

// Two synchronous entries, returned by system_commands() as a span.
constexpr CommandEntry kSystemCommands[] = {
    sync_command("maquina", maquina),
    sync_command("leitura_sistema", leitura_sistema),
};

}  // namespace

std::span<const CommandEntry> system_commands() { return kSystemCommands; }

}  // namespace zelmor
