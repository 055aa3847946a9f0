#pragma once
// Colour texts the page sends for window backgrounds.
#include <optional>
#include <string_view>

#include "platform/window.hpp"

namespace zelmor::platform {

// "#RRGGBB" or "#RRGGBBAA", hexadecimal digits of either case; nothing else.
std::optional<Rgba> parse_hex_color(std::string_view text);

}  // namespace zelmor::platform
