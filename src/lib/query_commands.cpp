// The wheel query commands: rows, count_with, next_with, find_ordinal,
// frequency, layout_for and check_draw. Each reads the current wheel under
// the main lock (during a run, the wheel from before it) and changes nothing.
#include <optional>

#include "lib/app_state.hpp"
#include "lib/command_groups.hpp"
#include "lib/query_args.hpp"
#include "lib/query_json.hpp"
#include "platform/json_text.hpp"
#include "service/draw_check.hpp"
#include "service/table_query.hpp"

namespace zelmor {

namespace {

using nlohmann::ordered_json;

// A missing row is answered as the JSON text null; otherwise the row number is answered as decimal
// text.
Answer row_number(std::optional<std::uint64_t> row) { return Answer::value(row ? std::to_string(*row) : "null"); }

Answer rows_command(AppState& state, const platform::CommandRequest& request) {
  // All arguments are read before the lock is taken, so a malformed argument fails without ever
  // holding it.
  const auto offset = read_arg<std::uint64_t>(request, "offset");
  const auto limit = read_arg<std::uint64_t>(request, "limit");
  const auto query = read_arg<TableQuery>(request, "query");
  // The page is built inside the locked lambda and serialized only after with() returns.
  RowsPage page = state.service.with([&](RunService& service) {
    // The binomial table and params.v go along so the page can carry each row's ordinal, not only
    // its numbers.
    return rows_page(service.wheel, service.binomial, service.params.v, offset, limit, query);
  });
  return Answer::value(platform::json_text(to_json(page)));
}

Answer count_with_command(AppState& state, const platform::CommandRequest& request) {
  const auto dezena = read_arg<std::uint8_t>(request, "dezena");
  const std::uint64_t count =
      state.service.with([&](RunService& service) { return count_with(service.wheel, dezena); });
  return Answer::value(std::to_string(count));
}

Answer next_with_command(AppState& state, const platform::CommandRequest& request) {
  const auto dezena = read_arg<std::uint8_t>(request, "dezena");
  const auto from = read_arg<std::uint64_t>(request, "from");
  const auto forward = read_arg<bool>(request, "forward");
  // The optional row from next_with goes through row_number, so an absent match answers null.
  return row_number(
      state.service.with([&](RunService& service) { return next_with(service.wheel, dezena, from, forward); }));
}

Answer find_ordinal_command(AppState& state, const platform::CommandRequest& request) {
  const auto ordinal = read_arg<std::uint64_t>(request, "ordinal");
  // The ordinal is resolved against the same binomial table and v that rows_command uses for its
  // ordinals.
  return row_number(state.service.with(
      [&](RunService& service) { return find_ordinal(service.wheel, service.binomial, service.params.v, ordinal); }));
}

Answer frequency_command(AppState& state, const platform::CommandRequest&) {
  // frequency gets params.v as well as the wheel, and its vector is copied out of the lock before
  // serialization.
  const std::vector<std::uint32_t> counts =
      state.service.with([](RunService& service) { return frequency(service.wheel, service.params.v); });
  return Answer::value(platform::json_text(ordered_json(counts)));
}

// Reads no state and takes no lock: the layout depends on v and px alone.
Answer layout_for_command(AppState&, const platform::CommandRequest& request) {
  const auto v = read_arg<std::uint32_t>(request, "v");
  const auto px = read_arg<std::uint32_t>(request, "px");
  return Answer::value(platform::json_text(to_json(layout_for(v, px))));
}

Answer check_draw_command(AppState& state, const platform::CommandRequest& request) {
  const auto draw = read_arg<std::vector<std::uint8_t>>(request, "draw");
  // The check uses params.k, the numbers per game, together with the given draw.
  CheckDraw result =
      state.service.with([&](RunService& service) { return check_draw(service.wheel, service.params.k, draw); });
  return Answer::value(platform::json_text(to_json(result)));
}

// A constant table; its order is the order these commands take within command_table().
constexpr CommandEntry kQueryCommands[] = {
    sync_command("rows", rows_command),
    sync_command("count_with", count_with_command),
    sync_command("next_with", next_with_command),
    sync_command("find_ordinal", find_ordinal_command),
    sync_command("frequency", frequency_command),
    sync_command("layout_for", layout_for_command),
    sync_command("check_draw", check_draw_command),
};

}  // namespace

std::span<const CommandEntry> query_commands() { return kQueryCommands; }

}  // namespace zelmor
