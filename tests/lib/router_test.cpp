// Matching command names, answering once, and the locks' failure rules.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "lib/app_state.hpp"
#include "lib/async_runtime.hpp"
#include "lib/guarded.hpp"
#include "lib/router.hpp"
#include "lib/support/recording_reply.hpp"

namespace zelmor {
namespace {

using testing::invoke;

// Each name differs from a registered one only by case, a trailing space or newline, or is empty
// or unknown, so the router must report it unhandled rather than answer it. The quotes around the
// streamed name make any whitespace visible in a failure message.
TEST(Router, NamesAreMatchedExactlyAndUnknownOnesAreNotHandled) {
  AppState state;
  for (const char* name : {"Start", "start ", "snapshot\n", "", "SNAPSHOT", "no_such_command"}) {
    EXPECT_FALSE(invoke(state, name).handled) << '"' << name << '"';
  }
  // The not-found text quotes the name exactly as given, with no trimming or change of case.
  EXPECT_EQ(command_not_found("Start"), "Command Start not found");
  EXPECT_TRUE(invoke(state, "snapshot").handled);
}

TEST(Router, TheTableHoldsEachNameOnce) {
  std::set<std::string_view> names;
  for (const CommandEntry& entry : command_table()) {
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    // The comparison of the two null tests fails both when an entry has a body and a task and when
    // it has neither.
    EXPECT_NE(entry.body == nullptr, entry.task == nullptr) << entry.name;
  }
  for (const char* name :
       {"snapshot", "samples", "start", "stop", "clear_needs_confirm", "app_version", "preview_params", "set_params",
        "swap_params", "set_options", "new_seed", "restaurar_sessao"}) {
    EXPECT_EQ(names.count(name), 1u) << name;
  }
}

TEST(Router, CommandsWithoutArgumentsIgnoreWhateverTheyAreGiven) {
  AppState state;
  // Extra keys, including an array and a nested null, must not lead to a rejection.
  const auto out = invoke(state, "app_version", R"({"mode":"Full","p":[1,2],"x":{"y":null}})");
  EXPECT_TRUE(out.ok);
  EXPECT_EQ(out.text, "\"0.1.1\"");
  EXPECT_EQ(invoke(state, "stop", R"({"anything":1})").text, "null");
  EXPECT_EQ(invoke(state, "samples", R"({"anything":1})").text, "[]");
}

TEST(Router, AnswersEachRequestExactlyOnce) {
  AppState state;
  // A valid argument set and a bad mode both settle the same reply; a count above one would mean a
  // command was answered twice, for example rejected and then resolved.
  for (const char* args : {"{}", R"({"mode":"Bogus"})"}) {
    platform::CommandRequest request;
    request.name = "start";
    request.args = nlohmann::json::parse(args);
    auto reply = std::make_shared<testing::RecordingReply>();
    request.reply = reply;
    ASSERT_TRUE(dispatch_command(state, request));
    EXPECT_EQ(reply->answers(), 1);
  }
}

TEST(AsyncRuntime, RunsWorkOnBothPoolsOffTheCallingThread) {
  std::mutex m;
  std::condition_variable cv;
  int done = 0;
  std::set<std::thread::id> threads;
  // One task goes to each pool, and done counts both, so the wait below returns only after each
  // has run.
  for (Pool pool : {Pool::Worker, Pool::Blocking}) {
    async_runtime().post(pool, [&] {
      std::lock_guard lock(m);
      threads.insert(std::this_thread::get_id());
      ++done;
      cv.notify_all();
    });
  }
  std::unique_lock lock(m);
  cv.wait(lock, [&] { return done == 2; });
  // Only the test thread's absence is checked; the two tasks may well share a thread.
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST(GuardedLock, AnExceptionEscapingAGuardPoisonsTheLock) {
  Guarded<int> value("test", 1);
  EXPECT_THROW(value.with([](int& v) {
    v = 2;
    throw std::runtime_error("boom");
  }),
               std::runtime_error);
  EXPECT_TRUE(value.poisoned());

  // Off the main thread taking it again is that thread's failure.
  std::string failure;
  // A new thread, not the main one, takes the poisoned lock, so the failure arrives as a
  // BrokenInvariant exception whose text names the lock.
  std::thread([&] {
    try {
      (void)value.lock();
    } catch (const BrokenInvariant& e) {
      failure = e.what();
    }
  }).join();
  EXPECT_NE(failure.find("test lock is poisoned"), std::string::npos);
}

TEST(GuardedLock, AnExceptionCaughtInsideTheGuardLeavesItUsable) {
  Guarded<int> value("test", 1);
  value.with([](int& v) {
    try {
      throw std::runtime_error("handled");
    } catch (const std::exception&) {
      v = 3;
    }
  });
  // The exception never left the guard, so the lock stays usable and keeps the value written in
  // the handler.
  EXPECT_FALSE(value.poisoned());
  EXPECT_EQ(*value.lock(), 3);
}

TEST(GuardedLockDeathTest, APoisonedLockOnTheMainThreadExitsWith101) {
  // The threadsafe style runs the death test in a freshly started process, so set_main_thread
  // below marks that process's own thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        set_main_thread();
        Guarded<int> value("main", 0);
        try {
          // The escaping exception is swallowed so the process survives it; only the later lock on
          // the main thread must end the process, with code 101 and the lock's name in the
          // message.
          value.with([](int&) { throw std::runtime_error("holder failed"); });
        } catch (...) {
        }
        (void)value.lock();
      },
      ::testing::ExitedWithCode(101), "main lock is poisoned");
}

}  // namespace
}  // namespace zelmor
