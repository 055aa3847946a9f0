#pragma once
// The run commands: snapshot, samples, start, stop, clear_needs_confirm and
// app_version, with the pieces of `start` exposed for tests and for callers
// that drive the run service directly.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/progress.hpp"
#include "lib/app_version.hpp"
#include "service/run_mode.hpp"
#include "service/run_service.hpp"

namespace zelmor {

inline constexpr const char* kUnavailableNow = "Ação indisponível agora.";

// The engine run the thread executes; run_engine unless a test supplies one.
using EngineMain = std::function<void(RunRequest)>;

// The request `start` hands the engine for the service's parameters and options.
RunRequest build_run_request(const RunService& service, RunMode mode, std::shared_ptr<SharedProgress> shared);

// The body of `start` under the main lock: the refusal text, or nothing once
// the engine thread runs.
std::optional<std::string> start_run(RunService& service, RunMode mode, const EngineMain& engine);
// With the engine main in force: run_engine, or what a test program put in
// its place before any command ran.
std::optional<std::string> start_run(RunService& service, RunMode mode);

// For test programs, once before the shell starts: the engine main `start` runs.
void replace_engine_main(EngineMain engine);

// Whether clearing asks for confirmation first.
bool clear_needs_confirm(const RunService& service);

}  // namespace zelmor
