/*
 * Keeps one run's engine thread, shared progress record, wheel and progress samples.
 * refresh_service copies the published progress and appends a sample. Once the engine reports an
 * end and its thread has returned, it joins the thread and adopts the best wheel. stop_and_wait
 * sets the cancel flag and keeps refreshing until the engine is joined. The destructor and move
 * assignment both go through drop_run_service, so a running engine is cancelled and waited for
 * before the service's state is discarded.
 */
#include "service/run_service.hpp"

#include <chrono>
#include <new>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

namespace zelmor {

RunService::RunService(ParamsDto params_in, Options options_in)
    : options(options_in), shared(new_shared_progress()), params(params_in) {}

RunService::RunService(RunService&& other) noexcept
    : progress(std::move(other.progress)),
      wheel(std::move(other.wheel)),
      marked(std::move(other.marked)),
      samples(std::move(other.samples)),
      binomial(other.binomial),
      options(other.options),
      shared(std::move(other.shared)),
      params(other.params),
      worker(std::move(other.worker)),
      prev_params(other.prev_params),
      exported(other.exported),
      mode(other.mode),
      wheel_replacements(other.wheel_replacements) {
  // The moved-from service owns no run any more: its teardown must not wait.
  other.worker.reset();
}

// Cancels and waits for this service's own run, destroys it, then rebuilds it in place from the
// other.
RunService& RunService::operator=(RunService&& other) {
  if (this != &other) {
    drop_run_service(*this);
    this->~RunService();
    new (this) RunService(std::move(other));
  }
  return *this;
}

RunService::~RunService() { drop_run_service(*this); }

std::shared_ptr<SharedProgress> new_shared_progress() { return std::make_shared<SharedProgress>(); }

RunService new_run_service(ParamsDto params, Options options) { return RunService(params, options); }

// A negative count clamps to 0 and the division truncates: a count of 1,999,999 gives 1.
std::uint64_t duration_ms(Duration elapsed) {
  const auto ns = elapsed.count();
  return ns <= 0 ? 0 : static_cast<std::uint64_t>(ns) / 1'000'000;
}

void append_sample(std::vector<Sample>& samples, const Progress& progress) {
  Sample next;
  next.t_ms = duration_ms(progress.elapsed);
  next.total = progress.total;
  // A zero best total leaves best empty, which write_samples writes as null.
  if (progress.best_total != 0) {
    next.best = progress.best_total;
  }
  next.uncovered = progress.uncovered;
  // A point with the same millisecond and total as the last is skipped, so refreshes that see no
  // change do not grow the list.
  if (!samples.empty() && samples.back().t_ms == next.t_ms && samples.back().total == next.total) {
    return;
  }
  samples.push_back(next);
  // Halving brings 2,001 entries down to 1,001.
  if (samples.size() > kMaxSamples) {
    // Keep the even positions: the first point always stays, and of 2,001
    // points the last one too.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < samples.size(); i += 2) {
      samples[kept++] = samples[i];
    }
    samples.resize(kept);
  }
}

void refresh_service(RunService& service) {
  // With no engine, or after teardown, there is nothing to copy.
  if (!service.worker || !service.shared) {
    return;
  }
  service.progress = service.shared->copy();
  append_sample(service.samples, service.progress);

  const Phase phase = service.progress.phase;
  const bool ended = phase == Phase::Done || phase == Phase::Interrupted;
  // The phase can read ended before the thread function returns. Waiting for both means the join
  // below never blocks.
  if (!ended || !service.worker->finished()) {
    return;
  }
  // worker is cleared before the join, so later calls see no running engine.
  EngineThread thread = std::move(*service.worker);
  service.worker.reset();
  thread.join();

  // Read again after the join to pick up anything published between the first copy and the
  // thread's exit.
  service.progress = service.shared->copy();
  // An empty best keeps the current wheel. A non-empty one replaces it, counts the replacement and
  // marks it not exported.
  if (!service.progress.best.empty()) {
    service.wheel = service.progress.best;
    ++service.wheel_replacements;
    service.exported = false;
  }
  append_sample(service.samples, service.progress);
}

void stop_and_wait(RunService& service) {
  if (!service.shared) {
    return;
  }
  // Polls every 20 ms; the refresh that joins the thread clears worker and ends the loop.
  service.shared->cancel.store(true);
  while (service.worker) {
    // An engine that failed before publishing its end is never joined; once
    // its thread has ended there is nothing left to wait for.
    if (service.worker->finished()) {
      // The thread has returned without an ending phase, so no refresh would ever join it; looping
      // would never end.
      const Phase phase = service.shared->copy().phase;
      if (phase != Phase::Done && phase != Phase::Interrupted) {
        return;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    refresh_service(service);
  }
}

// When stop_and_wait returned early, resetting worker runs EngineThread's destructor, which
// detaches the thread.
void drop_run_service(RunService& service) {
  stop_and_wait(service);
  service.shared.reset();
  service.worker.reset();
  service.progress = Progress{};
  service.wheel = Wheel{};
  service.marked = Wheel{};
  service.samples = std::vector<Sample>{};
}

// The engine thread and shared record stay. Only results and the mode are cleared, and the empty
// wheel still counts as a replacement.
void reset_results(RunService& service) {
  service.wheel.clear();
  ++service.wheel_replacements;
  service.marked.clear();
  service.progress = Progress{};
  service.samples.clear();
  service.exported = false;
  service.mode.reset();
}

// ordered_json keeps each point's keys in insertion order; best is null when the sample has none.
std::string write_samples(const std::vector<Sample>& samples) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Sample& s : samples) {
    nlohmann::ordered_json point;
    point["t_ms"] = s.t_ms;
    point["total"] = s.total;
    point["best"] = s.best ? nlohmann::ordered_json(*s.best) : nlohmann::ordered_json(nullptr);
    point["uncovered"] = s.uncovered;
    list.push_back(std::move(point));
  }
  return list.dump();
}

}  // namespace zelmor
