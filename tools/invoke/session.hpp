#pragma once
// The command runner's session: JSON request lines read from a stream and
// answered through the real command router, one application state for the
// whole session. main.cpp runs it on standard input; the router's fuzz
// target runs it on each input, with some commands refused.
#include <functional>
#include <istream>
#include <ostream>
#include <string_view>

#include "lib/app_state.hpp"
#include "platform/app_config.hpp"

namespace zelmor::invoke {

// A session that must not reach beyond its input can refuse commands (they
// are answered with an error and never run) and skip the sleep lines.
struct SessionRules {
  std::function<bool(std::string_view command)> refuse;  // empty: every command runs
  bool sleeps = true;                                    // whether {"sleep_ms": N} waits
};

// The runner's configuration: the build's updater settings, with the test
// flags (--update-endpoint, --update-pubkey, --test-ca) applied.
platform::AppConfig tool_config(int argc, char** argv);

// Reads request lines from `in` to its end and writes answers and events to
// `out`, one a line, as main.cpp's header describes.
void run_session(std::istream& in, std::ostream& out, AppState& state, platform::AppConfig config,
                 const SessionRules& rules = {});

}  // namespace zelmor::invoke
