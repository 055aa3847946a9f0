#pragma once
// Each group of commands lists its entries in its own file; command_table.cpp
// joins the lists. A new group adds its declaration here and one line there.
#include <span>

#include "lib/command.hpp"

namespace zelmor {

std::span<const CommandEntry> run_commands();     // snapshot, samples, start, stop, ...
std::span<const CommandEntry> param_commands();   // preview_params, set_params, ...
std::span<const CommandEntry> wheel_commands();   // tooltip_for, mark, restore, clear
std::span<const CommandEntry> query_commands();   // rows, count_with, ..., check_draw
std::span<const CommandEntry> export_commands();  // rows_text, ..., export_rows
std::span<const CommandEntry> hits_commands();    // hits, hits_progress, hits_cancel
std::span<const CommandEntry> system_commands();  // maquina, leitura_sistema
std::span<const CommandEntry> host_commands();    // janela_pronta, shutdown_and_exit
std::span<const CommandEntry> update_commands();  // update_check, update_download, update_install

}  // namespace zelmor
