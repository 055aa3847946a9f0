// The engine's speed on the workloads its speed goals name, against the
// plain reading of the algorithm (the engine as first written, every step as
// the rules read, with byte-table ranks): the same runs, seeds and settings,
// so the same work, because every speed-up keeps every decision.
//
// Run: build/bench/bench-goals (the large set's case takes over a
// minute; --benchmark_filter=-Large leaves it out). Each case prints its
// figure and "x_plain", the plain reading's recorded time (or rate) over this
// build's; the summary at the end gives the median ratio of each workload and
// the geometric means over the first five workloads, over the annealing
// of 17 to 25 numbers and over the sets whose moves meet many pairs.
// bench/goals_side_by_side.sh instead runs this build and the plain reading
// (or another commit's engine) at the same time, and
// bench-goals --compare prints the ratios of those runs.
//
// The plain figures below were measured with this same file built against
// the plain reading (bench/goals_plain.sh builds it), side by side
// with this build on the shared 8-core build machine, medians of five runs;
// its load average is noted, as it moves every figure.
//
// The numbered history of the speed steps, with what each bought, is in
// bench/HISTORY.md.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine_phases.hpp"
#include "engine/engine_state.hpp"
#include "engine/run_engine.hpp"

namespace zelmor {
namespace {

// Plain reading, run at the same time as this build at load average about
// 3 (2026-12-16 21:20): CPU seconds per whole run, medians of five; the
// large set's from the same kind of pair at load 3.2-3.6 (20:24); the
// default set's the median of ten runs in turn with this build at load
// 4.7-4.9 (2026-12-17 07:08-07:11; 3.44 s from nine at 05:37-05:54).
// Earlier constants, taken under a load of
// 5-15, were 0.712, 2.018, 1.378, 0.39 and 4.09 s, 0.94 s and 18,900
// tries/s: they made every ratio printed here larger than the one measured
// side by side.
constexpr double kPlainAnneal12644 = 0.639;      // (12,6,4,4), seed 1, 1,000,000 moves per pass
constexpr double kPlainAnneal15645 = 1.66;       // (15,6,4,5), seed 1, 1,000,000 moves per pass
constexpr double kPlainAnneal15646 = 1.25;       // (15,6,4,6), seed 1, 300,000 moves per pass
constexpr double kPlainRule201055 = 0.258;       // Rule (20,10,5,5), seed 1
constexpr double kPlainRule30636 = 3.13;         // Rule (30,6,3,6), seed 1
constexpr double kPlainAnnealDefaultSet = 3.43;  // (15,6,4,5), seed 59087, cooling 0.9999995, 1,000,000 moves per pass
// Sets of 17 to 25 numbers: the plain reading's medians of ten runs, five
// on each of two cores, at the same time as this build (goals_side_by_side.sh,
// load 3-7, 2026-12-17 12:23).
constexpr double kPlainAnneal17633 = 1.117;   // (17,6,3,3), seed 1, 2,000,000 moves per pass
constexpr double kPlainAnneal20633 = 2.529;   // (20,6,3,3), seed 1, 2,000,000 moves per pass
constexpr double kPlainAnneal201055 = 1.643;  // (20,10,5,5), seed 1, 200,000 moves per pass
constexpr double kPlainAnneal18646 = 1.878;   // (18,6,4,6), seed 1, 200,000 moves per pass
constexpr double kPlainAnneal17646 = 1.912;   // (17,6,4,6), seed 1, 200,000 moves per pass
constexpr double kPlainAnneal19645 = 2.506;   // (19,6,4,5), seed 1, 500,000 moves per pass
constexpr double kPlainAnneal22633 = 1.824;   // (22,6,3,3), seed 1, 2,000,000 moves per pass
constexpr double kPlainAnneal25633 = 2.851;   // (25,6,3,3), seed 1, 2,000,000 moves per pass
// Sets whose moves meet 32 pairs or more (eight numbers a game with t = m,
// seven with t < m), cooling 0.9999995: the plain reading's medians of
// three runs, side by side with this build (bench/goals_side_by_side.sh,
// load about 3, 2026-12-17 21:49).
constexpr double kPlainAnneal17844 = 1.549;  // (17,8,4,4), seed 4242, 800,000 moves per pass
constexpr double kPlainAnneal18844 = 1.620;  // (18,8,4,4), seed 4242, 800,000 moves per pass
constexpr double kPlainAnneal20745 = 1.321;  // (20,7,4,5), seed 4242, 150,000 moves per pass
constexpr double kPlainAnneal21745 = 1.456;  // (21,7,4,5), seed 4242, 150,000 moves per pass
// (25,15,14,15) with a 60 s limit: construction seconds, reduction exchange tries per second.
constexpr double kPlainLargeConstruction = 0.88;
constexpr double kPlainLargeTries = 24'400;

std::map<std::string, std::vector<double>>& ratios() {
  static std::map<std::string, std::vector<double>> all;
  return all;
}

double cpu_seconds(std::clock_t from, std::clock_t to) { return static_cast<double>(to - from) / CLOCKS_PER_SEC; }

// One whole engine run on this thread; the figure is its CPU time.
void whole_run(benchmark::State& state, const std::string& name, ParamsDto params, std::uint64_t iterations,
               bool anneal, double plain_seconds, std::uint64_t seed = 1, double cooling = 0) {
  double seconds = 0;
  Progress end;
  for (auto _ : state) {
    RunRequest r;
    r.params = params;
    r.seed = seed;
    r.iterations = iterations;
    r.cooling = cooling != 0 ? cooling : std::exp(-10.0 / static_cast<double>(iterations));
    r.anneal = anneal;
    r.shared = std::make_shared<SharedProgress>();
    const std::clock_t t0 = std::clock();
    run_engine(r);
    seconds = cpu_seconds(t0, std::clock());
    end = r.shared->copy();
  }
  state.counters["cpu_s"] = seconds;
  state.counters["moves/s"] = static_cast<double>(end.moves) / seconds;
  state.counters["games"] = static_cast<double>(end.best_total);
  state.counters["x_plain"] = plain_seconds / seconds;
  ratios()[name].push_back(plain_seconds / seconds);
}

void BM_Anneal12644(benchmark::State& s) {
  whole_run(s, "anneal (12,6,4,4)", {12, 6, 4, 4}, 1'000'000, true, kPlainAnneal12644);
}
void BM_Anneal15645(benchmark::State& s) {
  whole_run(s, "anneal (15,6,4,5)", {15, 6, 4, 5}, 1'000'000, true, kPlainAnneal15645);
}
void BM_Anneal15646(benchmark::State& s) {
  whole_run(s, "anneal (15,6,4,6)", {15, 6, 4, 6}, 300'000, true, kPlainAnneal15646);
}
void BM_Rule201055(benchmark::State& s) {
  whole_run(s, "Rule (20,10,5,5)", {20, 10, 5, 5}, 1'000'000, false, kPlainRule201055);
}
void BM_Rule30636(benchmark::State& s) {
  whole_run(s, "Rule (30,6,3,6)", {30, 6, 3, 6}, 1'000'000, false, kPlainRule30636);
}
// The set a new user runs first, as the program runs it: seed 59087 and the
// default cooling, under which a pass of 1,000,000 moves stays hot and
// accepts far more moves than the cases above.
void BM_AnnealDefaultSet(benchmark::State& s) {
  whole_run(s, "anneal default set (15,6,4,5)", {15, 6, 4, 5}, 1'000'000, true, kPlainAnnealDefaultSet, 59087,
            0.9999995);
}

// Sets of 17 to 25 numbers, where the whole-mask tables of the smaller sets
// end: t = m (short moves), the greedy choice with m - t = 1 and 2, and
// t = m with long moves.
void BM_Anneal17633(benchmark::State& s) {
  whole_run(s, "anneal (17,6,3,3)", {17, 6, 3, 3}, 2'000'000, true, kPlainAnneal17633);
}
void BM_Anneal20633(benchmark::State& s) {
  whole_run(s, "anneal (20,6,3,3)", {20, 6, 3, 3}, 2'000'000, true, kPlainAnneal20633);
}
void BM_Anneal201055(benchmark::State& s) {
  whole_run(s, "anneal (20,10,5,5)", {20, 10, 5, 5}, 200'000, true, kPlainAnneal201055);
}
void BM_Anneal18646(benchmark::State& s) {
  whole_run(s, "anneal (18,6,4,6)", {18, 6, 4, 6}, 200'000, true, kPlainAnneal18646);
}
void BM_Anneal17646(benchmark::State& s) {
  whole_run(s, "anneal (17,6,4,6)", {17, 6, 4, 6}, 200'000, true, kPlainAnneal17646);
}
void BM_Anneal19645(benchmark::State& s) {
  whole_run(s, "anneal (19,6,4,5)", {19, 6, 4, 5}, 500'000, true, kPlainAnneal19645);
}
void BM_Anneal22633(benchmark::State& s) {
  whole_run(s, "anneal (22,6,3,3)", {22, 6, 3, 3}, 2'000'000, true, kPlainAnneal22633);
}
void BM_Anneal25633(benchmark::State& s) {
  whole_run(s, "anneal (25,6,3,3)", {25, 6, 3, 3}, 2'000'000, true, kPlainAnneal25633);
}

// Moves that meet many pairs: 35 with eight numbers a game and t = m, 20 x
// (v - 8) with seven and m - t = 1; with the run tool's default cooling, as
// `zelmor-engine run V K T M --seed 4242 --iterations N` runs them.
void BM_Anneal17844(benchmark::State& s) {
  whole_run(s, "anneal (17,8,4,4)", {17, 8, 4, 4}, 800'000, true, kPlainAnneal17844, 4242, 0.9999995);
}
void BM_Anneal18844(benchmark::State& s) {
  whole_run(s, "anneal (18,8,4,4)", {18, 8, 4, 4}, 800'000, true, kPlainAnneal18844, 4242, 0.9999995);
}
void BM_Anneal20745(benchmark::State& s) {
  whole_run(s, "anneal (20,7,4,5)", {20, 7, 4, 5}, 150'000, true, kPlainAnneal20745, 4242, 0.9999995);
}
void BM_Anneal21745(benchmark::State& s) {
  whole_run(s, "anneal (21,7,4,5)", {21, 7, 4, 5}, 150'000, true, kPlainAnneal21745, 4242, 0.9999995);
}

// (25,15,14,15): its construction, then its reduction up to a 60 s limit
// counted from the end of the construction; the figure is exchange tries
// ("moves" of the reduction) per second.
void BM_LargeConstructionAndReduction(benchmark::State& state) {
  RunRequest r;
  r.params = {25, 15, 14, 15};
  r.seed = 59087;
  r.time_limit = std::chrono::seconds(60);
  r.shared = std::make_shared<SharedProgress>();
  double construction = 0;
  double tries = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    EngineState s = new_engine_state(r.params, r.seed);
    construct_wheel(s, *r.shared);
    const auto t1 = std::chrono::steady_clock::now();
    s.started_at = t1;
    const std::uint64_t before = s.moves;
    reduce_wheel(s, *r.shared, r);
    const auto t2 = std::chrono::steady_clock::now();
    construction = std::chrono::duration<double>(t1 - t0).count();
    tries = static_cast<double>(s.moves - before) / std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["construction_s"] = construction;
  state.counters["tries/s"] = tries;
  state.counters["x_plain_construction"] = kPlainLargeConstruction / construction;
  state.counters["x_plain_tries"] = tries / kPlainLargeTries;
  ratios()["(25,15,14,15) reduction tries/s"].push_back(tries / kPlainLargeTries);
}

// Five repetitions unless --benchmark_repetitions says otherwise (see main);
// the large set's case runs once.
BENCHMARK(BM_Anneal12644)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal15645)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal15646)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Rule201055)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Rule30636)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_AnnealDefaultSet)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal17633)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal20633)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal201055)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal18646)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal17646)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal19645)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal22633)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal25633)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal17844)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal18844)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal20745)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal21745)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_LargeConstructionAndReduction)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 != 0 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The workloads by benchmark, and which goal each belongs to: the five
// first ones, the annealing of 17 to 25 numbers, and the moves that meet
// many pairs.
enum class Goal { FirstFive, PastSixteen, ManyPairs };
struct Workload {
  const char* benchmark;
  const char* name;
  Goal goal;
};
constexpr Workload kWorkloads[] = {
    {"BM_Anneal12644", "anneal (12,6,4,4)", Goal::FirstFive},
    {"BM_Anneal15645", "anneal (15,6,4,5)", Goal::FirstFive},
    {"BM_Anneal15646", "anneal (15,6,4,6)", Goal::FirstFive},
    {"BM_Rule201055", "Rule (20,10,5,5)", Goal::FirstFive},
    {"BM_Rule30636", "Rule (30,6,3,6)", Goal::FirstFive},
    {"BM_Anneal17633", "anneal (17,6,3,3)", Goal::PastSixteen},
    {"BM_Anneal20633", "anneal (20,6,3,3)", Goal::PastSixteen},
    {"BM_Anneal201055", "anneal (20,10,5,5)", Goal::PastSixteen},
    {"BM_Anneal18646", "anneal (18,6,4,6)", Goal::PastSixteen},
    {"BM_Anneal17646", "anneal (17,6,4,6)", Goal::PastSixteen},
    {"BM_Anneal19645", "anneal (19,6,4,5)", Goal::PastSixteen},
    {"BM_Anneal22633", "anneal (22,6,3,3)", Goal::PastSixteen},
    {"BM_Anneal25633", "anneal (25,6,3,3)", Goal::PastSixteen},
    {"BM_Anneal17844", "anneal (17,8,4,4)", Goal::ManyPairs},
    {"BM_Anneal18844", "anneal (18,8,4,4)", Goal::ManyPairs},
    {"BM_Anneal20745", "anneal (20,7,4,5)", Goal::ManyPairs},
    {"BM_Anneal21745", "anneal (21,7,4,5)", Goal::ManyPairs},
};

