// The hits and machine commands through the router: answers, registration of
// the running scan, cancelling, overlapping scans, and the synchronous
// commands answering while a scan runs.
#include "lib/hits_commands.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/combinatorics.hpp"
#include "lib/app_state.hpp"
#include "lib/router.hpp"

namespace zelmor {
namespace {

using namespace std::chrono_literals;

struct Outcome {
  bool ok = false;
  std::string text;
};

class FutureReply : public platform::CommandReply {
 public:
  std::future<Outcome> outcome() { return promise_.get_future(); }
  void resolve(std::string json_text) override { promise_.set_value({true, std::move(json_text)}); }
  void reject(std::string message) override { promise_.set_value({false, std::move(message)}); }

 private:
  std::promise<Outcome> promise_;
};

std::future<Outcome> send(AppState& state, const std::string& name) {
  auto reply = std::make_shared<FutureReply>();
  auto outcome = reply->outcome();
  platform::CommandRequest request;
  request.name = name;
  request.reply = reply;
  EXPECT_TRUE(dispatch_command(state, request)) << name;
  return outcome;
}

Outcome invoke(AppState& state, const std::string& name) {
  auto outcome = send(state, name);
  EXPECT_EQ(outcome.wait_for(60s), std::future_status::ready) << name;
  return outcome.get();
}

// Waits until hits_progress satisfies `ready`, for at most a minute.
nlohmann::json wait_for_progress(AppState& state, const std::function<bool(const nlohmann::json&)>& ready) {
  const auto until = std::chrono::steady_clock::now() + 60s;
  for (;;) {
    const auto progress = nlohmann::json::parse(invoke(state, "hits_progress").text);
    if (ready(progress) || std::chrono::steady_clock::now() > until) return progress;
    std::this_thread::sleep_for(1ms);
  }
}

// Every number's pair among 1..v: t = 2 is kept for any m >= 2.
Wheel all_pairs(unsigned v) {
  Wheel wheel;
  for (unsigned a = 0; a < v; ++a) {
    for (unsigned b = a + 1; b < v; ++b) wheel.push_back((NumberMask{1} << a) | (NumberMask{1} << b));
  }
  return wheel;
}

void set_wheel(AppState& state, ParamsDto params, Wheel wheel) {
  auto service = state.service.lock();
  service->params = params;
  service->wheel = std::move(wheel);
}

TEST(HitsCommand, ScoresTheCurrentWheelAndLeavesNoRegistration) {
  AppState state;
  // Every 6-subset of 1..15: each formation lies inside some game.
  Wheel wheel;
  for (u128 g = full_mask(6); (g >> 15) == 0; g = next_combination(g)) wheel.push_back(static_cast<NumberMask>(g));
  set_wheel(state, ParamsDto{15, 6, 4, 5}, wheel);
  const Outcome answer = invoke(state, "hits");
  ASSERT_TRUE(answer.ok) << answer.text;
  EXPECT_EQ(answer.text, R"({"dist":[0,0,0,0,0,3003],"formations":3003,"games":5005,"guarantee_ok":true,)"
                         R"("message":"Garantia de 4 se sair 5: OK"})");
  EXPECT_EQ(invoke(state, "hits_progress").text, "null");
}

TEST(HitsCommand, AnEmptyWheelFailsAndRegistersNothing) {
  AppState state;
  const Outcome answer = invoke(state, "hits");
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.text, "Gere um fechamento primeiro (F9 ou F8).");
  EXPECT_EQ(invoke(state, "hits_progress").text, "null");
  EXPECT_EQ(invoke(state, "hits_cancel").text, "null");  // nothing to reach: harmless
}

TEST(HitsCommand, SynchronousCommandsAnswerWhileALargeScanRunsAndCancellingAnswersNull) {
  AppState state;
  // C(40, 10) formations against 780 games: far more than the test will wait for.
  const ParamsDto params{40, 2, 2, 10};
  set_wheel(state, params, all_pairs(40));
  auto scan = send(state, "hits");
  const auto progress = wait_for_progress(state, [](const nlohmann::json& p) { return !p.is_null() && p[0] > 0; });
  ASSERT_TRUE(progress.is_array());
  EXPECT_EQ(progress[1], hits_total(40, 10));
  EXPECT_EQ(progress[0].get<std::uint64_t>() % 4096, 0u);

  for (const char* name : {"snapshot", "samples", "maquina", "leitura_sistema", "hits_progress"}) {
    const auto started = std::chrono::steady_clock::now();
    const Outcome answer = invoke(state, name);
    EXPECT_TRUE(answer.ok) << name << ": " << answer.text;
    // a command that waited for the scan would wait for ever; a loaded machine answers late
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s) << name;
  }
  EXPECT_EQ(scan.wait_for(0ms), std::future_status::timeout) << "the scan should still be running";

  EXPECT_EQ(invoke(state, "hits_cancel").text, "null");
  ASSERT_EQ(scan.wait_for(60s), std::future_status::ready);
  const Outcome answer = scan.get();
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(answer.text, "null");
  EXPECT_EQ(invoke(state, "hits_progress").text, "null");
  EXPECT_EQ(invoke(state, "hits_cancel").text, "null");  // a second cancel is harmless
}

