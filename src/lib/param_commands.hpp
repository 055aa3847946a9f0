#pragma once
// The parameter and option commands: preview_params, set_params, swap_params,
// set_options, new_seed and restaurar_sessao, with their bodies exposed for
// tests and for start-up.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/params.hpp"
#include "service/options.hpp"
#include "service/run_service.hpp"

namespace zelmor {

struct AppState;

inline constexpr const char* kStopBeforeParams = "Pare o cálculo antes de mudar os parâmetros.";
inline constexpr const char* kNoPreviousParams = "Nenhum parâmetro anterior.";

// Under the main lock; the refusal text, or nothing when done.
std::optional<std::string> set_params(RunService& service, const ParamsDto& params);
std::optional<std::string> swap_params(RunService& service);

// The seed drawn from a Windows file time (100 ns ticks since 1601-01-01 UTC):
// always below 1,000,000, and 1 for a clock before 1970.
std::uint64_t seed_from_file_time(std::int64_t ticks);
// The system's precise wall clock as such a file time.
std::int64_t file_time_now();

// The body of restaurar_sessao: a new run service from the saved settings,
// once in the program's life (AppState::session_settled), unless a run
// exists or the service holds those settings already.
void apply_saved_settings(AppState& state, const ParamsDto& params, const Options& options);

}  // namespace zelmor
