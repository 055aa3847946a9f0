#pragma once
// The registration of the running hits scan in the application state: the
// handles it shares with the scan, so `hits_progress` and `hits_cancel` reach
// it; and the scans still running.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zelmor {

struct HitsJob {
  std::shared_ptr<std::atomic<bool>> cancel;         // set by `hits_cancel`, read by the scan
  std::shared_ptr<std::atomic<std::uint64_t>> done;  // formations scored so far
  std::uint64_t total = 0;                           // formations of the scan
};

// What the hits lock guards: the registered scan, and the cancel flags of
// every scan still running, the registered one and those it replaced, so
// that all of them stop when the page that asked for them is gone.
struct HitsJobs {
  std::optional<HitsJob> registered;                        // what hits_progress and hits_cancel reach
  std::vector<std::shared_ptr<std::atomic<bool>>> running;  // one per scan until it ends
};

}  // namespace zelmor