void print_geometric_means(const std::map<std::string, double>& ratio) {
  for (const Goal goal : {Goal::FirstFive, Goal::PastSixteen, Goal::ManyPairs}) {
    double log_sum = 0;
    double least = 0;
    int count = 0;
    int wanted = 0;
    for (const Workload& w : kWorkloads) {
      if (w.goal != goal) continue;
      ++wanted;
      const auto found = ratio.find(w.name);
      if (found == ratio.end()) continue;
      log_sum += std::log(found->second);
      least = count == 0 ? found->second : std::min(least, found->second);
      ++count;
    }
    if (count != wanted) continue;
    const char* label = goal == Goal::FirstFive     ? "the first five"
                        : goal == Goal::PastSixteen ? "17 to 25 numbers"
                                                    : "moves of many pairs";
    std::printf("  %-34s %6.2fx (least %.2fx)\n", (std::string("geometric mean, ") + label).c_str(),
                std::exp(log_sum / count), least);
  }
}

void print_summary() {
  std::printf("\nAgainst the plain reading's recorded figures (median of the repetitions):\n");
  std::map<std::string, double> ratio;
  for (const auto& [name, values] : ratios()) {
    ratio[name] = median(values);
    std::printf("  %-34s %6.2fx\n", name.c_str(), ratio[name]);
  }
  print_geometric_means(ratio);
}

