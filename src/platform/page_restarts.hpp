#pragma once
// Whether a page whose web process died is loaded again. The program keeps
// all of its state, so a page loaded anew rebuilds itself from it; but a page
// whose process dies again as soon as it loads (a graphics driver that fails
// each time) would be loaded for ever, a core busy with nothing on screen.
// So a death is answered by a new load unless it is the kMaxDeaths-th within
// kSpan; then the page stays down, and a close request still ends the
// program. The span is long enough for a user to see the page come back and
// die again a few times; three such deaths will not mend by a fourth load.
#include <chrono>
#include <cstddef>
#include <deque>

namespace zelmor::platform {

class PageRestarts {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kMaxDeaths = 3;
  static constexpr Clock::duration kSpan = std::chrono::minutes(3);

  // Counts a death of the page at `now`; true when it is to be loaded again.
  bool reload_after_death(Clock::time_point now) {
    deaths_.push_back(now);
    while (now - deaths_.front() >= kSpan) deaths_.pop_front();
    return deaths_.size() < kMaxDeaths;
  }

 private:
  std::deque<Clock::time_point> deaths_;  // the deaths less than kSpan before the last one
};

}  // namespace zelmor::platform
