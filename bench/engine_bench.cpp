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
// What each step bought, measured on the shared 8-core EPYC build machine
// (its load varied, so figures are the better of two runs; callgrind
// instruction counts per move where the clock was too noisy):
//
// 0. Plain reading (rank_colex per set bit, a full sort of the design at each
//    record): anneal (15,6,4,5) 1.27 M/s, (12,6,4,4) 5.2 M/s, (15,6,4,6)
//    0.30 M/s, (18,6,4,6) 0.15 M/s, (18,15,14,15) 1.2 M/s; Rule (20,10,5,5)
//    0.36 s; reduction of (25,15,14,15) 17 k exchange tries/s, 88 % of it in
//    sorting the 70,000-game design after every removal.
// 1. best patched from the games that came and went since it was recorded,
//    instead of re-sorting: (25,15,14,15) reduction 17 k -> 1.6 M tries/s.
// 2. Byte-table colex ranks (one look-up per byte, not per set bit):
//    (15,6,4,6) 0.30 -> 0.80 M/s, (15,6,4,5) 1.27 -> 2.0 M/s, (18,6,4,6)
//    0.15 -> 0.27 M/s.
// 3. Inlined SplitMix64 draws, unrank scanning down from v, no exp() in its
//    underflow range, and a loss count that stops once the acceptance draw
//    is sure to reject: (15,6,4,6) -> 1.05 M/s, (18,6,4,6) -> 0.46 M/s.
// 4. Subset lists from stored index combinations, a POPCNT greedy scan where
//    the processor has it, ranks unrolled for the set's byte count, a flat
//    loop when B has one member, lists kept across rejected moves:
//    instructions per move (12,6,4,4) 1732 -> 1050, (15,6,4,5) 4389 -> 3883,
//    (15,6,4,6) 9107 -> 8144.
// 5. Reduction: the same lists and ranks, A subsets expanded one at a time
//    (most exchange tries end at the first formations): Rule (20,10,5,5)
//    0.42 -> 0.23 s.
//
// Result then, quiet machine: anneal (15,6,4,5) 3.55 M/s, (12,6,4,4) 7.5 M/s,
// (16,6,3,3) 8.5 M/s, (15,6,4,6) 1.8 M/s, (18,6,4,6) 0.68 M/s, (18,15,14,15)
// 3.3 M/s; Rule (20,10,5,5) 0.23 s; (25,15,14,15) reduction about 2 M
// exchange tries/s.
//
// Instruction counts below are whole tool runs (construction, reduction and
// annealing) under callgrind; clock figures were taken at load 2-3.
// 6. Reduction lists the formations a game alone covers at exactly t once per
//    attempt, and each number it tries to take out scans that list (a failing
//    attempt, the common one late, tries all k): (22,12,11,12) reduction at
//    effort 4 61.8 -> 36.0 s, (21,14,13,14) at effort 10 7.0 -> 3.3 s;
//    (25,15,14,15), 20 s of it: 46.5 M -> 93.2 M exchange tries.
// 7. Sets of up to 16 numbers rank and unrank through whole-mask tables (one
//    load): (12,6,4,4) run of 200,000 iterations 787 M -> 608 M instructions.
// 8. Short moves with a single B weighed in one pass, A subsets expanded as
//    they are ranked: that run 608 M -> 536 M.
// 9. Reduction exchanges ranked from stored lists: (21,14,13,14) at effort 1
//    3.97 G -> 3.83 G. 10. Near-whole subsets of a game made by taking out
//    its few other numbers, into a list sized once: 3.83 G -> 3.19 G.
// 11. Ranks forced inline: after 7-10 the compiler had stopped inlining them,
//    (18,6,4,6) run 2.62 G (before 6) -> 2.91 G -> 2.55 G.
// 12. The once-per-attempt listing only where k <= 1.5 t (it costs k/t full
//    passes through one number): Rule (20,10,5,5) reduction 5.11 G -> 4.57 G
//    instructions, still above the 3.84 G before 6, though its clock time is
//    the same (0.25 s against 0.22-0.31 s).
//
// Result, load 2-3: anneal (12,6,4,4) 12.5-13.1 M/s (goal 15: not met; the
// move's remaining cost is its accepted updates, two draws of a member, the
// exponential and the A members), (16,6,3,3) 13.3 M/s, (15,6,4,5) 3.4 M/s,
// (15,6,4,6) 1.84 M/s, (18,6,4,6) 0.54 M/s, (18,15,14,15) 3.2 M/s; Rule
// (20,10,5,5) 0.40 s in this benchmark. (25,15,14,15): construction 1.1 s,
// reduction about 4.7 M exchange tries/s over its first 20 s (2.5 times as
// many tries as before 6 in the same time); its rate is bound by random reads
// of the 6.5 MB cover counts. With this reduction's budget (games x effort x k
// tries without a removal, about 550 M tries for the last stretch alone at
// effort 40) its full reduction still runs for over ten minutes, so that set
// still wants a time limit.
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
    ->Args({15, 6, 4, 5})->Args({12, 6, 4, 4})->Args({16, 6, 3, 3})->Args({15, 6, 4, 6})->Args({18, 6, 4, 6})
    ->Args({18, 15, 14, 15})->Args({20, 10, 5, 5})
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1)->Repetitions(1);
BENCHMARK(BM_Anneal)
    ->Args({15, 6, 4, 5, 400000})->Args({12, 6, 4, 4, 400000})->Args({16, 6, 3, 3, 400000})
    ->Args({15, 6, 4, 6, 400000})->Args({18, 6, 4, 6, 400000})->Args({18, 15, 14, 15, 400000})
    ->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zelmor

BENCHMARK_MAIN();
