#pragma once
// The counters of a run: the working state counts them, its progress
// publishes them as they are, and a fresh design carries them over. Both
// records take them as a part of their own, under the same names.
#include <cstdint>

namespace zelmor {

struct RunCounters {
  std::uint64_t max_total = 0;  // the largest design size of the run so far
  std::uint64_t moves = 0;      // local moves tried
  std::uint64_t moved = 0;      // exchanges performed (swap_number calls)
  std::uint64_t deleted = 0;    // games removed (remove_game calls)

  RunCounters& counters() { return *this; }
  const RunCounters& counters() const { return *this; }
};

}  // namespace zelmor
