#pragma once
// Release dates: an RFC 3339 reader and the text form the page shows.
// Debian's C++ date libraries want one fixed format string, which cannot take
// both "Z" and "+hh:mm" nor a fraction of any length, so the reader is ours.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelmor::update {

struct DateTime {
  std::int64_t year = 1970;
  unsigned month = 1;               // 1..12
  unsigned day = 1;                 // 1..31, valid for the month
  unsigned hour = 0;                // 0..23
  unsigned minute = 0;              // 0..59
  unsigned second = 0;              // 0..59
  std::uint32_t nanosecond = 0;     // the fraction, digits past the ninth dropped
  std::int32_t offset_seconds = 0;  // east of UTC; "Z" is 0
};

// "2024-05-01T14:30:00.250-03:00"; nullopt with `error` set otherwise.
std::optional<DateTime> parse_rfc3339(std::string_view text, std::string* error = nullptr);

// "2024-05-01 14:30:00.25 -03:00:00": hour without a leading zero, the
// fraction's trailing zeros dropped but one digit kept, the offset with seconds.
std::string date_text(const DateTime& d);

}  // namespace zelmor::update
