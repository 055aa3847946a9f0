/*
 * Parses RFC 3339 timestamps and formats a DateTime for display. The parser uses a small cursor
 * that checks each fixed-width field and separator in turn and keeps the first error message.
 * parse_rfc3339 runs its checks inside one lambda, so any failure returns at once. The message is
 * copied out only when the caller passes a pointer.
 */
#include "update/date_time.hpp"

#include <cstdio>
#include <cstdlib>

namespace zelmor::update {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Exactly `n` digits, for the named component.
  bool digits(std::size_t n, const char* name, unsigned& out) {
    // The length is checked first, so the loop stays within the text; at most four digits are
    // read, so v cannot overflow.
    if (pos_ + n > text_.size()) return fail(std::string("the '") + name + "' component could not be parsed");
    unsigned v = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const char c = text_[pos_ + i];
      if (c < '0' || c > '9') return fail(std::string("the '") + name + "' component could not be parsed");
      v = v * 10 + static_cast<unsigned>(c - '0');
    }
    pos_ += n;
    out = v;
    return true;
  }
  // Two accepted characters let a single call take both cases of T.
  bool literal(char a, char b, const char* what) {
    if (pos_ < text_.size() && (text_[pos_] == a || text_[pos_] == b)) {
      ++pos_;
      return true;
    }
    return fail(std::string("a character literal was not valid (expected ") + what + ")");
  }
  bool peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
  bool at_end() const { return pos_ == text_.size(); }
  void skip() { ++pos_; }
  bool fail(std::string message) {
    // Only the first failure is kept, so the message names the component that failed first, not a
    // later one.
    if (error.empty()) error = std::move(message);
    return false;
  }
  bool range(unsigned v, unsigned lo, unsigned hi, const char* name) {
    if (v < lo || v > hi) return fail(std::string("the '") + name + "' component is out of range");
    return true;
  }

  std::string error;

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// Gregorian rule: 2000 is a leap year, 1900 is not.
bool leap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// month must already be in 1..12, since it indexes the table directly.
unsigned days_in(std::int64_t year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<DateTime> parse_rfc3339(std::string_view text, std::string* error) {
  Reader r(text);
  DateTime d;
  unsigned year = 0;
  unsigned offset_hours = 0;
  unsigned offset_minutes = 0;
  int sign = 1;
  const bool ok = [&] {
    // The chain stops at the first failure. month is range-checked before days_in reads it, and
    // year is read before that, so February 29 is accepted only in a leap year.
    if (!r.digits(4, "year", year) || !r.literal('-', '-', "-") || !r.digits(2, "month", d.month) ||
        !r.range(d.month, 1, 12, "month") || !r.literal('-', '-', "-") || !r.digits(2, "day", d.day) ||
        !r.range(d.day, 1, days_in(year, d.month), "day") || !r.literal('T', 't', "T") ||
        !r.digits(2, "hour", d.hour) || !r.range(d.hour, 0, 23, "hour") || !r.literal(':', ':', ":") ||
        !r.digits(2, "minute", d.minute) || !r.range(d.minute, 0, 59, "minute") || !r.literal(':', ':', ":") ||
        !r.digits(2, "second", d.second) || !r.range(d.second, 0, 59, "second")) {
      return false;
    }
    if (r.peek('.')) {
      r.skip();
      unsigned digit = 0;
      // A dot must be followed by at least one digit.
      if (!r.digits(1, "subsecond", digit)) return false;
      std::uint32_t nanos = digit;
      int count = 1;
      while (!r.at_end() && !r.peek('Z') && !r.peek('z') && !r.peek('+') && !r.peek('-')) {
        if (!r.digits(1, "subsecond", digit)) return false;
        // Digits past the ninth are still read and checked as digits, but they are dropped.
        if (count < 9) nanos = nanos * 10 + digit;
        ++count;
      }
      // Pads to nanoseconds: .25 leaves 25 with count 2, then seven multiplications by ten give
      // 250000000.
      for (; count < 9; ++count) nanos *= 10;
      d.nanosecond = nanos;
    }
    if (r.peek('Z') || r.peek('z')) {
      r.skip();
    } else {
      if (r.peek('+')) {
        r.skip();
      } else if (r.peek('-')) {
        r.skip();
        sign = -1;
      } else {
        // Without Z, z or a sign, the offset is missing and the text is rejected.
        return r.fail("the 'offset hour' component could not be parsed");
      }
      if (!r.digits(2, "offset hour", offset_hours) || !r.range(offset_hours, 0, 23, "offset hour") ||
          !r.literal(':', ':', ":") || !r.digits(2, "offset minute", offset_minutes) ||
          !r.range(offset_minutes, 0, 59, "offset minute")) {
        return false;
      }
    }
    // Anything left after the offset rejects the whole text.
    if (!r.at_end()) return r.fail("unexpected trailing characters; the end of input was expected");
    return true;
  }();
  if (!ok) {
    if (error != nullptr) *error = r.error;
    return std::nullopt;
  }
  d.year = year;
  // Example: -03:30 gives -(3*3600 + 30*60) = -12600 seconds.
  d.offset_seconds = sign * static_cast<std::int32_t>(offset_hours * 3600 + offset_minutes * 60);
  return d;
}

std::string date_text(const DateTime& d) {
  char fraction[16];
  std::snprintf(fraction, sizeof fraction, "%09u", static_cast<unsigned>(d.nanosecond));
  // Trailing zeros are cut next, but one digit is always kept: 250000000 becomes 25, and 0 stays
  // 0.
  std::string frac(fraction);
  while (frac.size() > 1 && frac.back() == '0') frac.pop_back();

  // The sign is printed on its own, and the magnitude is split into hours, minutes and seconds:
  // -10800 prints as -03:00:00.
  const std::int64_t off = d.offset_seconds < 0 ? -static_cast<std::int64_t>(d.offset_seconds) : d.offset_seconds;
  char out[96];
  std::snprintf(out, sizeof out, "%s%04lld-%02u-%02u %u:%02u:%02u.%s %c%02lld:%02lld:%02lld", d.year < 0 ? "-" : "",
                static_cast<long long>(d.year < 0 ? -d.year : d.year), d.month, d.day, d.hour, d.minute, d.second,
                frac.c_str(), d.offset_seconds < 0 ? '-' : '+', static_cast<long long>(off / 3600),
                static_cast<long long>(off / 60 % 60), static_cast<long long>(off % 60));
  return out;
}

}  // namespace zelmor::update
