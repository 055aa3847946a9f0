/*
 * Fills in the update URL template and checks the URL's scheme and a header value's bytes. Each
 * placeholder is replaced in its plain form, then in the all-upper and all-lower forms of its
 * percent-encoding.
 */
#include "update/endpoint.hpp"

#include <utility>

namespace zelmor::update {
namespace {

void replace_all(std::string& s, std::string_view what, std::string_view with) {
  // The search resumes after the inserted text, so a value that itself contains the placeholder is
  // not expanded again and the loop ends.
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size())) {
    s.replace(at, what.size(), with);
  }
}

// Percent-encodings are read in either letter case ("%7b" as "%7B").
void replace_encoded(std::string& s, std::string_view name, std::string_view with) {
  const std::string n(name);
  replace_all(s, "%7B%7B" + n + "%7D%7D", with);
  // Only all-upper and all-lower encodings match; a mixed form such as %7B%7b is left as it is.
  replace_all(s, "%7b%7b" + n + "%7d%7d", with);
}

}  // namespace

std::string expand_endpoint(std::string_view url_template, const EndpointValues& values) {
  std::string url(url_template);
  const std::pair<std::string_view, std::string_view> names[] = {
      {"current_version", values.current_version},
      {"target", values.target},
      {"arch", values.arch},
      {"bundle_type", values.bundle_type},
  };
  for (const auto& [name, value] : names) {
    replace_all(url, "{{" + std::string(name) + "}}", value);
    replace_encoded(url, name, value);
  }
  return url;
}

bool is_https(std::string_view url) {
  const auto colon = url.find(':');
  // The scheme must be exactly five characters before the first colon.
  if (colon != 5) return false;
  const std::string_view scheme = url.substr(0, colon);
  for (std::size_t i = 0; i < 5; ++i) {
    const char c = scheme[i];
    // OR-ing with 0x20 folds an upper-case letter to lower case, so HTTPS and https both pass;
    // only H or h maps to h, and likewise for the other letters.
    if ((c | 0x20) != "https"[i]) return false;
  }
  return true;
}

bool valid_header_value(std::string_view value) {
  for (char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    // The byte is read unsigned, so values from 0x80 up lie above 0x20 and pass.
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  }
  return true;
}

}  // namespace zelmor::update
