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
  // this very type, but it prefers an exponent wherever that is shorter, so
  // 100000 would come out as "1e+05". Whole values below 10^16 are spelt out
  // with a zero fraction instead, as the JSON library writes its doubles.
  const bool spelt_out = std::trunc(value) == value && std::fabs(value) < Float(1e16);
  const auto [end, ec] = spelt_out ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                                   : std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, ec == std::errc{} ? end : buffer);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

std::string json_float_text(float value) { return float_text(value); }
std::string json_float_text(double value) { return float_text(value); }

}  // namespace zelmor
