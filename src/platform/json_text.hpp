#pragma once
// The compact JSON text of an answer, the one way the host writes one: a
// command's result, a plug-in's result, a reading of the system.
#include <string>

#include <nlohmann/json.hpp>

namespace zelmor::platform {

// Compact, keys in insertion order. Never throws: a text that is not valid
// UTF-8 (a path, a title or a system message in another encoding) is written
// with replacement characters, where the JSON writer would refuse it.
inline std::string json_text(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace zelmor::platform
