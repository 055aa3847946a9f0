#pragma once
// The program's default window icon. The host hands the backend the icon it
// carries inside the executable; the backend turns it into RGBA images, and
// the shell gives them to every window it creates.
//
//   std::string error;
//   config.default_icon = platform::load_window_icon(embedded_images, error);
//
// The Linux backend decodes the embedded PNG files. A backend whose
// executable carries the icon as a resource of its own (the Windows icon
// group) loads that instead and may ignore the embedded files.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zelmor::platform {

// One square PNG of the icon, embedded at build time.
struct IconImage {
  std::uint32_t size;       // width and height in pixels
  const std::uint8_t* png;  // the PNG file
  std::size_t png_size;     // its length in bytes
};

// One decoded image: rows top to bottom, 4 bytes a pixel (R, G, B, A), no
// padding between rows.
struct IconPixels {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;
};

// The same icon at several sizes, smallest first; the window system picks.
struct WindowIcon {
  std::vector<IconPixels> images;
};

// Every image decoded, or nothing with the reason in error when one of them
// is not a valid PNG of its stated size (a window then keeps the system's
// icon; start-up goes on).
std::optional<WindowIcon> load_window_icon(std::span<const IconImage> embedded, std::string& error);

}  // namespace zelmor::platform
