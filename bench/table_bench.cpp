// How long the host takes to answer the table's questions on a wheel of
// 50,000 Lotofácil-sized games (15 of 25 numbers): one page of 200 rows as
// the page asks for it while scrolling (plain, with a highlighted number and
// a draw, and the filtered listing that scans the whole wheel), the whole
// highlighted-row list, and the draw check. "rows" goes through the command
// router with its JSON arguments and answer text, as the shell calls it; the
// page's budget for one page answer is well under one frame, 2 ms.
//
// Measured on the development machine (RelWithDebInfo; 8 cores shared with
// other builds, load average 15 to 40), per call:
//   RowsCommand/plain            0.39 ms, 23 kB answer (page of 200 rows)
//   RowsCommand/highlight_draw   0.43 to 0.49 ms
//   RowsCommand/filtered         0.53 ms (includes the pass over all 50,000 games)
//   RowsPage (no router, no JSON) 0.024 ms: the JSON text is nearly all of it
//   HighlightedList              132 ms, 3.5 MB answer: the whole list of the
//                                ~30,000 rows holding one number, asked once
//                                per highlight
//   CheckDraw                    0.2 ms
#include <benchmark/benchmark.h>

#include <bit>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>

#include "engine/support/wheel_sort.hpp"
#include "lib/app_state.hpp"
#include "lib/router.hpp"
#include "platform/json_duplicates.hpp"
#include "service/draw_check.hpp"
#include "service/table_query.hpp"

namespace {

using zelmor::NumberMask;
using zelmor::Wheel;

constexpr unsigned kV = 25;
constexpr unsigned kK = 15;
constexpr std::size_t kGames = 50'000;

Wheel lotofacil_wheel() {
  std::mt19937_64 rng(50'000);
  std::unordered_set<NumberMask> seen;
  Wheel games;
  while (games.size() < kGames) {
    NumberMask g = 0;
    while (static_cast<unsigned>(std::popcount(g)) < kK) g |= NumberMask{1} << (rng() % kV);
    if (seen.insert(g).second) games.push_back(g);
  }
  zelmor::testing::sort_games(games);
  return games;
}

zelmor::AppState& state() {
  static zelmor::AppState* s = [] {
    auto* st = new zelmor::AppState(zelmor::ParamsDto{kV, kK, 11, 15}, zelmor::default_options());
    st->service.lock()->wheel = lotofacil_wheel();
    return st;
  }();
  return *s;
}

class Capture : public zelmor::platform::CommandReply {
 public:
  void resolve(std::string json_text) override { text = std::move(json_text); }
  void reject(std::string message) override { text = std::move(message); }
  std::string text;
};

// One `rows` command per iteration, at offsets spread over the listing's
// first `span` rows (the filtered listing holds only the games with the number).
void RowsCommand(benchmark::State& bench, const char* query, std::uint64_t span) {
  auto& st = state();
  auto reply = std::make_shared<Capture>();
  std::size_t bytes = 0;
  std::uint64_t offset = 0;
  for (auto _ : bench) {
    zelmor::platform::CommandRequest request;
    request.name = "rows";
    request.args = zelmor::parse_json_marking_duplicates(R"({"offset":)" + std::to_string(offset) +
                                                         R"(,"limit":200,"query":)" + query + "}");
    request.reply = reply;
    zelmor::dispatch_command(st, request);
    bytes += reply->text.size();
    benchmark::DoNotOptimize(reply->text.data());
    offset = (offset + 7'400) % (span - 200);
  }
  bench.counters["answer_bytes"] =
      benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(bench.iterations()));
}
BENCHMARK_CAPTURE(RowsCommand, plain, R"({"dezena":null,"only_highlighted":false,"draw":[]})", kGames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RowsCommand, highlight_draw,
                  R"({"dezena":7,"only_highlighted":false,"draw":[1,2,3,5,8,13,21,4,6,9,11,14,17,20,25]})", kGames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RowsCommand, filtered, R"({"dezena":7,"only_highlighted":true,"draw":[]})", 25'000)
    ->Unit(benchmark::kMicrosecond);

// The same page without the router and the JSON text.
void RowsPage(benchmark::State& bench) {
  auto service = state().service.lock();
  const zelmor::TableQuery query{7, false, {1, 2, 3, 5, 8}};
  std::uint64_t offset = 0;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(zelmor::rows_page(service->wheel, service->binomial, kV, offset, 200, query));
    offset = (offset + 7'400) % (kGames - 200);
  }
}
BENCHMARK(RowsPage)->Unit(benchmark::kMicrosecond);

// The highlighted-row list: every game holding the number, in one answer.
void HighlightedList(benchmark::State& bench) {
  auto& st = state();
  auto reply = std::make_shared<Capture>();
  for (auto _ : bench) {
    zelmor::platform::CommandRequest request;
    request.name = "rows";
    request.args = zelmor::parse_json_marking_duplicates(
        R"({"offset":0,"limit":50000,"query":{"dezena":7,"only_highlighted":true,"draw":[]}})");
    request.reply = reply;
    zelmor::dispatch_command(st, request);
    benchmark::DoNotOptimize(reply->text.data());
  }
  bench.counters["answer_bytes"] = static_cast<double>(reply->text.size());
}
BENCHMARK(HighlightedList)->Unit(benchmark::kMillisecond);

void CheckDraw(benchmark::State& bench) {
  auto service = state().service.lock();
  const std::vector<std::uint8_t> draw{1, 2, 3, 5, 8, 13, 21, 4, 6, 9, 11, 14, 17, 20, 25};
  for (auto _ : bench) benchmark::DoNotOptimize(zelmor::check_draw(service->wheel, kK, draw));
}
BENCHMARK(CheckDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
