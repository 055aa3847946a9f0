#pragma once
// A JSON reader that remembers duplicate keys. The JSON library keeps the
// last of two equal keys, but a record read from the page (or the update
// server's manifest) must refuse a field given twice; so an object that had
// one carries it under a marker key that no page sends, for the readers to
// report.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace zelmor {

// The marker key; its value lists the keys found twice in that object, in
// the order of their second appearance.
inline constexpr std::string_view kDuplicateKeyMarker = "\x01duplicate";

// Like nlohmann::json::parse (throws its parse_error), marking every object
// that held a key twice and refusing nesting deeper than a request may
// (platform/request_nesting.hpp).
nlohmann::json parse_json_marking_duplicates(std::string_view text);

// Whether the reader above found the key twice in the object.
bool had_duplicate(const nlohmann::json& object, std::string_view key);

// The first key the reader above found twice in the object, if any.
std::optional<std::string> first_duplicate(const nlohmann::json& object);

}  // namespace zelmor
