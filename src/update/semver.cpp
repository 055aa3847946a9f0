/*
 * Parses, orders and prints semantic versions. parse_semver first splits the text at the first '+'
 * into build metadata, then the remaining core at the first '-' into a pre-release, then reads
 * major.minor.patch. compare orders versions by the numbers and then the pre-release, ignoring
 * build metadata, while same_version demands equality of every part. to_string prints the normal
 * form that parsing reads back.
 */
#include "update/semver.hpp"

#include <charconv>

namespace zelmor::update {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ident_char(char c) { return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'; }
bool all_digits(std::string_view s) {
  for (char c : s) {
    if (!is_digit(c)) return false;
  }
  return true;
}

// Always returns false, so a caller can write `return fail(...)`; the message is stored only when
// the caller asked for it.
bool fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return false;
}

bool read_number(std::string_view part, const char* name, std::uint64_t& out, std::string* error) {
  if (part.empty()) return fail(error, std::string("empty string, expected a semver version (") + name + ")");
  if (!all_digits(part)) return fail(error, std::string("unexpected character in ") + name + " version number");
  // A lone "0" is allowed, but "01" is refused.
  if (part.size() > 1 && part[0] == '0')
    return fail(error, std::string("invalid leading zero in ") + name + " version number");
  // The digits were already checked, so a from_chars failure here can only mean the value does not
  // fit in 64 bits.
  const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
  if (ec != std::errc() || end != part.data() + part.size()) {
    return fail(error, std::string("value of ") + name + " version number exceeds u64::MAX");
  }
  return true;
}

// Identifiers are dot-separated and non-empty, made of ASCII letters, digits and '-'. A leading
// zero is refused only in a numeric pre-release identifier; build metadata such as "001" is
// accepted.
bool read_identifiers(std::string_view text, bool pre, std::vector<std::string>& out, std::string* error) {
  const char* what = pre ? "pre-release" : "build metadata";
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = text.find('.', start);
    const std::string_view id =
        text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (id.empty()) return fail(error, std::string("empty identifier segment in ") + what);
    for (char c : id) {
      if (!is_ident_char(c)) return fail(error, std::string("unexpected character in ") + what + " identifier");
    }
    if (pre && id.size() > 1 && id[0] == '0' && all_digits(id)) {
      return fail(error, "invalid leading zero in pre-release identifier");
    }
    out.emplace_back(id);
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

// Numeric identifiers compare by value, and a numeric one ranks below an alphanumeric one; two
// alphanumeric ones compare by bytes. For example, "2" against "10" is decided by length, 1 < 2,
// so "2" is less.
std::strong_ordering compare_identifier(const std::string& a, const std::string& b) {
  const bool na = all_digits(a);
  const bool nb = all_digits(b);
  if (na && nb) {
    // No leading zeros, so the longer number is the greater one.
    if (a.size() != b.size()) return a.size() <=> b.size();
    return a.compare(b) <=> 0;
  }
  if (na != nb) return na ? std::strong_ordering::less : std::strong_ordering::greater;
  return a.compare(b) <=> 0;
}

}  // namespace

std::optional<SemVer> parse_semver(std::string_view text, std::string* error) {
  SemVer v;
  std::string_view core = text;
  std::string_view pre;
  std::string_view build;
  bool has_pre = false;
  bool has_build = false;
  // '+' is split off first, so a '-' inside build metadata stays there: "1.2.3-rc.1+b-5" gives
  // build "b-5", pre "rc.1" and core "1.2.3".
  if (const auto plus = core.find('+'); plus != std::string_view::npos) {
    build = core.substr(plus + 1);
    core = core.substr(0, plus);
    has_build = true;
  }
  if (const auto dash = core.find('-'); dash != std::string_view::npos) {
    pre = core.substr(dash + 1);
    core = core.substr(0, dash);
    has_pre = true;
  }
  const auto dot1 = core.find('.');
  const auto dot2 = dot1 == std::string_view::npos ? dot1 : core.find('.', dot1 + 1);
  // With fewer than two dots, major is still read first so that its error wins. "x" reports the
  // bad major, while "1" reports the missing minor.
  if (dot1 == std::string_view::npos || dot2 == std::string_view::npos) {
    if (!read_number(core.substr(0, dot1), "major", v.major, error)) return std::nullopt;
    fail(error, dot1 == std::string_view::npos ? "unexpected end of input while parsing minor version number"
                                               : "unexpected end of input while parsing patch version number");
    return std::nullopt;
  }
  if (!read_number(core.substr(0, dot1), "major", v.major, error) ||
      !read_number(core.substr(dot1 + 1, dot2 - dot1 - 1), "minor", v.minor, error) ||
      !read_number(core.substr(dot2 + 1), "patch", v.patch, error)) {
    return std::nullopt;
  }
  // A trailing '-' or '+' with nothing after it fails here as an empty identifier segment.
  if (has_pre && !read_identifiers(pre, true, v.pre, error)) return std::nullopt;
  if (has_build && !read_identifiers(build, false, v.build, error)) return std::nullopt;
  return v;
}

std::strong_ordering compare(const SemVer& a, const SemVer& b) {
  if (auto c = a.major <=> b.major; c != 0) return c;
  if (auto c = a.minor <=> b.minor; c != 0) return c;
  if (auto c = a.patch <=> b.patch; c != 0) return c;
  // A release ranks above any pre-release of the same numbers: 1.0.0 > 1.0.0-rc.1.
  if (a.pre.empty() != b.pre.empty()) {
    return a.pre.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  }
  for (std::size_t i = 0; i < a.pre.size() && i < b.pre.size(); ++i) {
    if (auto c = compare_identifier(a.pre[i], b.pre[i]); c != 0) return c;
  }
  // When all shared identifiers are equal, the longer list wins: 1.0.0-a.1 > 1.0.0-a.
  return a.pre.size() <=> b.pre.size();
}

bool same_version(const SemVer& a, const SemVer& b) {
  return a.major == b.major && a.minor == b.minor && a.patch == b.patch && a.pre == b.pre && a.build == b.build;
}

std::string to_string(const SemVer& v) {
  std::string s = std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
  // Adds nothing for an empty list; otherwise it writes the lead character once and then joins the
  // identifiers with dots.
  const auto join = [&s](char lead, const std::vector<std::string>& ids) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
      s += i == 0 ? lead : '.';
      s += ids[i];
    }
  };
  join('-', v.pre);
  join('+', v.build);
  return s;
}

}  // namespace zelmor::update
