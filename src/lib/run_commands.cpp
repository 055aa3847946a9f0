#include "lib/run_commands.hpp"

#include <array>
#include <chrono>
#include <limits>
#include <utility>

#include "engine/run_engine.hpp"
#include "lib/app_state.hpp"
#include "lib/command_groups.hpp"
#include "lib/record_args.hpp"
#include "platform/system_info.hpp"
#include "service/snapshot.hpp"

namespace zelmor {
namespace {

// A limit beyond what the duration type holds is no limit in practice.
Duration limit_of(std::uint64_t secs) {
  constexpr auto kMaxSecs =
      static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(Duration::max()).count());
  return secs >= kMaxSecs ? Duration::max() : Duration(std::chrono::seconds(static_cast<std::int64_t>(secs)));
}

Answer snapshot_command(AppState& st, const platform::CommandRequest&) {
  Snapshot snap = [&] {
    auto service = st.service.lock();
    // What a page shows from here on is this life's state, not a saved one.
    st.session_settled.store(true);
    refresh_service(*service);
    return build_snapshot(*service);
  }();
  return Answer::value(write_snapshot(snap));
}

Answer samples_command(AppState& st, const platform::CommandRequest&) {
  std::vector<Sample> copy = st.service.lock()->samples;
  return Answer::value(write_samples(copy));
}

Answer start_command(AppState& st, const platform::CommandRequest& req) {
  const RunMode mode = read_arg<RunMode>(req, "mode");
  auto service = st.service.lock();
  if (auto refusal = start_run(*service, mode)) {
    return Answer::error(*refusal);
  }
  return Answer::null();
}

Answer stop_command(AppState& st, const platform::CommandRequest&) {
  auto service = st.service.lock();
  service->shared->cancel.store(true);
  return Answer::null();
}

Answer clear_needs_confirm_command(AppState& st, const platform::CommandRequest&) {
  const bool confirm = clear_needs_confirm(*st.service.lock());
  return Answer::value(confirm ? "true" : "false");
}

Answer app_version_command(AppState&, const platform::CommandRequest&) {
  return Answer::value(std::string("\"") + kAppVersion + "\"");
}

const std::array kRunCommands{
    sync_command("snapshot", snapshot_command),
    sync_command("samples", samples_command),
    sync_command("start", start_command),
    sync_command("stop", stop_command),
    sync_command("clear_needs_confirm", clear_needs_confirm_command),
    sync_command("app_version", app_version_command),
};

}  // namespace

RunRequest build_run_request(const RunService& service, RunMode mode, std::shared_ptr<SharedProgress> shared) {
  RunRequest request;
  if (mode == RunMode::Continue) {
    request.initial_games = service.wheel;
  }
  request.seed = service.options.seed;
  request.effort = kDefaultEffort;
  request.iterations = kDefaultIterations;
  request.start_temperature = kDefaultStartTemperature;
  request.cooling = kDefaultCooling;
  if (service.options.auto_stop) {
    request.time_limit = limit_of(service.options.time_limit_secs);
  }
  request.shared = std::move(shared);
  request.params = service.params;
  request.anneal = mode != RunMode::Rule;
  return request;
}

std::optional<std::string> start_run(RunService& service, RunMode mode, const EngineMain& engine) {
  if (service.worker || (mode == RunMode::Continue && service.wheel.empty())) {
    return std::string(kUnavailableNow);
  }
  service.shared = new_shared_progress();
  RunRequest request = build_run_request(service, mode, service.shared);
  service.mode = mode;
  service.progress = Progress{};
  service.samples.clear();
  service.worker = EngineThread::spawn([engine, request = std::move(request)]() mutable {
    // A thread that ends without publishing its end is never joined, and the
    // run would show as running for good.
    const std::shared_ptr<SharedProgress> shared = request.shared;
    const ParamsDto params = request.params;
    try {
      engine(std::move(request));
    } catch (...) {
      end_failed_run(*shared, params, std::current_exception());
    }
  });
  return std::nullopt;
}

namespace {

// A run under an address-space limit checks what it needs against what the
// limit leaves before it takes it, instead of failing halfway.
void run_engine_in_address_space(RunRequest request) { run_engine(std::move(request), platform::address_space_left()); }

// Set before any thread that runs commands exists, read only after.
EngineMain& engine_main() {
  static EngineMain engine = run_engine_in_address_space;
  return engine;
}

}  // namespace

std::optional<std::string> start_run(RunService& service, RunMode mode) {
  return start_run(service, mode, engine_main());
}

void replace_engine_main(EngineMain engine) { engine_main() = std::move(engine); }

bool clear_needs_confirm(const RunService& service) {
  return service.options.warn_clear && (!service.wheel.empty() || !service.marked.empty());
}

std::span<const CommandEntry> run_commands() { return kRunCommands; }

}  // namespace zelmor
