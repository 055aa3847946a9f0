#pragma once
// The window icon the program carries: the product's mark rendered at build
// time at every size a window or a task bar asks for, as PNG files.
#include <span>

#include "platform/window_icon.hpp"

namespace zelmor::host {

// Square images, smallest first: 16, 24, 32, 48, 64, 128 and 256 px.
std::span<const platform::IconImage> window_icon_images();

}  // namespace zelmor::host
