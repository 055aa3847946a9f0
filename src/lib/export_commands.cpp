/*
 * Implements the export commands: each body reads its arguments with read_arg first, then reads
 * the run service's parameters and wheel. write_export turns a failed write into an error answer
 * and otherwise answers the number of games written. export sets the service's exported flag only
 * after a successful write; export_rows leaves it alone. The text commands answer their results as
 * JSON strings, and kExportCommands registers all six under their command names.
 */
#include "lib/export_commands.hpp"

#include "lib/app_state.hpp"
#include "lib/command_groups.hpp"
#include "lib/export_file.hpp"
#include "lib/query_args.hpp"
#include "platform/json_text.hpp"

namespace zelmor {

using nlohmann::ordered_json;

std::string build_export_text(const RunService& service, ExportFormat format) {
  return export_text_of(service.params, service.wheel, format);
}

namespace {

// Writes the text and answers the games written or the rewritten error.
Answer write_export(const std::string& path, const std::string& text, std::size_t games) {
  // write_whole_file gives back an error only on failure; that text is rewritten by io_error_text
  // for the page and no count is answered.
  if (std::optional<std::string> error = write_whole_file(path, text)) {
    return Answer::error(io_error_text(*error));
  }
  return Answer::value(std::to_string(games));
}

}  // namespace

Answer export_wheel(RunService& service, const std::string& path, ExportFormat format) {
  // An empty wheel is refused before any text is built or file written.
  if (service.wheel.empty()) return Answer::error(kNothingToExport);
  Answer answer = write_export(path, build_export_text(service, format), service.wheel.size());
  if (answer.ok) service.exported = true;
  return answer;
}

Answer write_selected_rows(AppState& state, const std::string& path, ExportFormat format,
                           const std::vector<std::uint64_t>& indices) {
  auto service = state.service.lock();
  const Wheel chosen = select_rows(service->wheel, indices);
  // If select_rows yields no rows, the command answers kNoRowsChosen and writes nothing.
  if (chosen.empty()) return Answer::error(kNoRowsChosen);
  return write_export(path, export_text_of(service->params, chosen, format), chosen.size());
}

namespace {

// A text result as its JSON string.
Answer text_answer(const std::string& text) { return Answer::value(platform::json_text(ordered_json(text))); }

// Both arguments are read before the lock is taken, so a malformed request throws ArgError without
// holding it.
Answer export_command(AppState& state, const platform::CommandRequest& request) {
  const auto path = read_arg<std::string>(request, "path");
  const auto format = read_arg<ExportFormat>(request, "format");
  auto service = state.service.lock();
  return export_wheel(*service, path, format);
}

Answer export_rows_command(AppState& state, const platform::CommandRequest& request) {
  const auto path = read_arg<std::string>(request, "path");
  const auto format = read_arg<ExportFormat>(request, "format");
  const auto indices = read_arg<std::vector<std::uint64_t>>(request, "indices");
  return write_selected_rows(state, path, format, indices);
}

Answer export_text_command(AppState& state, const platform::CommandRequest& request) {
  const auto format = read_arg<ExportFormat>(request, "format");
  // Made as its JSON string at once and moved to the reply from here on.
  return Answer::value(
      state.service.with([&](RunService& service) { return export_text_json(service.params, service.wheel, format); }));
}

Answer export_preview_command(AppState& state, const platform::CommandRequest& request) {
  const auto format = read_arg<ExportFormat>(request, "format");
  const auto lines = read_arg<std::uint64_t>(request, "lines");
  return text_answer(state.service.with(
      [&](RunService& service) { return export_preview_of(service.params, service.wheel, format, lines); }));
}

Answer rows_text_command(AppState& state, const platform::CommandRequest& request) {
  const auto indices = read_arg<std::vector<std::uint64_t>>(request, "indices");
  // There is no emptiness check here, unlike export_rows: a selection of no rows is still answered
  // as its text.
  return text_answer(
      state.service.with([&](RunService& service) { return rows_text_of(select_rows(service.wheel, indices)); }));
}

Answer default_export_name_command(AppState& state, const platform::CommandRequest& request) {
  const auto format = read_arg<ExportFormat>(request, "format");
  // Needs only the parameters and format, not the wheel, so it answers even while the wheel is
  // empty.
  return text_answer(
      state.service.with([&](RunService& service) { return default_export_name(service.params, format); }));
}

// The router matches these names exactly; command_table appends them in this order.
constexpr CommandEntry kExportCommands[] = {
    sync_command("rows_text", rows_text_command),
    sync_command("default_export_name", default_export_name_command),
    sync_command("export_preview", export_preview_command),
    sync_command("export_text", export_text_command),
    sync_command("export", export_command),
    sync_command("export_rows", export_rows_command),
};

}  // namespace

std::span<const CommandEntry> export_commands() { return kExportCommands; }

}  // namespace zelmor
