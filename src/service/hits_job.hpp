#pragma once
// The registration of the running hits scan in the application state: the
// handles it shares with the scan, so `hits_progress` and `hits_cancel` reach it.
#include <atomic>
#include <cstdint>
#include <memory>

namespace zelmor {

struct HitsJob {
  std::shared_ptr<std::atomic<bool>> cancel;        // set by `hits_cancel`, read by the scan
  std::shared_ptr<std::atomic<std::uint64_t>> done;  // formations scored so far
  std::uint64_t total = 0;                            // formations of the scan
};

}  // namespace zelmor