// A scan the test holds until it lets go (or the scan is cancelled).
class HeldScan {
 public:
  std::optional<HitsResult> operator()(const Wheel& wheel, const ParamsDto& p, const std::atomic<bool>& cancel,
                                       std::atomic<std::uint64_t>& done) {
    done.store(4096);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return released_ || cancel.load(); });
    if (cancel.load()) return std::nullopt;
    if (fail_) throw std::runtime_error("the scan failed");
    return HitsResult{{0, 0, 0}, hits_total(p.v, p.m), wheel.size(), true, "done"};
  }
  void release(bool fail = false) {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
      fail_ = fail;
    }
    changed_.notify_all();
  }
  // After a cancel: taking the mutex first means the scan either has not
  // checked the flag yet or is already waiting for this notice.
  void wake() {
    { std::lock_guard lock(mutex_); }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
  bool fail_ = false;
};

TEST(HitsCommand, ALaterScanTakesOverTheRegistrationAndTheEarlierOneLeavesIt) {
  AppState state;
  set_wheel(state, ParamsDto{12, 2, 2, 4}, all_pairs(12));
  HeldScan first, second;
  auto first_answer = std::async(std::launch::async, [&] { return run_hits(state, std::ref(first)); });
  wait_for_progress(state, [](const nlohmann::json& p) { return !p.is_null(); });

  set_wheel(state, ParamsDto{12, 2, 2, 5}, all_pairs(12));
  auto second_answer = std::async(std::launch::async, [&] { return run_hits(state, std::ref(second)); });
  // The registration comes just before the scan's first store, so [0,792]
  // may be seen first.
  const auto taken = wait_for_progress(state, [](const nlohmann::json& p) { return p[1] == 792 && p[0] == 4096; });
  EXPECT_EQ(taken, nlohmann::json::parse("[4096,792]"));

  first.release();  // the earlier scan ends and answers its own caller
  const Answer first_result = first_answer.get();
  EXPECT_TRUE(first_result.ok);
  EXPECT_NE(first_result.text, "null");
  EXPECT_EQ(hits_progress_text(state), "[4096,792]");

  EXPECT_EQ(invoke(state, "hits_cancel").text, "null");  // reaches the later scan only
  second.wake();
  const Answer second_result = second_answer.get();
  EXPECT_TRUE(second_result.ok);
  EXPECT_EQ(second_result.text, "null");
  EXPECT_EQ(hits_progress_text(state), "null");
}

// The page that asked for them is gone: nobody would see their answers.
TEST(HitsCommand, CancellingEveryScanStopsTheRegisteredOneAndThoseItReplaced) {
  AppState state;
  set_wheel(state, ParamsDto{12, 2, 2, 4}, all_pairs(12));
  HeldScan first, second;
  auto first_answer = std::async(std::launch::async, [&] { return run_hits(state, std::ref(first)); });
  wait_for_progress(state, [](const nlohmann::json& p) { return p == nlohmann::json::parse("[4096,495]"); });
  set_wheel(state, ParamsDto{12, 2, 2, 5}, all_pairs(12));
  auto second_answer = std::async(std::launch::async, [&] { return run_hits(state, std::ref(second)); });
  wait_for_progress(state, [](const nlohmann::json& p) { return p == nlohmann::json::parse("[4096,792]"); });

  cancel_hits_scans(state);
  first.wake();
  second.wake();
  EXPECT_EQ(first_answer.get().text, "null");
  EXPECT_EQ(second_answer.get().text, "null");
  EXPECT_EQ(hits_progress_text(state), "null");
  cancel_hits_scans(state);  // with none running, nothing to do
  // A scan started afterwards is not cancelled in advance.
  EXPECT_NE(run_hits(state).text, "null");
}

TEST(HitsCommand, TheRegistrationReadsNoneDoneOfAllFormationsWhenTheScanStarts) {
  AppState state;
  set_wheel(state, ParamsDto{12, 2, 2, 5}, all_pairs(12));
  std::string at_start;
  const Answer answer = run_hits(state,
                                 [&](const Wheel&, const ParamsDto&, const std::atomic<bool>&,
                                     std::atomic<std::uint64_t>&) -> std::optional<HitsResult> {
                                   at_start = hits_progress_text(state);
                                   return std::nullopt;
                                 });
  EXPECT_EQ(at_start, "[0,792]");
  EXPECT_EQ(answer.text, "null");
  EXPECT_EQ(hits_progress_text(state), "null");
}

TEST(HitsCommand, AFailedScanIsThrownOnAfterItsRegistrationWasRemoved) {
  AppState state;
  set_wheel(state, ParamsDto{12, 2, 2, 4}, all_pairs(12));
  HeldScan failing;
  failing.release(true);
  EXPECT_THROW(run_hits(state, std::ref(failing)), std::runtime_error);
  EXPECT_EQ(hits_progress_text(state), "null");
}

TEST(HitsResultJson, KeepsItsFieldOrder) {
  const HitsResult r{{1, 2, 0}, 3, 1, false, "Garantia NÃO atendida"};
  EXPECT_EQ(to_json_text(r),
            R"({"dist":[1,2,0],"formations":3,"games":1,"guarantee_ok":false,"message":"Garantia NÃO atendida"})");
}

TEST(MachineCommands, AnswerTheirRecordsThroughTheRouter) {
  AppState state;
  const auto info = nlohmann::json::parse(invoke(state, "maquina").text);
  EXPECT_EQ(info["threads"], std::thread::hardware_concurrency());
  EXPECT_TRUE(info["cpu"].is_string());
  const auto reading = nlohmann::ordered_json::parse(invoke(state, "leitura_sistema").text);
  std::vector<std::string> keys;
  for (const auto& [key, value] : reading.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"cpu_proc", "cpu_total", "mem_proc", "mem_total"}));
  EXPECT_GT(reading["mem_proc"], 0);
  EXPECT_EQ(reading["mem_total"], nlohmann::json::parse(invoke(state, "maquina").text)["ram_total"]);
}

}  // namespace
}  // namespace zelmor
