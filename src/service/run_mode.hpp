#pragma once
// The kind of run the page asks `start` for, and its label in the snapshot.
#include <cstdint>

namespace zelmor {

enum class RunMode : std::uint8_t {
  Rule = 0,      // constructive rule, reduction, validation
  Full = 1,      // rule, reduction, annealing, validation
  Continue = 2,  // annealing from the current wheel, validation
};

// "Regra do Ostrand", "Regra + annealing", "Continuar".
const char* mode_label(RunMode mode);

}  // namespace zelmor
