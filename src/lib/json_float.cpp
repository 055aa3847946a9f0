// Shortest round-trip float texts for command results.
#include "lib/json_float.hpp"

#include <charconv>
#include <cmath>

namespace zelmor {

namespace {

template <typename Float>
std::string float_text(Float value) {
  if (!std::isfinite(value)) return "null";
  char buffer[64];
  // Without a format, to_chars gives the shortest text that round-trips in
  // this very type.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, ec == std::errc{} ? end : buffer);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

std::string json_float_text(float value) { return float_text(value); }
std::string json_float_text(double value) { return float_text(value); }

}  // namespace zelmor
