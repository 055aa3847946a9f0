// The commands over the kept wheels and the help line: mark, restore, clear
// and tooltip_for, each under the main lock for its whole body.
#include "lib/app_state.hpp"
#include "lib/args.hpp"
#include "lib/command_groups.hpp"
#include "lib/marking.hpp"
#include "lib/tooltips.hpp"
#include "platform/json_text.hpp"

namespace zelmor {

namespace {

Answer mark_command(AppState& state, const platform::CommandRequest&) { return state.service.with(mark_wheel); }

Answer restore_command(AppState& state, const platform::CommandRequest&) { return state.service.with(restore_marked); }

Answer clear_command(AppState& state, const platform::CommandRequest&) { return state.service.with(clear_results); }

Answer tooltip_for_command(AppState& state, const platform::CommandRequest& request) {
  const auto id = read_arg<std::string>(request, "id");
  const std::string text = state.service.with([&](const RunService& service) { return tooltip_for(service, id); });
  return Answer::value(platform::json_text(nlohmann::ordered_json(text)));
}

constexpr CommandEntry kWheelCommands[] = {
    sync_command("tooltip_for", tooltip_for_command),
    sync_command("mark", mark_command),
    sync_command("restore", restore_command),
    sync_command("clear", clear_command),
};

}  // namespace

std::span<const CommandEntry> wheel_commands() { return kWheelCommands; }

}  // namespace zelmor
