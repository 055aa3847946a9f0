#pragma once
// Keeping a copy of the current wheel (mark), bringing it back (restore) and
// discarding both wheels with the run's progress view (clear). Each body runs
// under the main lock and changes nothing when it refuses.
#include "lib/command.hpp"
#include "service/run_service.hpp"

namespace zelmor {

inline constexpr const char* kClearRefusal = "Nada para limpar agora.";
inline constexpr const char* kMarkRefusal = "Gere um fechamento primeiro (F9 ou F8).";
inline constexpr const char* kRestoreRefusal = "Nenhum fechamento marcado.";

// The number of games marked; allowed during a run, which leaves the
// current wheel alone until it ends.
Answer mark_wheel(RunService& service);
// The number of games restored; refused during a run.
Answer restore_marked(RunService& service);
// Null; refused during a run or when both wheels are empty.
Answer clear_results(RunService& service);

}  // namespace zelmor
