#pragma once
// Semantic versions (semver.org 2.0.0): reading, precedence and the normal
// written form. Debian has no C++ library for them, and the rules are short.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelmor::update {

struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre;    // pre-release identifiers, empty for a release
  std::vector<std::string> build;  // build metadata; no part of the order
};

// Reads "1.2.3", "1.2.3-rc.1+b5"; nullopt with `error` set when the text is
// not a semantic version (no leading "v", no missing parts, no leading zeros).
std::optional<SemVer> parse_semver(std::string_view text, std::string* error = nullptr);

// Precedence: major, minor and patch as numbers, then a pre-release before
// its release, identifier by identifier. Build metadata is ignored.
std::strong_ordering compare(const SemVer& a, const SemVer& b);

// Every part equal, build metadata included.
bool same_version(const SemVer& a, const SemVer& b);

// The normal form: "1.2.0", "1.2.0-rc.1+b5".
std::string to_string(const SemVer& v);

}  // namespace zelmor::update
