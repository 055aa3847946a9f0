// The engine's speed: annealing moves per second, and the time of the
// construction plus the reduction, on the parameter sets that matter.
//
// Run: build/bench/bench-engine (add --benchmark_filter=Anneal etc.).
// "moves/s" is annealing moves per CPU second, from the run's own starting
// point (the reduced wheel's random design of one game fewer), 400,000 moves
// per pass. Every optimisation below keeps every draw and every decision of
// the plain algorithm: tools' outputs for a suite of seeds and sets were
// compared byte for byte before and after each one.
//
// The first round's numbered steps and what each bought are in
// bench/HISTORY.md ("The first round").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "engine/annealing.hpp"
#include "engine/engine_phases.hpp"
#include "engine/engine_state.hpp"
#include "engine/publication.hpp"

namespace zelmor {
namespace {

RunRequest bench_request(const ParamsDto& params) {
  RunRequest r;
  r.params = params;
  r.seed = 59087;
  r.shared = std::make_shared<SharedProgress>();
  return r;
}

ParamsDto params_of(const benchmark::State& state) {
  return {static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)),
          static_cast<std::uint32_t>(state.range(2)), static_cast<std::uint32_t>(state.range(3))};
}

void BM_ConstructAndReduce(benchmark::State& state) {
  const RunRequest request = bench_request(params_of(state));
  std::uint64_t games = 0;
  for (auto _ : state) {
    EngineState s = new_engine_state(request.params, request.seed);
    construct_wheel(s, *request.shared);
    reduce_wheel(s, *request.shared, request);
    games = s.game_count;
  }
  state.counters["games"] = static_cast<double>(games);
}

// The large set's construction, then ten seconds of its reduction (a full
// reduction of it runs for many minutes): the figure is exchange tries per
// second ("moves" of the reduction).
void BM_LargeConstructionAndReductionRate(benchmark::State& state) {
  RunRequest request = bench_request({25, 15, 14, 15});
  request.time_limit = std::chrono::seconds(10);
  double construction = 0;
  std::uint64_t moves = 0;
  double reduction = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    EngineState s = new_engine_state(request.params, request.seed);
    construct_wheel(s, *request.shared);
    const auto t1 = std::chrono::steady_clock::now();
    s.started_at = t1;
    reduce_wheel(s, *request.shared, request);
    const auto t2 = std::chrono::steady_clock::now();
    construction = std::chrono::duration<double>(t1 - t0).count();
    reduction = std::chrono::duration<double>(t2 - t1).count();
    moves = s.moves;
  }
  state.counters["construction_s"] = construction;
  state.counters["reduction_moves/s"] = static_cast<double>(moves) / reduction;
}
BENCHMARK(BM_LargeConstructionAndReductionRate)->Unit(benchmark::kSecond)->Iterations(1);

// Moves of the annealing from the run's own starting point: the reduced
// wheel's fresh random design of one game fewer.
void BM_Anneal(benchmark::State& state) {
  const RunRequest request = bench_request(params_of(state));
  EngineState start = new_engine_state(request.params, request.seed);
  construct_wheel(start, *request.shared);
  reduce_wheel(start, *request.shared, request);
  if (start.best_total >= 3) start_fresh_design(start, request, ~std::uint64_t{0});
  AnnealSettings settings;
  settings.iterations = static_cast<std::uint64_t>(state.range(4));
  settings.cooling = std::exp(-10.0 / static_cast<double>(settings.iterations));
  std::uint64_t moves = 0;
  std::uint64_t best = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EngineState s = start;
    state.ResumeTiming();
    const std::uint64_t before = s.moves;
    run_annealing(s, *request.shared, settings);
    moves += s.moves - before;
    best = s.best_total;
  }
  state.counters["moves/s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
  state.counters["best"] = static_cast<double>(best);
}

BENCHMARK(BM_ConstructAndReduce)
    ->Args({15, 6, 4, 5})
    ->Args({12, 6, 4, 4})
    ->Args({16, 6, 3, 3})
    ->Args({15, 6, 4, 6})
    ->Args({18, 6, 4, 6})
    ->Args({18, 15, 14, 15})
    ->Args({20, 10, 5, 5})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(1);
BENCHMARK(BM_Anneal)
    ->Args({15, 6, 4, 5, 400000})
    ->Args({12, 6, 4, 4, 400000})
    ->Args({16, 6, 3, 3, 400000})
    ->Args({15, 6, 4, 6, 400000})
    ->Args({18, 6, 4, 6, 400000})
    ->Args({18, 15, 14, 15, 400000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace zelmor

BENCHMARK_MAIN();
