#pragma once
// The export commands' bodies: files written from the whole wheel or from
// chosen rows, and the texts the export dialog and the clipboard take. All
// read the run service under the main lock; the file writes happen under it
// too, so the wheel cannot change between building the text and writing it.
#include <cstdint>
#include <string>
#include <vector>

#include "lib/command.hpp"
#include "lib/export_text.hpp"
#include "service/run_service.hpp"

namespace zelmor {

inline constexpr const char* kNothingToExport = "Não há fechamento para exportar.";
inline constexpr const char* kNoRowsChosen = "Nenhum jogo selecionado.";

// The export text of the whole wheel under the service's parameters.
std::string build_export_text(const RunService& service, ExportFormat format);

// `export`: writes the whole wheel and marks it exported; a failed write
// answers the rewritten system text and leaves `exported` as it was.
Answer export_wheel(RunService& service, const std::string& path, ExportFormat format);

// `export_rows`: writes the chosen rows; `exported` is left alone.
Answer write_selected_rows(AppState& state, const std::string& path, ExportFormat format,
                           const std::vector<std::uint64_t>& indices);

}  // namespace zelmor
