/*
 * Implements the parameter and option commands. Each command body reads its arguments from the
 * request keys "p" and "o", then works on the run service under its lock. It either delegates to
 * set_params, swap_params or apply_saved_settings, or writes the options directly. set_params
 * saves the replaced parameters in prev_params, so that swap_params can exchange the two later.
 * Both refuse while a worker exists, and both reset the results whenever the parameters really
 * change. new_seed turns the wall clock into a file time and derives a seed below 1,000,000 from
 * it.
 */
#include "lib/param_commands.hpp"

#include <array>
#include <chrono>
#include <utility>

#include "engine/preview.hpp"
#include "lib/app_state.hpp"
#include "lib/command_groups.hpp"
#include "lib/record_args.hpp"

namespace zelmor {
namespace {

// 1970-01-01 UTC in file-time ticks.
constexpr std::int64_t kUnixEpochTicks = 116'444'736'000'000'000;

// Builds the preview from the parsed parameters alone, without taking the service lock or touching
// any state.
Answer preview_params_command(AppState&, const platform::CommandRequest& req) {
  const ParamsDto p = read_params_dto(req, "p");
  return Answer::value(write_preview(build_preview(p)));
}

Answer set_params_command(AppState& st, const platform::CommandRequest& req) {
  const ParamsDto p = read_params_dto(req, "p");
  auto refusal = set_params(*st.service.lock(), p);
  return refusal ? Answer::error(*refusal) : Answer::null();
}

Answer swap_params_command(AppState& st, const platform::CommandRequest&) {
  auto refusal = swap_params(*st.service.lock());
  return refusal ? Answer::error(*refusal) : Answer::null();
}

Answer set_options_command(AppState& st, const platform::CommandRequest& req) {
  const Options o = read_options(req, "o");
  // Replaces the options whole with no refusal, even while a worker exists, and leaves the results
  // as they are.
  st.service.lock()->options = o;
  return Answer::null();
}

Answer new_seed_command(AppState& st, const platform::CommandRequest&) {
  auto service = st.service.lock();
  // The seed is stored in the options and also returned as decimal text, so the page can show the
  // value a later run will use.
  const std::uint64_t seed = seed_from_file_time(file_time_now());
  service->options.seed = seed;
  return Answer::value(std::to_string(seed));
}

Answer restaurar_sessao_command(AppState& st, const platform::CommandRequest& req) {
  // Both arguments are read before apply_saved_settings is reached, so a malformed one fails
  // without touching the service.
  const ParamsDto p = read_params_dto(req, "p");
  const Options o = read_options(req, "o");
  apply_saved_settings(st, p, o);
  return Answer::null();
}

// Returned as a span by param_commands(); each entry pairs the page's command name with its
// synchronous body.
const std::array kParamCommands{
    sync_command("preview_params", preview_params_command),
    sync_command("set_params", set_params_command),
    sync_command("swap_params", swap_params_command),
    sync_command("set_options", set_options_command),
    sync_command("new_seed", new_seed_command),
    sync_command("restaurar_sessao", restaurar_sessao_command),
};

}  // namespace

std::optional<std::string> set_params(RunService& service, const ParamsDto& params) {
  // The worker check comes before validation, so during a run even invalid parameters get
  // kStopBeforeParams.
  if (service.worker) {
    return std::string(kStopBeforeParams);
  }
  if (auto error = check_params(params)) {
    return *error;
  }
  // Equal parameters are a no-op: prev_params and the results are kept, so a later swap still
  // returns to the earlier set.
  if (params == service.params) {
    return std::nullopt;
  }
  // The old set goes to prev_params before it is overwritten; reset_results then drops results
  // computed for it.
  service.prev_params = service.params;
  service.params = params;
  reset_results(service);
  return std::nullopt;
}

std::optional<std::string> swap_params(RunService& service) {
  // One refusal text covers three cases: a run exists, nothing was ever replaced, or the saved set
  // equals the current one.
  if (service.worker || !service.prev_params || *service.prev_params == service.params) {
    return std::string(kNoPreviousParams);
  }
  // A swap rather than a copy, so a second swap_params returns to where the first started.
  std::swap(service.params, *service.prev_params);
  reset_results(service);
  return std::nullopt;
}

std::uint64_t seed_from_file_time(std::int64_t ticks) {
  std::uint64_t n = 1;
  // Ticks minus the epoch offset, times 100, gives nanoseconds since 1970. For ticks =
  // kUnixEpochTicks + 10: n = 1000, 1000 >> 17 = 0, and the seed is 1000. A clock before 1970
  // keeps n = 1 and gives seed 1.
  if (ticks >= kUnixEpochTicks) {
    n = static_cast<std::uint64_t>(ticks - kUnixEpochTicks) * 100;  // modulo 2^64
  }
  return (n ^ (n >> 17)) % 1'000'000;
}

std::int64_t file_time_now() {
  using namespace std::chrono;
  const auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  // Nanoseconds since 1970 become 100 ns ticks and are shifted to the 1601 origin. One second
  // after 1970 gives 10,000,000 + kUnixEpochTicks.
  return static_cast<std::int64_t>(ns / 100) + kUnixEpochTicks;
}

void apply_saved_settings(AppState& state, const ParamsDto& params, const Options& options) {
  auto service = state.service.lock();
  // exchange marks the session settled even when a worker causes an early return, so only the
  // first call can apply. snapshot_command also sets the flag, and that blocks any later call.
  if (state.session_settled.exchange(true) || service->worker) {
    return;
  }
  // Invalid saved parameters fall back to the current ones, while the saved options can still
  // apply.
  const ParamsDto chosen = check_params(params) ? service->params : params;
  // Settings the service holds already keep its results.
  if (chosen == service->params && options == service->options) {
    return;
  }
  // The whole service is rebuilt, so the wheel and all results from the current settings are
  // dropped.
  RunService fresh = new_run_service(chosen, options);
  // No run exists, so the old service's teardown does not wait.
  *service = std::move(fresh);
}

std::span<const CommandEntry> param_commands() { return kParamCommands; }

}  // namespace zelmor
