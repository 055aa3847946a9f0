#pragma once
// The run options the page edits and the host keeps with the parameters.
#include <cstdint>

namespace zelmor {

struct Options {
  bool auto_stop = true;               // the annealing stops at the time limit
  std::uint64_t time_limit_secs = 30;  // the time limit in seconds; 0 is accepted
  bool warn_clear = true;              // clearing asks for confirmation first
  std::uint64_t seed = 59087;          // seed of the engine's generator for the next run
  friend bool operator==(const Options&, const Options&) = default;
};

}  // namespace zelmor
