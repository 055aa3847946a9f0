// start, stop, snapshot, samples, clear_needs_confirm and app_version.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "lib/app_state.hpp"
#include "lib/marking.hpp"
#include "lib/run_commands.hpp"
#include "lib/support/fake_engine.hpp"
#include "lib/support/recording_reply.hpp"
#include "service/snapshot.hpp"

namespace zelmor {
namespace {

using testing::FakeEngine;
using testing::invoke;
using testing::wait_joined;

TEST(StartRequest, CarriesTheOptionsAndTheModesSettings) {
  // The options give a 30-second limit and seed 42; the parameters are 15/6/4/5 and the wheel is
  // set before any request is built.
  RunService s = new_run_service({15, 6, 4, 5}, Options{true, 30, true, 42});
  s.wheel = Wheel(12, 3);
  auto shared = new_shared_progress();

  // A Full request starts from no games and carries the fixed effort, iteration count, start
  // temperature and cooling factor, compared here exactly.
  RunRequest full = build_run_request(s, RunMode::Full, shared);
  EXPECT_FALSE(full.initial_games.has_value());
  EXPECT_EQ(full.seed, 42u);
  EXPECT_EQ(full.effort, 40u);
  EXPECT_EQ(full.iterations, 20'000'000u);
  EXPECT_EQ(full.start_temperature, 1.0);
  EXPECT_EQ(full.cooling, 0.9999995);
  EXPECT_EQ(full.time_limit, std::chrono::seconds(30));
  EXPECT_EQ(full.shared, shared);
  EXPECT_EQ(full.params, (ParamsDto{15, 6, 4, 5}));
  EXPECT_TRUE(full.anneal);

  RunRequest rule = build_run_request(s, RunMode::Rule, shared);
  EXPECT_FALSE(rule.anneal);
  EXPECT_EQ(rule.time_limit, std::chrono::seconds(30));  // a Rule run gets the limit too

  // Continue passes the current wheel as the run's starting games.
  RunRequest cont = build_run_request(s, RunMode::Continue, shared);
  EXPECT_EQ(cont.initial_games, Wheel(12, 3));
  EXPECT_TRUE(cont.anneal);

  // Limit edge cases: zero seconds stays a zero limit rather than meaning none, the largest
  // seconds value saturates to Duration::max instead of overflowing, and with auto_stop off there
  // is no limit whatever the seconds say.
  s.options.time_limit_secs = 0;
  EXPECT_EQ(build_run_request(s, RunMode::Full, shared).time_limit, Duration(0));
  s.options.time_limit_secs = std::numeric_limits<std::uint64_t>::max();
  EXPECT_EQ(build_run_request(s, RunMode::Full, shared).time_limit, Duration::max());
  s.options.auto_stop = false;
  EXPECT_FALSE(build_run_request(s, RunMode::Full, shared).time_limit.has_value());
}

TEST(Start, IsRefusedWhileARunExistsUntilARefreshJoinsIt) {
  AppState state;
  FakeEngine engine;
  auto service = state.service.lock();
  service->marked = {5};
  const auto old_shared = service->shared;
  // A successful start answers nullopt and gives the service a new shared progress record.
  ASSERT_EQ(start_run(*service, RunMode::Rule, engine.main()), std::nullopt);
  EXPECT_NE(service->shared, old_shared);
  EXPECT_EQ(service->mode, RunMode::Rule);
  EXPECT_FALSE(engine.next_request().anneal);
  // While a worker exists, any second start is refused with kUnavailableNow.
  EXPECT_EQ(start_run(*service, RunMode::Full, engine.main()), kUnavailableNow);

  // release lets the fake engine publish its result and return; after that finished() is true
  // while the worker is still held.
  engine.release = true;
  while (!service->worker->finished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Ended, but not yet taken by a refresh.
  EXPECT_EQ(start_run(*service, RunMode::Full, engine.main()), kUnavailableNow);
  // The refresh that joins the run copies the engine's best wheel into the service, and the marked
  // copy is left alone.
  wait_joined(*service);
  EXPECT_EQ(service->wheel, (Wheel{7, 11, 13}));
  EXPECT_EQ(service->marked, Wheel{5});

  engine.release = false;
  ASSERT_EQ(start_run(*service, RunMode::Continue, engine.main()), std::nullopt);
  EXPECT_EQ(engine.next_request().initial_games, (Wheel{7, 11, 13}));
  EXPECT_EQ(service->marked, Wheel{5});
  // Cancelling makes the fake engine end with phase Interrupted.
  service->shared->cancel = true;
  wait_joined(*service);
  EXPECT_EQ(service->progress.phase, Phase::Interrupted);
}

// An engine that throws anything (out of memory aside, which the engine ends
// itself) would leave a thread the service never joins: the run showed as
// running for good.
TEST(Start, AnEngineThatThrowsEndsAsAnInterruptedRunWithNothingValid) {
  AppState state;
  auto service = state.service.lock();
  service->wheel = {1, 2};
  // The engine writes a phase under the shared lock and then throws; the service must still end
  // the run so it can be joined.
  ASSERT_EQ(start_run(*service, RunMode::Full,
                      [](RunRequest request) {
                        {
                          std::lock_guard guard(request.shared->lock);
                          request.shared->progress.phase = Phase::Reducing;
                        }
                        throw std::logic_error("a fault");
                      }),
            std::nullopt);
  wait_joined(*service);
  // The phase the engine wrote is replaced, and the counts shown are those of having no valid
  // result.
  EXPECT_EQ(service->progress.phase, Phase::Interrupted);
  EXPECT_EQ(service->progress.complete, 0);
  EXPECT_EQ(service->progress.uncovered, 3003u);
  EXPECT_EQ(service->wheel, (Wheel{1, 2}));  // nothing came to replace it
  const Snapshot snap = build_snapshot(*service);
  EXPECT_FALSE(snap.running);
  // The snapshot's phase is the displayed text, not the enum name.
  EXPECT_EQ(snap.phase, "Interrompido");
  EXPECT_TRUE(snap.invalid);
}

// Whichever way a wheel became current, the completeness shown is its own:
// a run that gives no result of its own (stopped while it set up, out of
// memory) and the start of a run say nothing about it.
TEST(Start, TheCompletenessShownIsTheCurrentWheelsOwn) {
  AppState state;
  FakeEngine engine;
  auto service = state.service.lock();
  // start sets what the engine will publish and starts a Rule run; run also releases the engine
  // first, so the run ends at once and is joined.
  auto start = [&](Wheel result, std::uint8_t complete) {
    engine.result = std::move(result);
    engine.complete = complete;
    ASSERT_EQ(start_run(*service, RunMode::Rule, engine.main()), std::nullopt);
  };
  auto run = [&](Wheel result, std::uint8_t complete) {
    engine.release = true;
    start(std::move(result), complete);
    wait_joined(*service);
  };
  // Each step acts on the state; the snapshot taken after it must show the listed complete and
  // invalid flags.
  struct Step {
    const char* what;
    std::function<void()> act;
    bool complete, invalid;
  };
  const Step steps[] = {
      {"a run stopped in its construction", [&] { run(Wheel(381, 1), 0); }, false, true},
      {"the start of the next run",
       [&] {
         // The engine is held, so this run stays running; the empty result with complete 2 is a
         // run that gives nothing.
         engine.release = false;
         start({}, 2);
       },
       false, true},
      {"that run stopped while it set up",
       [&] {
         service->shared->cancel = true;
         wait_joined(*service);
       },
       false, true},
      {"marking the wheel", [&] { mark_wheel(*service); }, false, true},
      {"a complete result",
       [&] {
         // The one result flagged complete; the out-of-memory run after it must not change the
         // completeness shown.
         run(Wheel{7, 11, 13}, 1);
       },
       true, false},
      {"a run out of memory", [&] { run({}, 0); }, true, false},
      {"restoring the marked wheel", [&] { restore_marked(*service); }, false, true},
  };
  for (const Step& step : steps) {
    step.act();
    const Snapshot snap = build_snapshot(*service);
    EXPECT_EQ(snap.complete, step.complete) << step.what;
    EXPECT_EQ(snap.invalid, step.invalid) << step.what;
  }
  // The restore brings back the 381-game copy that was marked before the complete result replaced
  // it.
  EXPECT_EQ(service->wheel.size(), 381u);
}

TEST(Start, ContinueWithoutAWheelIsRefusedAndKeepsTheOldRunView) {
  AppState state;
  {
    auto service = state.service.lock();
    service->samples = {Sample{1, 2, 3, 4}};
    service->progress.total = 9;
  }
  // Continue with an empty wheel is refused, and the samples, total and mode left by the last run
  // are not reset.
  const auto out = invoke(state, "start", R"({"mode":"Continue"})");
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.text, "Ação indisponível agora.");
  auto service = state.service.lock();
  EXPECT_EQ(service->samples.size(), 1u);
  EXPECT_EQ(service->progress.total, 9u);
  EXPECT_FALSE(service->mode.has_value());
}

TEST(Start, ResetsTheProgressViewAndSamplesButKeepsTheWheels) {
  AppState state;
  FakeEngine engine;
  auto service = state.service.lock();
  service->wheel = {1, 2};
  service->exported = true;
  service->samples = {Sample{1, 2, 3, 4}};
  service->progress.total = 9;
  // A successful start clears the samples and the progress total but leaves the wheel and the
  // exported flag alone.
  ASSERT_EQ(start_run(*service, RunMode::Full, engine.main()), std::nullopt);
  EXPECT_TRUE(service->samples.empty());
  EXPECT_EQ(service->progress.total, 0u);
  EXPECT_EQ(service->wheel, (Wheel{1, 2}));
  EXPECT_TRUE(service->exported);
  // Cancelling lets the join end the run before the service is torn down.
  service->shared->cancel = true;
  wait_joined(*service);
}

TEST(Stop, WhileIdleAnswersNullAndChangesNothingVisible) {
  AppState state;
  const std::string before = invoke(state, "snapshot").text;
  EXPECT_EQ(invoke(state, "stop").text, "null");
  EXPECT_EQ(invoke(state, "snapshot").text, before);
}

TEST(ClearNeedsConfirm, AsksOnlyWhenWarnedAndSomethingWouldBeLost) {
  struct Case {
    bool warn;
    Wheel wheel, marked;
    bool expected;
  };
  // Cases: warned with nothing kept gives false; warned with only a wheel or only a marked copy
  // gives true; not warned gives false even with both.
  for (const Case& c : {Case{true, {}, {}, false}, Case{true, {1}, {}, true}, Case{true, {}, {1}, true},
                        Case{false, {1}, {1}, false}}) {
    AppState state;
    {
      auto service = state.service.lock();
      service->options.warn_clear = c.warn;
      service->wheel = c.wheel;
      service->marked = c.marked;
    }
    EXPECT_EQ(invoke(state, "clear_needs_confirm").text, c.expected ? "true" : "false");
  }
}

}  // namespace
}  // namespace zelmor
