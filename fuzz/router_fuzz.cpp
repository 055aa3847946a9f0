// The command router's line input as zelmor-invoke reads it: the input is the
// runner's standard input, request lines answered by the real router over an
// application state as start-up builds it. Every line printed must be JSON
// (answers and events alike); a crash, a failed invariant or a line the page
// could not read is a fault.
//
// Refused, and answered with an error without running: the commands that
// start an engine run (start), write files (export, export_rows), reach the
// network or start an installer (update_check, update_download,
// update_install) or end the process (shutdown_and_exit). Sleep lines are
// read but do not wait. No command of the host touches the clipboard.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "invoke/session.hpp"
#include "lib/app_state.hpp"

namespace {

constexpr std::array<std::string_view, 7> kRefused = {
    "start", "export", "export_rows", "shutdown_and_exit", "update_check", "update_download", "update_install",
};

bool refused(std::string_view command) {
  for (std::string_view name : kRefused) {
    if (command == name) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const zelmor::platform::AppConfig config = zelmor::invoke::tool_config(0, nullptr);
  const zelmor::invoke::SessionRules rules{refused, false};

  // Built once, as its system monitor reads /proc and /sys on construction;
  // each input starts from the state a new one has.
  static zelmor::AppState state;
  *state.service.lock() = zelmor::RunService(zelmor::default_params(), zelmor::default_options());
  *state.hits_job.lock() = zelmor::HitsJobs{};
  state.session_settled.store(false);

  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out;
  zelmor::invoke::run_session(in, out, state, config, rules);
  std::istringstream printed(out.str());
  for (std::string line; std::getline(printed, line);) {
    (void)nlohmann::json::parse(line);  // throws, and so ends the run, on a line that is not JSON
  }
  return 0;
}
