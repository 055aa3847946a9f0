#pragma once
// What every fuzz target asks of a text it is given back: the page receives
// it inside a JSON message, so it must be UTF-8. A text that is not ends the
// run (the JSON writer's strict mode throws, and nothing catches it).
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zelmor::fuzz {

inline void require_utf8(const std::string& text) { (void)nlohmann::json(text).dump(); }

inline bool is_utf8(std::string_view text) {
  try {
    require_utf8(std::string(text));
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

}  // namespace zelmor::fuzz
