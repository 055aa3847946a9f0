#pragma once
// The status bar's help line for a page action: its help text and, when the
// action cannot run now, the reason why.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/params.hpp"

namespace zelmor {

// What the help line depends on, as a snapshot reports it.
struct TooltipFacts {
  bool running = false;                     // a run exists
  std::uint64_t marked_len = 0;             // games of the marked wheel
  std::optional<ParamsDto> prev_params;     // parameters before the last change
  std::function<bool(std::string_view)> enabled;  // the enabled flag named like the action
};

// The help text, followed by a blank and the reason when the action is
// disabled and has one; the empty text for an unknown id.
std::string tooltip_text(std::string_view id, const TooltipFacts& facts);

}  // namespace zelmor
