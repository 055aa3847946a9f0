#pragma once
// Floats as command results write them: the shortest decimal text that reads
// back to the same value of the float's own width (a 32-bit 2.4 is "2.4", not
// the text of its 64-bit widening), a whole value with ".0", and null for
// values that are not finite.
#include <string>

namespace zelmor {

std::string json_float_text(float value);
std::string json_float_text(double value);

}  // namespace zelmor
