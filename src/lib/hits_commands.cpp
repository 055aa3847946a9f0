// hits, hits_progress and hits_cancel over the application state's hits job.
#include "lib/hits_commands.hpp"

#include <exception>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "lib/app_state.hpp"
#include "lib/command_groups.hpp"
#include "platform/json_text.hpp"

namespace zelmor {

Answer run_hits(AppState& state, const HitsScan& scan) {
  Wheel wheel;
  ParamsDto params;
  {
    auto service = state.service.lock();
    if (service->wheel.empty()) return Answer::error(kHitsNeedWheel);
    wheel = service->wheel;
    params = service->params;
  }
  const std::uint64_t total = hits_total(params.v, params.m);

  auto cancel = std::make_shared<std::atomic<bool>>(false);
  auto done = std::make_shared<std::atomic<std::uint64_t>>(0);
  // An earlier scan's registration is replaced: it runs on to answer its own
  // caller, but progress polls and cancels now reach this one.
  {
    auto jobs = state.hits_job.lock();
    jobs->registered.emplace(HitsJob{cancel, done, total});
    jobs->running.push_back(cancel);
  }

  std::optional<HitsResult> result;
  std::exception_ptr failure;
  try {
    result = scan(wheel, params, *cancel, *done);
  } catch (...) {
    failure = std::current_exception();
  }
  {
    // A later `hits` may have registered its own scan meanwhile; that one stays.
    auto jobs = state.hits_job.lock();
    if (jobs->registered && jobs->registered->cancel == cancel) jobs->registered.reset();
    std::erase(jobs->running, cancel);
  }
  if (failure) std::rethrow_exception(failure);
  return result ? Answer::value(to_json_text(*result)) : Answer::null();
}

std::string to_json_text(const HitsResult& result) {
  nlohmann::ordered_json j;
  j["dist"] = result.dist;
  j["formations"] = result.formations;
  j["games"] = result.games;
  j["guarantee_ok"] = result.guarantee_ok;
  j["message"] = result.message;
  return platform::json_text(j);
}

void cancel_hits_scans(AppState& state) {
  auto jobs = state.hits_job.lock();
  for (const auto& cancel : jobs->running) cancel->store(true, std::memory_order_relaxed);
}

std::string hits_progress_text(AppState& state) {
  auto jobs = state.hits_job.lock();
  if (!jobs->registered) return "null";
  const HitsJob& registered = *jobs->registered;
  return platform::json_text(
      nlohmann::ordered_json::array({registered.done->load(std::memory_order_relaxed), registered.total}));
}

namespace {

// The whole body runs on the blocking pool, so neither the locks nor the scan
// ever hold up the main thread or a runtime worker. The state outlives every
// task: it is built once per process and never dropped while commands run.
std::function<Answer()> hits_task(AppState& state, const platform::CommandRequest&) {
  return [&state] { return run_hits(state); };
}

Answer hits_progress(AppState& state, const platform::CommandRequest&) {
  return Answer::value(hits_progress_text(state));
}

Answer hits_cancel(AppState& state, const platform::CommandRequest&) {
  auto jobs = state.hits_job.lock();
  if (jobs->registered) jobs->registered->cancel->store(true, std::memory_order_relaxed);
  return Answer::null();
}

constexpr CommandEntry kHitsCommands[] = {
    task_command("hits", Pool::Blocking, hits_task),
    sync_command("hits_progress", hits_progress),
    sync_command("hits_cancel", hits_cancel),
};

}  // namespace

std::span<const CommandEntry> hits_commands() { return kHitsCommands; }

}  // namespace zelmor
