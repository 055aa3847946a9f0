#pragma once
// The record the page polls: parameters, preview, options, the run's state
// and counters, wheel sizes, the enabled page actions, the suggested action
// and the status line, all derived from the run service without changing it.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/params.hpp"
#include "engine/preview.hpp"
#include "service/options.hpp"
#include "service/run_service.hpp"

namespace zelmor {

// Which page actions may run now.
struct EnabledActions {
  bool run_rule = false;      // not running
  bool run_full = false;      // not running
  bool stop = false;          // running
  bool continue_run = false;  // not running and a wheel
  bool table = true;          // always
  bool hits = false;          // a wheel
  bool export_ = false;       // a wheel (JSON key "export")
  bool mark = false;          // a wheel
  bool restore = false;       // not running and a marked wheel
  bool clear = false;         // not running, and a wheel or a marked wheel
  bool params = false;        // not running
  bool swap_params = false;   // not running and previous parameters that differ
  bool options = false;       // not running
};

enum class Suggestion : std::uint8_t { RunFull, Stop, None };

// "RunFull", "Stop", "None".
const char* suggestion_name(Suggestion suggestion);

struct Snapshot {
  ParamsDto params;                            // the parameters in force
  std::optional<ParamsDto> prev_params;        // the previous parameters
  Preview preview;                             // of `params`, computed anew
  Options options;                             // the options in force
  bool running = false;                        // a run exists
  std::string phase;                           // phase label ("Preparando" at a run's start)
  std::string mode;                            // mode label, empty when none
  std::uint64_t total = 0;                     // the engine's design size, else the wheel's
  std::optional<std::uint64_t> best;           // best complete size, else the wheel's
  std::uint64_t moved = 0;                     // exchanges performed
  std::uint64_t moves = 0;                     // moves tried
  std::uint64_t deleted = 0;                   // games removed
  std::optional<std::uint64_t> way;            // formations walked, while constructing
  std::uint64_t uncovered = 0;                 // uncovered formations while running, else 0
  std::optional<std::uint64_t> target;         // the annealing's target while annealing
  std::optional<double> temperature;           // the annealing's temperature while annealing
  std::uint64_t max_total = 0;                 // largest design size of the run
  bool complete = false;                       // a validated or pending result exists
  bool invalid = false;                        // the final result failed validation
  std::uint64_t elapsed_ms = 0;                // the run's elapsed time
  std::optional<std::uint64_t> remaining_ms;   // time left before the automatic stop
  std::uint64_t wheel_len = 0;                 // games of the current wheel
  std::uint64_t marked_len = 0;                // games of the marked wheel
  bool exported = false;                       // the wheel was exported
  EnabledActions enabled;                      // which page actions may run
  Suggestion suggested = Suggestion::RunFull;  // the suggested next action
  std::string status;                          // the status line
  std::uint64_t wheel_replacements = 0;        // the service's count: the page's sign of a new wheel of the same length
};

Snapshot build_snapshot(const RunService& service);

// The compact JSON object of the snapshot, its 28 keys in record order.
std::string write_snapshot(const Snapshot& snapshot);

// `{"v":..,"k":..,"t":..,"m":..}` and the options object, as the snapshot writes them.
std::string write_params(const ParamsDto& params);
std::string write_options(const Options& options);

}  // namespace zelmor
