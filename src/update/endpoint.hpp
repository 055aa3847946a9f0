#pragma once
// The update endpoint: its URL template filled in for this build, and the
// header value rule the request must keep.
#include <optional>
#include <string>
#include <string_view>

namespace zelmor::update {

inline constexpr const char* kInsecureEndpoint =
    "The configured updater endpoint must use a secure protocol like `https`.";
inline constexpr const char* kBadHeaderValue = "failed to parse header value";

struct EndpointValues {
  std::string current_version;
  std::string target;  // "linux", "windows"
  std::string arch;    // "x86_64"
  std::string bundle_type = "unknown";
};

// Replaces {{current_version}}, {{target}}, {{arch}} and {{bundle_type}},
// also where the braces are percent-encoded (%7B%7B...%7D%7D).
std::string expand_endpoint(std::string_view url_template, const EndpointValues& values);

// Whether the URL's scheme is https (letters in any case).
bool is_https(std::string_view url);

// Header values hold no control byte but TAB; bytes from 0x80 up are allowed.
bool valid_header_value(std::string_view value);

}  // namespace zelmor::update