// The figure of each repetition of each case in benchmark JSON files (their
// --benchmark_out), by benchmark: CPU seconds, or for the large set the
// reduction's tries per second as its inverse, so that less is faster.
std::map<std::string, std::vector<double>> read_figures(const std::string& files) {
  std::map<std::string, std::vector<double>> figures;
  std::size_t from = 0;
  while (from <= files.size()) {
    const std::size_t comma = std::min(files.find(',', from), files.size());
    const std::string file = files.substr(from, comma - from);
    from = comma + 1;
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file);
    const nlohmann::json doc = nlohmann::json::parse(in);
    for (const auto& b : doc.at("benchmarks")) {
      if (b.value("run_type", "") != "iteration") continue;
      const std::string name = b.at("run_name").get<std::string>();
      const std::string bench = name.substr(0, name.find('/'));
      if (b.contains("cpu_s")) {
        figures[bench].push_back(b.at("cpu_s").get<double>());
      } else if (b.contains("tries/s")) {
        figures[bench].push_back(1 / b.at("tries/s").get<double>());
      }
    }
  }
  return figures;
}

// bench-goals --compare PLAIN.json[,...] THIS.json[,...]: runs nothing, and
// prints each workload's median figure in both sets of runs and their ratio
// (bench/goals_side_by_side.sh takes both builds' runs at the same time).
int compare(const std::string& plain_files, const std::string& this_files) {
  const auto plain = read_figures(plain_files);
  const auto ours = read_figures(this_files);
  std::printf("Side by side with the plain reading (medians of the repetitions; CPU s):\n");
  std::printf("  %-34s %9s %9s %8s\n", "workload", "plain", "this", "ratio");
  std::map<std::string, double> ratio;
  for (const Workload& w : kWorkloads) {
    const auto p = plain.find(w.benchmark);
    const auto t = ours.find(w.benchmark);
    if (p == plain.end() || t == ours.end()) continue;
    const double a = median(p->second);
    const double b = median(t->second);
    ratio[w.name] = a / b;
    std::printf("  %-34s %9.3f %9.3f %7.2fx\n", w.name, a, b, a / b);
  }
  for (const char* bench : {"BM_AnnealDefaultSet", "BM_LargeConstructionAndReduction"}) {
    const auto p = plain.find(bench);
    const auto t = ours.find(bench);
    if (p == plain.end() || t == ours.end()) continue;
    const double a = median(p->second);
    const double b = median(t->second);
    std::printf("  %-34s %9.3g %9.3g %7.2fx\n", bench + 3, a, b, a / b);
  }
  print_geometric_means(ratio);
  return 0;
}

}  // namespace
}  // namespace zelmor

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--compare") return zelmor::compare(argv[2], argv[3]);
  // Five repetitions by default; a --benchmark_repetitions given later wins
  // (bench/goals_instructions.sh runs one under cachegrind).
  std::vector<char*> args(argv, argv + argc);
  static char kFive[] = "--benchmark_repetitions=5";
  args.insert(args.begin() + 1, kFive);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zelmor::print_summary();
  return 0;
}
