// What the page sees of the run service: fields, labels, enabled actions,
// suggestion, status and the JSON form.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "service/snapshot.hpp"

namespace zelmor {
namespace {

using ojson = nlohmann::ordered_json;

// A service whose run exists until the returned promise is fulfilled.
class Running {
 public:
  // The worker only waits on a shared future, so the service counts as running for exactly as long
  // as this object lives. The lambda holds its own copy of the shared_future, while the promise
  // stays here.
  explicit Running(RunService& s) : s_(s) {
    std::shared_future<void> go = end_.get_future().share();
    s.worker = EngineThread::spawn([go] { go.wait(); });
  }
  // The promise must be fulfilled before the join, because the worker returns only once `go` is
  // ready. Resetting `worker` afterwards leaves the service idle for any snapshot taken later in
  // the same test.
  ~Running() {
    end_.set_value();
    s_.worker->join();
    s_.worker.reset();
  }

 private:
  RunService& s_;
  std::promise<void> end_;
};

// Goes through both build_snapshot and write_snapshot, so each assertion checks the JSON text the
// page gets; ordered_json keeps the keys in the order the writer put them.
ojson json_of(const RunService& s) { return ojson::parse(write_snapshot(build_snapshot(s))); }

// Returns the keys whose value is true, in their written order, so a comparison checks both which
// actions are enabled and their order.
std::vector<std::string> enabled_keys(const ojson& snap) {
  std::vector<std::string> on;
  for (const auto& [key, value] : snap["enabled"].items()) {
    if (value.get<bool>()) on.push_back(key);
  }
  return on;
}

using Keys = std::vector<std::string>;

TEST(Snapshot, OfAFreshServiceOffersOnlyARun) {
  RunService s = new_run_service({15, 6, 4, 5}, Options{});
  const ojson j = json_of(s);
  Keys keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  EXPECT_EQ(
      keys,
      (Keys{"params",    "prev_params", "preview",   "options",  "running",   "phase",      "mode",
            "total",     "best",        "moved",     "moves",    "deleted",   "way",        "uncovered",
            "target",    "temperature", "max_total", "complete", "invalid",   "elapsed_ms", "remaining_ms",
            "wheel_len", "marked_len",  "exported",  "enabled",  "suggested", "status",     "wheel_replacements"}));
  // The parameters are written as an object keyed v, k, t, m, not as the four-element list that
  // new_run_service takes.
  EXPECT_EQ(j["params"].dump(), R"({"v":15,"k":6,"t":4,"m":5})");
  EXPECT_TRUE(j["prev_params"].is_null());
  // Every value here comes from a default-constructed Options: auto stop on, a 30-second limit,
  // the clear warning on and seed 59087.
  EXPECT_EQ(j["options"].dump(), R"({"auto_stop":true,"time_limit_secs":30,"warn_clear":true,"seed":59087})");
  EXPECT_EQ(j["running"], false);
  EXPECT_EQ(j["phase"], "Início");
  EXPECT_EQ(j["mode"], "");
  EXPECT_EQ(j["total"], 0);
  for (const char* key : {"best", "way", "target", "temperature", "remaining_ms"}) {
    EXPECT_TRUE(j[key].is_null()) << key;
  }
  EXPECT_EQ(j["complete"], false);
  EXPECT_EQ(j["invalid"], false);
  EXPECT_EQ(j["suggested"], "RunFull");
  EXPECT_EQ(j["status"], "Ins parâmetros, F9 regra Ostrand, F8 + annealing");
  EXPECT_EQ(j["wheel_replacements"], 0);
  EXPECT_EQ(enabled_keys(j), (Keys{"run_rule", "run_full", "table", "params", "options"}));
  Keys all;
  for (const auto& [key, value] : j["enabled"].items()) all.push_back(key);
  EXPECT_EQ(all, (Keys{"run_rule", "run_full", "stop", "continue_run", "table", "hits", "export", "mark", "restore",
                       "clear", "params", "swap_params", "options"}));
}

TEST(Snapshot, RightAfterAStartShowsPreparingWithThePreviousWheel) {
  RunService s = new_run_service({15, 6, 4, 5}, Options{});
  // Twelve copies of mask 1 form a complete wheel from before the run; while the run prepares,
  // total and best show its 12 games.
  s.wheel = Wheel(12, 1);
  s.wheel_complete = true;
  s.mode = RunMode::Full;
  Running run(s);
  const ojson j = json_of(s);
  EXPECT_EQ(j["running"], true);
  EXPECT_EQ(j["phase"], "Preparando");
  EXPECT_EQ(j["mode"], "Regra + annealing");
  EXPECT_EQ(j["total"], 12);
  EXPECT_EQ(j["best"], 12);
  EXPECT_EQ(j["uncovered"], 0);
  EXPECT_EQ(j["complete"], true);
  // Nothing has elapsed yet, so the remaining time is the full default limit: 30 s × 1000 = 30000
  // ms.
  EXPECT_EQ(j["remaining_ms"], 30000);
  EXPECT_EQ(j["suggested"], "Stop");
  EXPECT_EQ(j["status"], "Trabalhando... F5 para parar");
  EXPECT_EQ(enabled_keys(j), (Keys{"stop", "table", "hits", "export", "mark"}));
}

TEST(Snapshot, ShowsPhaseCountersOnlyInTheirPhase) {
  RunService s = new_run_service({15, 6, 4, 5}, Options{});
  s.mode = RunMode::Rule;
  Running run(s);
  // The progress fields are written after the worker starts; the worker only waits, so no other
  // thread writes them.
  s.progress.phase = Phase::Constructing;
  s.progress.way = 4096;
  s.progress.uncovered = 77;
  s.progress.total = 40;
  s.progress.target = 9;
  s.progress.temperature = 0.5;
  ojson j = json_of(s);
  EXPECT_EQ(j["way"], 4096);
  EXPECT_EQ(j["uncovered"], 77);
  EXPECT_EQ(j["total"], 40);
  EXPECT_TRUE(j["target"].is_null());
  EXPECT_TRUE(j["temperature"].is_null());
  EXPECT_TRUE(j["remaining_ms"].is_null());  // a Rule run has no remaining time

  s.progress.phase = Phase::Annealing;
  // Target stays null in both Constructing (where it was 9) and Annealing (where it is 0), so
  // neither of these two phases shows it.
  s.progress.target = 0;
  j = json_of(s);
  EXPECT_TRUE(j["way"].is_null());
  EXPECT_TRUE(j["target"].is_null());
  EXPECT_EQ(j["temperature"], 0.5);

  // JSON has no NaN or infinity, so a non-finite temperature is written as null instead.
  s.progress.temperature = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(json_of(s)["temperature"].is_null());
  s.progress.temperature = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(json_of(s)["temperature"].is_null());

  // The engine has published its end but no refresh has joined it yet.
  s.progress.phase = Phase::Done;
  // While the worker is still set, the service still counts as running: stop stays enabled even
  // though the phase already reads done.
  j = json_of(s);
  EXPECT_EQ(j["phase"], "Concluído");
  EXPECT_EQ(j["running"], true);
  EXPECT_EQ(j["enabled"]["stop"], true);
}

TEST(Snapshot, AfterAJoinedRunShowsItsFinalValues) {
  RunService s = new_run_service({15, 6, 4, 5}, Options{});
  // After the run, total, best and uncovered follow the 22-game wheel, not the progress values:
  // best_total 0 shows as 22 and uncovered 5 shows as 0, and way is hidden.
  s.wheel = Wheel(22, 1);
  s.mode = RunMode::Full;
  s.progress.phase = Phase::Interrupted;
  s.progress.best_total = 0;
  s.progress.total = 22;
  s.progress.uncovered = 5;
  s.progress.way = 3;
  s.progress.moves = 1000;
  s.progress.max_total = 30;
  s.progress.complete = 1;
  // 1234 ms plus 999 µs is written as 1234, so elapsed time is truncated to whole milliseconds,
  // not rounded.
  s.progress.elapsed = std::chrono::milliseconds(1234) + std::chrono::microseconds(999);
  const ojson j = json_of(s);
  EXPECT_EQ(j["running"], false);
  EXPECT_EQ(j["phase"], "Interrompido");
  EXPECT_EQ(j["total"], 22);
  EXPECT_EQ(j["best"], 22);
  EXPECT_EQ(j["uncovered"], 0);
  EXPECT_TRUE(j["way"].is_null());
  EXPECT_TRUE(j["remaining_ms"].is_null());
  EXPECT_EQ(j["moves"], 1000);
  EXPECT_EQ(j["max_total"], 30);
  EXPECT_EQ(j["elapsed_ms"], 1234);
  EXPECT_EQ(j["suggested"], "None");
  EXPECT_EQ(enabled_keys(j), (Keys{"run_rule", "run_full", "continue_run", "table", "hits", "export", "mark", "clear",
                                   "params", "options"}));
}

// Until a refresh takes it, a run's own design is what the page sees: its
// result, else a complete design it found; without either, the current
// wheel's own completeness, which stays with it.
TEST(Snapshot, CompletenessIsTheRunsDesignsWhileItHasOneElseTheWheelsOwn) {
  // copied_complete holds the engine's progress.complete value; the case names say which outcome
  // each value stands for.
  struct Case {
    const char* name;
    bool running;
    std::uint8_t copied_complete;
    Wheel copied_best;
    std::uint64_t best_total;
    bool wheel_complete;
    bool complete, invalid;
  };
  const Case cases[] = {
      {"a result that failed validation, not yet taken", true, 0, {1, 2}, 2, true, false, true},
      {"a validated result, not yet taken", true, 1, {1, 2}, 2, false, true, false},
      {"a complete design found during the run", true, 2, {1, 2}, 2, false, true, false},
      {"a run without a design of its own yet", true, 2, {}, 0, false, false, true},
      {"a run that ended without a result", true, 0, {}, 0, true, true, false},
      {"after the run, a wheel that failed", false, 1, {1, 2}, 2, false, false, true},
      {"after the run, a complete wheel", false, 0, {1, 2}, 2, true, true, false},
  };
  for (const Case& c : cases) {
    RunService s = new_run_service({15, 6, 4, 5}, Options{});
    s.wheel = Wheel(12, 1);
    s.wheel_complete = c.wheel_complete;
    s.progress.complete = c.copied_complete;
    s.progress.best = c.copied_best;
    s.progress.best_total = c.best_total;
    // Only the running cases spawn a worker, and it is joined at the end of each pass, before the
    // next service is built.
    std::optional<Running> run;
    if (c.running) run.emplace(s);
    const Snapshot snap = build_snapshot(s);
    EXPECT_EQ(snap.complete, c.complete) << c.name;
    EXPECT_EQ(snap.invalid, c.invalid) << c.name;
  }
  // A fresh service has neither a wheel nor a run design, so it is reported neither complete nor
  // invalid.
  RunService empty = new_run_service({15, 6, 4, 5}, Options{});
  empty.progress.complete = 0;  // nothing to be complete or not
  EXPECT_FALSE(build_snapshot(empty).complete);
  EXPECT_FALSE(build_snapshot(empty).invalid);
}

// A run that ran out of memory is not finished, and says why it ended.
TEST(Snapshot, ARunThatRanOutOfMemoryIsInterruptedAndSaysSo) {
  RunService s = new_run_service({15, 6, 4, 5}, Options{});
  s.wheel = Wheel(12, 1);
  s.wheel_complete = true;
  s.progress.phase = Phase::Interrupted;
  s.progress.complete = 0;
  s.progress.out_of_memory = true;
  // The out-of-memory text shows only while the service is idle; the next run's working status
  // replaces it.
  ojson j = json_of(s);
  EXPECT_EQ(j["phase"], "Interrompido");
  EXPECT_EQ(j["status"], "Memória insuficiente: cálculo interrompido");
  EXPECT_EQ(j["wheel_len"], 12);
  EXPECT_EQ(j["complete"], true);  // the wheel from before the run
  EXPECT_EQ(j["invalid"], false);
  {
    Running run(s);  // the next run
    EXPECT_EQ(json_of(s)["status"], "Trabalhando... F5 para parar");
  }
}

TEST(Snapshot, SwapAndRestoreNeedAnIdleServiceAndSomethingToGoBackTo) {
  RunService s = new_run_service({15, 6, 4, 5}, Options{});
  s.prev_params = ParamsDto{15, 6, 4, 5};
  // A previous parameter set equal to the current one gives nothing to swap to.
  EXPECT_FALSE(build_snapshot(s).enabled.swap_params);
  s.prev_params = ParamsDto{16, 6, 4, 5};
  s.marked = {1};
  EXPECT_TRUE(build_snapshot(s).enabled.swap_params);
  EXPECT_TRUE(build_snapshot(s).enabled.restore);
  EXPECT_TRUE(build_snapshot(s).enabled.clear);
  EXPECT_EQ(json_of(s)["prev_params"].dump(), R"({"v":16,"k":6,"t":4,"m":5})");
  Running run(s);
  EXPECT_FALSE(build_snapshot(s).enabled.swap_params);
  EXPECT_FALSE(build_snapshot(s).enabled.restore);
  EXPECT_FALSE(build_snapshot(s).enabled.clear);
}

TEST(Snapshot, RemainingTimeSaturatesAtZeroAndAtTheTop) {
  // Auto stop is on with a 1-second limit; in Continue mode the time counts down just as in Full
  // mode.
  RunService s = new_run_service({15, 6, 4, 5}, Options{true, 1, true, 1});
  s.mode = RunMode::Continue;
  Running run(s);
  s.progress.elapsed = std::chrono::seconds(5);
  // 5000 ms elapsed against a 1000 ms limit would go below zero, so the result stops at 0 instead
  // of wrapping.
  EXPECT_EQ(build_snapshot(s).remaining_ms, 0u);
  s.options.time_limit_secs = std::numeric_limits<std::uint64_t>::max();
  // The limit in milliseconds would overflow, so it is capped at the largest uint64 before the
  // 5000 ms elapsed is subtracted.
  EXPECT_EQ(build_snapshot(s).remaining_ms, std::numeric_limits<std::uint64_t>::max() - 5000);
  s.options.auto_stop = false;
  EXPECT_FALSE(build_snapshot(s).remaining_ms.has_value());
}

}  // namespace
}  // namespace zelmor
