#pragma once
// Where a window opens on a screen that may be smaller than the configured
// size: a 1366 x 768 laptop, 1024 x 600, or 1920 x 1080 at a scale of 2
// (960 x 540 logical pixels) would otherwise leave the status bar and the
// page's own title bar, the only way to close a window without a frame, off
// the screen.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace zelmor::platform {

// A rectangle in logical pixels.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct WindowFit {
  ScreenRect frame;   // the size to open at, and where when centred
  int min_width = 0;  // the least size the user may shrink it to
  int min_height = 0;
  bool placed = true;  // frame.x and frame.y are a place; false: where the system puts it
};

// Each side at its configured length when the work area (the monitor less
// its panels) holds it, else at the work area's; the minimum likewise never
// past the work area, so that the window can always fit. Centred on the work
// area. With no monitor known there is nothing to fit or centre on: the
// configured size, placed by the system.
inline WindowFit fit_window(std::uint32_t width, std::uint32_t height, std::uint32_t min_width,
                            std::uint32_t min_height, std::optional<ScreenRect> work_area) {
  const auto side = [](std::uint32_t wanted, std::uint32_t least, int room) {
    const int min = std::min(static_cast<int>(std::min<std::uint32_t>(least, INT32_MAX)), room);
    const int size = std::max(std::min(static_cast<int>(std::min<std::uint32_t>(wanted, INT32_MAX)), room), min);
    return std::pair{size, min};
  };
  if (!work_area) {
    const auto [w, min_w] = side(width, min_width, INT32_MAX);
    const auto [h, min_h] = side(height, min_height, INT32_MAX);
    return WindowFit{{0, 0, w, h}, min_w, min_h, false};
  }
  const auto [w, min_w] = side(width, min_width, work_area->width);
  const auto [h, min_h] = side(height, min_height, work_area->height);
  return WindowFit{
      {work_area->x + (work_area->width - w) / 2, work_area->y + (work_area->height - h) / 2, w, h}, min_w, min_h};
}

}  // namespace zelmor::platform
