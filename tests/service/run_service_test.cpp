// Following an engine run: the progress copy, chart samples, joining the
// finished thread and taking its result, and the teardown's wait.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <thread>

#include "service/run_service.hpp"

namespace zelmor {
namespace {

using namespace std::chrono_literals;

// Builds a Progress with only elapsed, total and best_total set; every other field keeps its
// default.
Progress at(std::int64_t ms, std::uint64_t total, std::uint64_t best_total = 0) {
  Progress p;
  p.elapsed = std::chrono::milliseconds(ms);
  p.total = total;
  p.best_total = best_total;
  return p;
}

// Writes under shared.lock, the way an engine publishes.
void publish(SharedProgress& shared, const Progress& p) {
  std::lock_guard lock(shared.lock);
  shared.progress = p;
}

// Starts an engine stand-in on the service that publishes `final_progress`
// once `release` is fulfilled, and returns when it has published.
struct FakeRun {
  // The test fulfils release to let the fake engine publish. The fake fulfils published once the
  // shared record holds final_progress.
  std::promise<void> release;
  std::promise<void> published;
};

// Gives the service a fresh shared record and a worker that waits for release. The lambda holds
// run by reference, so run must outlive the thread.
void start_fake(RunService& s, FakeRun& run, Progress final_progress) {
  s.shared = new_shared_progress();
  auto shared = s.shared;
  std::shared_future<void> go = run.release.get_future().share();
  s.worker = EngineThread::spawn([shared, go, final_progress, &run] {
    go.wait();
    publish(*shared, final_progress);
    run.published.set_value();
  });
}

// total and best_total both equal the wheel size, elapsed is 50 ms, and complete is 1.
Progress finished(Phase phase, Wheel best) {
  Progress p = at(50, best.size(), best.size());
  p.best = std::move(best);
  p.complete = 1;
  p.phase = phase;
  return p;
}

// Polls every millisecond, and returns at once when there is no worker.
void wait_until_finished(const RunService& s) {
  while (s.worker && !s.worker->finished()) std::this_thread::sleep_for(1ms);
}

// A sample is added only when t_ms or total differs from the last one. A best_total of 0 is stored
// as no best, as in {100, 11, nullopt, 0}, while best_total 9 is stored as 9.
TEST(SampleStep, AppendsOnlyWhenTheTimeOrTheSizeChanged) {
  std::vector<Sample> samples;
  append_sample(samples, at(100, 10));
  append_sample(samples, at(100, 10));
  EXPECT_EQ(samples.size(), 1u);
  append_sample(samples, at(100, 11));  // same time, new size
  append_sample(samples, at(150, 11));  // new time, same size
  ASSERT_EQ(samples.size(), 3u);
  EXPECT_EQ(samples[1], (Sample{100, 11, std::nullopt, 0}));
  append_sample(samples, at(151, 11, 9));
  EXPECT_EQ(samples.back().best, 9u);
}

// After 2000 samples at t = 0 to 1999, the 2001st keeps only the even positions, 1000 of them,
// whose t_ms is 2i, then appends itself for 1001 in all.
TEST(SampleStep, The2001stSampleThinsTheListToItsEvenPositions) {
  std::vector<Sample> samples;
  for (std::int64_t i = 0; i < 2000; ++i) append_sample(samples, at(i, 1));
  ASSERT_EQ(samples.size(), 2000u);
  append_sample(samples, at(5000, 2));
  ASSERT_EQ(samples.size(), 1001u);
  for (std::size_t i = 0; i < 1000; ++i) EXPECT_EQ(samples[i].t_ms, 2 * i);
  EXPECT_EQ(samples.back(), (Sample{5000, 2, std::nullopt, 0}));
}

// 1,999,999 ns truncates to 1 ms, and a negative duration reads as 0.
TEST(SampleStep, MillisecondsTruncateAndNegativeTimesReadZero) {
  EXPECT_EQ(duration_ms(std::chrono::nanoseconds(1'999'999)), 1u);
  EXPECT_EQ(duration_ms(std::chrono::seconds(3) + std::chrono::nanoseconds(5)), 3000u);
  EXPECT_EQ(duration_ms(std::chrono::nanoseconds(-5)), 0u);
}

// With no worker, refresh ignores the shared record: progress stays at total 0 even though 5 was
// published.
TEST(Refresh, WithoutARunChangesNothing) {
  RunService s = new_run_service({15, 6, 4, 5}, Options{});
  publish(*s.shared, at(10, 5));
  s.samples = {Sample{1, 2, 3, 4}};
  refresh_service(s);
  EXPECT_EQ(s.progress.total, 0u);
  EXPECT_EQ(s.samples.size(), 1u);
}

// Once the thread has ended, refresh joins it and takes best as the wheel. complete = 1 sets
// wheel_complete, and exported is cleared because the wheel is new. marked stays, and the last
// sample is {50, 3, 3, 0}.
TEST(Refresh, JoinsTheEndedEngineAndTakesItsResult) {
  RunService s = new_run_service({15, 6, 4, 5}, Options{});
  s.marked = {1, 2};
  s.exported = true;
  FakeRun run;
  start_fake(s, run, finished(Phase::Done, {7, 11, 13}));

  refresh_service(s);  // still running
  EXPECT_TRUE(s.worker.has_value());
  EXPECT_EQ(s.samples.size(), 1u);

  run.release.set_value();
  run.published.get_future().wait();
  wait_until_finished(s);
  refresh_service(s);
  EXPECT_FALSE(s.worker.has_value());
  EXPECT_EQ(s.wheel, (Wheel{7, 11, 13}));
  EXPECT_TRUE(s.wheel_complete);
  EXPECT_FALSE(s.exported);
  EXPECT_EQ(s.marked, (Wheel{1, 2}));
  EXPECT_EQ(s.progress.phase, Phase::Done);
  EXPECT_EQ(s.samples.back(), (Sample{50, 3, 3, 0}));
}

// An empty best leaves the earlier wheel, its completeness and its exported flag untouched.
TEST(Refresh, AnEmptyResultEndsTheRunButKeepsThePreviousWheel) {
  RunService s = new_run_service({15, 6, 4, 5}, Options{});
  s.wheel = {3, 5};
  s.wheel_complete = true;
  s.exported = true;
  FakeRun run;
  Progress none = finished(Phase::Interrupted, {});
  none.complete = 0;
  start_fake(s, run, none);
  run.release.set_value();
  wait_until_finished(s);
  refresh_service(s);
  EXPECT_FALSE(s.worker.has_value());
  EXPECT_EQ(s.wheel, (Wheel{3, 5}));
  EXPECT_TRUE(s.wheel_complete);  // what is known of it stays too
  EXPECT_TRUE(s.exported);
}

// A published Done is copied into progress, but the worker is kept until its thread returns. Only
// the next refresh after that joins it and takes the wheel.
TEST(Refresh, APublishedEndIsNotJoinedUntilTheThreadHasReturned) {
  RunService s = new_run_service({15, 6, 4, 5}, Options{});
  s.shared = new_shared_progress();
  std::promise<void> leave;
  std::shared_future<void> go = leave.get_future().share();
  auto shared = s.shared;
  std::promise<void> published;
  s.worker = EngineThread::spawn([shared, go, &published] {
    publish(*shared, finished(Phase::Done, {1}));
    published.set_value();
    go.wait();
  });
  published.get_future().wait();
  refresh_service(s);
  EXPECT_TRUE(s.worker.has_value());
  EXPECT_EQ(s.progress.phase, Phase::Done);
  leave.set_value();
  wait_until_finished(s);
  refresh_service(s);
  EXPECT_FALSE(s.worker.has_value());
  EXPECT_EQ(s.wheel, Wheel{1});
}

// A thread that threw never publishes an end, so refresh keeps it. Teardown joins it anyway, since
// it has finished.
TEST(Refresh, AnEngineThatFailedBeforeItsEndIsNeverJoined) {
  RunService s = new_run_service({15, 6, 4, 5}, Options{});
  s.shared = new_shared_progress();
  s.worker = EngineThread::spawn([] { throw std::runtime_error("engine failed"); });
  wait_until_finished(s);
  refresh_service(s);
  EXPECT_TRUE(s.worker.has_value());
  // The teardown still ends, since the thread has ended.
  drop_run_service(s);
  EXPECT_FALSE(s.worker.has_value());
}

// /proc/self/task has one entry per thread of this process.
std::size_t thread_count() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// The engine sleeps 30 ms after it sees cancel, so ended is true only if the destructor waited for
// it. A use_count of 1 means only the test's copy of shared remains.
TEST(Teardown, SetsTheCancelFlagAndReturnsOnlyAfterTheEngineEnded) {
  const std::size_t threads_before = thread_count();
  std::atomic<bool> ended{false};
  std::shared_ptr<SharedProgress> shared;
  {
    RunService s = new_run_service({15, 6, 4, 5}, Options{});
    shared = s.shared;
    s.worker = EngineThread::spawn([shared, &ended] {
      while (!shared->cancel.load()) std::this_thread::sleep_for(1ms);
      std::this_thread::sleep_for(30ms);
      publish(*shared, finished(Phase::Interrupted, {9}));
      ended = true;
    });
  }  // the destructor tears the service down
  EXPECT_TRUE(ended.load());
  EXPECT_TRUE(shared->cancel.load());
  EXPECT_EQ(shared.use_count(), 1);           // neither the service nor the thread holds it
  EXPECT_EQ(thread_count(), threads_before);  // the engine thread was joined, not left behind
}

// With no worker, teardown sets cancel, lets go of the shared record and empties the wheel.
TEST(Teardown, WithoutARunOnlySetsTheCancelFlag) {
  RunService s = new_run_service({15, 6, 4, 5}, Options{});
  auto shared = s.shared;
  s.wheel = {1};
  drop_run_service(s);
  EXPECT_TRUE(shared->cancel.load());
  EXPECT_EQ(shared.use_count(), 1);
  EXPECT_TRUE(s.wheel.empty());
}

// Results, samples, marked, exported and mode are cleared, and progress is set back to total 0
// with complete 2. params, prev_params, options and the shared record stay as they were.
TEST(ResultReset, EmptiesResultsAndKeepsSettings) {
  RunService s = new_run_service({16, 6, 4, 5}, Options{false, 9, false, 3});
  auto shared = s.shared;
  s.wheel = {1};
  s.marked = {2};
  s.samples = {Sample{}};
  s.progress = at(5, 5);
  s.exported = true;
  s.mode = RunMode::Full;
  s.prev_params = ParamsDto{15, 6, 4, 5};
  reset_results(s);
  EXPECT_TRUE(s.wheel.empty() && s.marked.empty() && s.samples.empty());
  EXPECT_EQ(s.progress.total, 0u);
  EXPECT_EQ(s.progress.complete, 2);
  EXPECT_FALSE(s.exported);
  EXPECT_FALSE(s.mode.has_value());
  EXPECT_EQ(s.params, (ParamsDto{16, 6, 4, 5}));
  EXPECT_EQ(s.prev_params, (ParamsDto{15, 6, 4, 5}));
  EXPECT_EQ(s.options, (Options{false, 9, false, 3}));
  EXPECT_EQ(s.shared, shared);
}

// Keys come in the order t_ms, total, best, uncovered, and an absent best is written as null.
TEST(Samples, AreWrittenWithNullForAnAbsentBest) {
  EXPECT_EQ(write_samples({}), "[]");
  EXPECT_EQ(write_samples({Sample{1, 2, std::nullopt, 3}, Sample{4, 5, 6, 0}}),
            R"([{"t_ms":1,"total":2,"best":null,"uncovered":3},{"t_ms":4,"total":5,"best":6,"uncovered":0}])");
}

// The thread reads its own stack size through pthread_getattr_np. The caller polls finished() and
// then joins.
std::size_t engine_thread_stack() {
  std::size_t stack = 0;
  EngineThread t = EngineThread::spawn([&stack] {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      pthread_attr_getstacksize(&attr, &stack);
      pthread_attr_destroy(&attr);
    }
  });
  while (!t.finished()) std::this_thread::sleep_for(1ms);
  t.join();
  return stack;
}

// In a fresh process, where the C library has no cached stack of another
// thread to hand out instead.
TEST(EngineThreadDeathTest, RunsOnA2MiBStack) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "ThreadSanitizer reports its own stack size for new threads";
#endif
  // The threadsafe style runs the death test in a newly started copy of the test binary, so the
  // engine thread gets a newly made stack.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EQ(EngineThread::kStackBytes, 2u * 1024 * 1024);
  // The child exits with 7 only when the engine thread's stack is exactly kStackBytes.
  EXPECT_EXIT(std::_Exit(engine_thread_stack() == EngineThread::kStackBytes ? 7 : 1), ::testing::ExitedWithCode(7), "");
}

}  // namespace
}  // namespace zelmor
