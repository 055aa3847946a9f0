/*
 * Parses JSON through a callback that keeps one frame of seen keys for each open object. When an
 * object closes, the keys it saw twice are stored in it under the marker key, and had_duplicate
 * and first_duplicate read them back from there. Only the marker is added; the parse result is
 * otherwise the library's own, with the last of two equal keys kept.
 */
#include "platform/json_duplicates.hpp"

#include <algorithm>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/request_nesting.hpp"

namespace zelmor {

using nlohmann::json;

json parse_json_marking_duplicates(std::string_view text) {
  struct Frame {
    std::set<std::string> keys;  // keys seen so far in this object
    json twice = json::array();  // keys seen again, once each
  };
  std::vector<Frame> frames;
  auto callback = [&frames](int depth, json::parse_event_t event, json& parsed) {
    // Called on every event, before the frame bookkeeping, so a document nested too deep stops the
    // parse wherever it is.
    platform::check_request_nesting(depth, event);
    switch (event) {
      case json::parse_event_t::object_start: frames.emplace_back(); break;
      case json::parse_event_t::key:
        if (!frames.back().keys.insert(parsed.get<std::string>()).second) {
          json& twice = frames.back().twice;
          // The linear search lists each repeated key once: a key given three times appears once,
          // at its second appearance.
          if (std::find(twice.begin(), twice.end(), parsed) == twice.end()) twice.push_back(parsed);
        }
        break;
      case json::parse_event_t::object_end:
        if (!frames.back().twice.empty()) {
          // At object_end, parsed is the finished object, so the marker goes in after all its
          // members. An inner object's frame was already popped, so each object carries only its
          // own duplicates.
          parsed[std::string(kDuplicateKeyMarker)] = std::move(frames.back().twice);
        }
        frames.pop_back();
        break;
      default: break;
    }
    return true;
  };
  return json::parse(text.begin(), text.end(), callback);
}

bool had_duplicate(const json& object, std::string_view key) {
  if (!object.is_object()) return false;
  const auto it = object.find(std::string(kDuplicateKeyMarker));
  if (it == object.end() || !it->is_array()) return false;
  // Compared as a JSON string against the listed keys; a marker that is not an array counts as no
  // duplicates.
  return std::find(it->begin(), it->end(), json(std::string(key))) != it->end();
}

std::optional<std::string> first_duplicate(const json& object) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(std::string(kDuplicateKeyMarker));
  // A missing, empty or non-array marker, or one whose first entry is not a string, counts as
  // none.
  if (it == object.end() || !it->is_array() || it->empty() || !it->front().is_string()) return std::nullopt;
  return it->front().get<std::string>();
}

}  // namespace zelmor
