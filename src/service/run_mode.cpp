/*
 * Maps each run mode to the label the snapshot shows; any other value gives an empty string.
 */
#include "service/run_mode.hpp"

namespace zelmor {

const char* mode_label(RunMode mode) {
  switch (mode) {
    case RunMode::Rule: return "Regra do Ostrand";
    case RunMode::Full: return "Regra + annealing";
    case RunMode::Continue: return "Continuar";
  }
  return "";
}

}  // namespace zelmor
