#pragma once
// Paces the download's progress events. A server may send its body a few
// bytes at a time, tens of thousands of pieces a second; an event each would
// flood the page's main loop. So an event goes out for the first piece, then
// only once `interval` has passed since the last one sent, and always for the
// last piece: when the announced size is reached, or at finish().
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace zelmor::update {

class ProgressPacer {
 public:
  using Clock = std::chrono::steady_clock;
  using Sink = std::function<void(std::uint64_t done, std::optional<std::uint64_t> total)>;

  ProgressPacer(Sink sink, Clock::duration interval, std::function<Clock::time_point()> now = &Clock::now)
      : sink_(std::move(sink)), interval_(interval), now_(std::move(now)) {}

  // The body has `done` bytes now.
  void chunk(std::uint64_t done, std::optional<std::uint64_t> total) {
    done_ = done;
    total_ = total;
    unsent_ = true;
    const Clock::time_point t = now_();
    const bool last = total && done >= *total;
    if (last || !sent_at_ || t - *sent_at_ >= interval_) send(t);
  }

  // The body has ended: its last state goes out unless it already did.
  void finish() {
    if (unsent_) send(now_());
  }

 private:
  void send(Clock::time_point t) {
    sent_at_ = t;
    unsent_ = false;
    if (sink_) sink_(done_, total_);
  }

  Sink sink_;
  Clock::duration interval_;
  std::function<Clock::time_point()> now_;
  std::optional<Clock::time_point> sent_at_;  // when the last event went out
  std::uint64_t done_ = 0;                    // the latest state, sent or not
  std::optional<std::uint64_t> total_;
  bool unsent_ = false;  // the latest state has not gone out
};

}  // namespace zelmor::update
