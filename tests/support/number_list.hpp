#pragma once
// Test shorthand: the mask of a list of numbers written as the user reads them.
#include <initializer_list>

#include "engine/number_mask.hpp"

namespace zelmor::testing {

// The set of the listed numbers (each 1..64).
inline NumberMask mask_of(std::initializer_list<unsigned> numbers) {
  NumberMask mask = 0;
  for (unsigned n : numbers) mask |= NumberMask{1} << (n - 1);
  return mask;
}

}  // namespace zelmor::testing
