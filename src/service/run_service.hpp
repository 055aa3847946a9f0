#pragma once
// The host's record of the parameters, options, wheels and the engine run,
// kept behind the application state's main lock: its construction, the
// refresh that follows a run into a local copy and chart samples and joins the
// finished engine thread, the result reset, and the teardown that waits for a
// running engine.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/combinatorics.hpp"
#include "engine/number_mask.hpp"
#include "engine/params.hpp"
#include "engine/progress.hpp"
#include "service/engine_thread.hpp"
#include "service/options.hpp"
#include "service/run_mode.hpp"

namespace zelmor {

// One point of the progress chart.
struct Sample {
  std::uint64_t t_ms = 0;             // elapsed milliseconds
  std::uint64_t total = 0;            // games in the engine's working design
  std::optional<std::uint64_t> best;  // best complete size; absent while there is none
  std::uint64_t uncovered = 0;        // formations left uncovered
  friend bool operator==(const Sample&, const Sample&) = default;
};

// The list never holds more than this after a refresh.
inline constexpr std::size_t kMaxSamples = 2000;

struct RunService {
  Progress progress;                       // last copy of the engine's publication
  Wheel wheel;                             // the current wheel
  bool wheel_complete = false;             // `wheel` passed the validation of the run that made it
  Wheel marked;                            // the copy kept by `mark`
  bool marked_complete = false;            // `marked` passed it; travels with the copy
  std::vector<Sample> samples;             // chart points of the current run, oldest first
  BinomialTable binomial;                  // built once, read by the wheel queries
  Options options;                         // replaced whole by `set_options`
  std::shared_ptr<SharedProgress> shared;  // the current or last run's record
  ParamsDto params;                        // the parameters in force
  std::optional<EngineThread> worker;      // present exactly while a run exists
  std::optional<ParamsDto> prev_params;    // the parameters before the last change
  bool exported = false;                   // the wheel was exported since it became current
  std::optional<RunMode> mode;             // the mode of the last started run
  std::uint64_t wheel_replacements = 0;    // times `wheel` was replaced, also by one of equal length

  RunService(ParamsDto params_in, Options options_in);
  RunService(RunService&& other) noexcept;
  // Tears this service down (waiting for its engine) before taking the other's state.
  RunService& operator=(RunService&& other);
  RunService(const RunService&) = delete;
  RunService& operator=(const RunService&) = delete;
  ~RunService();
};

// A fresh progress record: progress as constructed, cancel false.
std::shared_ptr<SharedProgress> new_shared_progress();

RunService new_run_service(ParamsDto params, Options options);

// Brings the service up to date with the engine; the caller holds the main lock.
void refresh_service(RunService& service);

// Sets the cancel flag and waits in 20 ms steps, refreshing, until the engine
// thread has ended; then releases everything. Also run by the destructor.
void drop_run_service(RunService& service);

// The cancel-and-wait of the teardown and of the shutdown: returns once no
// run exists or the engine thread has ended without publishing its end.
void stop_and_wait(RunService& service);

// Empties the wheels and samples, resets the progress copy, clears
// `exported` and `mode`; parameters, options and the shared record stay.
void reset_results(RunService& service);

// The sample step of a refresh: one point from `progress` unless it repeats
// the last one's time and size, then the thinning at 2,001 points.
void append_sample(std::vector<Sample>& samples, const Progress& progress);

// Whole milliseconds of a duration, 0 for a negative one.
std::uint64_t duration_ms(Duration elapsed);

// The JSON text of one sample and of a list of them.
std::string write_samples(const std::vector<Sample>& samples);

}  // namespace zelmor
