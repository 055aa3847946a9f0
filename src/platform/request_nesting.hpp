#pragma once
// How deep a request's JSON may nest, checked while its text is read by every
// path into the host (each shell backend's page messages, the command
// runner's lines). Copying or writing a JSON value recurses once per level,
// so 100,000 levels would overflow the stack of whoever copies it; the page
// nests its arguments three levels deep.
#include <string>

#include <nlohmann/json.hpp>

namespace zelmor::platform {

inline constexpr int kMaxRequestNesting = 64;

// For a parse callback: throws the reader's parse_error when an object or an
// array would open level kMaxRequestNesting + 1. `depth` counts the levels
// around the event, as the reader passes it.
inline void check_request_nesting(int depth, nlohmann::json::parse_event_t event) {
  using Event = nlohmann::json::parse_event_t;
  if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxRequestNesting) {
    throw nlohmann::json::parse_error::create(
        101, 0, "JSON nested deeper than " + std::to_string(kMaxRequestNesting) + " levels", nullptr);
  }
}

}  // namespace zelmor::platform
