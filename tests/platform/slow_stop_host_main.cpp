// The program whose engine sees a stop only a second after it was asked
// for, for window tests of what shows while a stop is under way: the same
// start-up as build/zelmor, and the same engine, which works on a progress
// record of its own that is copied to the run's every 10 ms. When
// ZELMOR_HOLD_FILE names a file, a run's engine starts only once that file is
// gone (or the run is stopped), so a test sees a running engine for as long as
// it needs, however fast the run itself would be.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <utility>

#include "engine/run_engine.hpp"
#include "lib/host/run.hpp"
#include "lib/run_commands.hpp"

namespace {

using namespace std::chrono_literals;

constexpr auto kStopDelay = 1000ms;

void copy_progress(zelmor::SharedProgress& from, zelmor::SharedProgress& to) {
  zelmor::Progress p = from.copy();
  std::lock_guard guard(to.lock);
  to.progress = std::move(p);
}

void hold_while_the_file_exists(const zelmor::SharedProgress& run) {
  const char* hold = std::getenv("ZELMOR_HOLD_FILE");
  if (hold == nullptr || *hold == '\0') return;
  std::error_code error;
  while (std::filesystem::exists(hold, error) && !run.cancel.load()) std::this_thread::sleep_for(10ms);
}

void slow_to_stop(zelmor::RunRequest request) {
  const std::shared_ptr<zelmor::SharedProgress> run = request.shared;
  hold_while_the_file_exists(*run);
  auto own = std::make_shared<zelmor::SharedProgress>();
  request.shared = own;
  std::atomic<bool> ended{false};
  std::thread relay([&] {
    auto stop_at = std::chrono::steady_clock::time_point::max();
    while (!ended.load()) {
      copy_progress(*own, *run);
      if (run->cancel.load() && stop_at == std::chrono::steady_clock::time_point::max()) {
        stop_at = std::chrono::steady_clock::now() + kStopDelay;
      }
      if (std::chrono::steady_clock::now() >= stop_at) own->cancel = true;
      std::this_thread::sleep_for(10ms);
    }
  });
  zelmor::run_engine(std::move(request));
  ended = true;
  relay.join();
  copy_progress(*own, *run);
}

}  // namespace

int main() {
  zelmor::replace_engine_main(slow_to_stop);
  zelmor::host::run();
}
