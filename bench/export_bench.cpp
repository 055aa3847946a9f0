// How long the main thread is held by the two ways a huge wheel leaves the
// program: `export_text` (the text the table copies to the clipboard, answered
// as one JSON string) and `export` (the same text written to a file), side by
// side on the full wheel of 40 6 6 6: 3,838,380 games, 69 MB of text. Both go
// through the command router with their JSON arguments, as the shell calls
// them; ExportTextBuild is the file export's text alone, the bar the answer's
// text must meet. Every other command, the snapshot poll included, waits for
// these.
//
// Measured on the development machine (RelWithDebInfo, pinned to one core,
// 8 cores shared with three other builds, load average 7 to 10; the build
// before the change and the one after it run alternately, three rounds of
// each in one session), per call, the range of the rounds:
//                      before              after
//   ExportTextCommand  2,019 to 2,324 ms   335 to 410 ms  (a 72,929,251-byte answer)
//   ExportFileCommand    799 to   940 ms   585 to 633 ms  (69,090,868 bytes to /tmp, fsync included)
//   ExportTextBuild      575 to   623 ms   331 to 417 ms
// The answer's text was built, copied into a JSON value and escaped byte by
// byte by the JSON writer; it is now written as its JSON string in the same
// one pass that builds the file's text (digits from a table, the size counted
// first so the text grows once), and moved to the reply: faster than the
// file export, which still writes. The window then copies it once more, into
// the page's script context.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/combinatorics.hpp"
#include "engine/support/wheel_sort.hpp"
#include "lib/app_state.hpp"
#include "lib/export_commands.hpp"
#include "lib/router.hpp"
#include "lib/support/command_call.hpp"
#include "platform/json_duplicates.hpp"

namespace {

using zelmor::NumberMask;
using zelmor::Wheel;

constexpr unsigned kV = 40;
constexpr unsigned kK = 6;

// Every 6-subset of 1..40: the wheel the rule gives for 40 6 6 6.
Wheel full_wheel() {
  Wheel games;
  games.reserve(3'838'380);
  for (zelmor::u128 x = (zelmor::u128{1} << kK) - 1; (x >> kV) == 0; x = zelmor::next_combination(x)) {
    games.push_back(static_cast<NumberMask>(x));
  }
  zelmor::testing::sort_games(games);
  return games;
}

zelmor::AppState& state() {
  static zelmor::AppState* s = [] {
    auto* st = new zelmor::AppState(zelmor::ParamsDto{kV, kK, kK, kK}, zelmor::default_options());
    st->service.lock()->wheel = full_wheel();
    return st;
  }();
  return *s;
}

void run_command(benchmark::State& bench, const std::string& name, const std::string& args) {
  auto& st = state();
  auto reply = std::make_shared<zelmor::command_testing::CapturingReply>();
  for (auto _ : bench) {
    zelmor::platform::CommandRequest request;
    request.name = name;
    request.args = zelmor::parse_json_marking_duplicates(args);
    request.reply = reply;
    zelmor::dispatch_command(st, request);
    benchmark::DoNotOptimize(reply->result->text.data());
    bench.PauseTiming();
    reply->result.reset();  // the shell hands the answer on; freeing it is not the command's time
    bench.ResumeTiming();
  }
}

void ExportTextCommand(benchmark::State& bench) {
  run_command(bench, "export_text", R"({"format":"Txt"})");
  auto reply = std::make_shared<zelmor::command_testing::CapturingReply>();
  zelmor::platform::CommandRequest request{"export_text", zelmor::parse_json_marking_duplicates(R"({"format":"Txt"})"),
                                           nullptr, nullptr, reply};
  zelmor::dispatch_command(state(), request);
  bench.counters["answer_bytes"] = static_cast<double>(reply->result->text.size());
}
BENCHMARK(ExportTextCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

void ExportFileCommand(benchmark::State& bench) {
  const auto path = std::filesystem::temp_directory_path() / "zelmor-export-bench.txt";
  run_command(bench, "export", R"({"path":")" + path.string() + R"(","format":"Txt"})");
  bench.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(ExportFileCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

void ExportTextBuild(benchmark::State& bench) {
  auto service = state().service.lock();
  for (auto _ : bench) {
    std::string text = zelmor::build_export_text(*service, zelmor::ExportFormat::Txt);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(ExportTextBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
