#pragma once
// The compact JSON text of a result, as commands answer it.
#include <string>

#include <nlohmann/json.hpp>

namespace zelmor {

// Compact, keys in insertion order; a text that is not valid UTF-8 (a system
// message in another encoding) is written with replacement characters
// rather than failing the command.
inline std::string json_text(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace zelmor
