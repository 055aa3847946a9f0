/*
 * Turns embedded PNG icons into window-icon pixels through gdk-pixbuf. Each image is decoded,
 * given an alpha channel and checked to be square at its declared size. Its rows are then copied
 * into a tightly packed RGBA buffer. The first image that fails ends the load with an error naming
 * its size, and the images that succeed are returned sorted by width.
 */
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstring>

#include "platform/window_icon.hpp"

namespace zelmor::platform {

namespace {

// The PNG as a pixbuf with an alpha channel (an opaque PNG may come without).
GdkPixbuf* decode_png(const IconImage& image, std::string& error) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  GError* err = nullptr;
  const bool ok =
      gdk_pixbuf_loader_write(loader, image.png, image.png_size, &err) && gdk_pixbuf_loader_close(loader, &err);
  GdkPixbuf* decoded = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  GdkPixbuf* result = nullptr;
  if (decoded == nullptr) {
    error = err != nullptr ? err->message : "not an image";
    // A failed write has not closed the loader, so it is closed here before being released.
    if (!ok) gdk_pixbuf_loader_close(loader, nullptr);
  } else {
    // The loader owns the decoded pixbuf; the copy with alpha belongs to the caller and must be
    // unreferenced.
    result = gdk_pixbuf_add_alpha(decoded, FALSE, 0, 0, 0);
  }
  if (err != nullptr) g_error_free(err);
  g_object_unref(loader);
  return result;
}

}  // namespace

std::optional<WindowIcon> load_window_icon(std::span<const IconImage> embedded, std::string& error) {
  WindowIcon icon;
  for (const IconImage& image : embedded) {
    const std::string which = std::to_string(image.size) + " px image: ";
    std::string why;
    GdkPixbuf* pixbuf = decode_png(image, why);
    if (pixbuf == nullptr) {
      error = which + why;
      return std::nullopt;
    }
    const int w = gdk_pixbuf_get_width(pixbuf);
    const int h = gdk_pixbuf_get_height(pixbuf);
    // For example, a 32 px entry that decodes to 32 by 30 fails with "32 px image: it is 32 x 30".
    if (w != static_cast<int>(image.size) || h != static_cast<int>(image.size)) {
      error = which + "it is " + std::to_string(w) + " x " + std::to_string(h);
      g_object_unref(pixbuf);
      return std::nullopt;
    }
    IconPixels pixels;
    pixels.width = image.size;
    pixels.height = image.size;
    pixels.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    const guchar* src = gdk_pixbuf_read_pixels(pixbuf);
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    const auto stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(pixbuf));
    // The rowstride may exceed width times 4, so rows are copied one at a time to drop the
    // padding.
    for (int y = 0; y < h; ++y) {
      std::memcpy(pixels.rgba.data() + static_cast<std::size_t>(y) * row, src + static_cast<std::size_t>(y) * stride,
                  row);
    }
    g_object_unref(pixbuf);
    icon.images.push_back(std::move(pixels));
  }
  std::sort(icon.images.begin(), icon.images.end(),
            [](const IconPixels& a, const IconPixels& b) { return a.width < b.width; });
  // An empty span yields no icon.
  if (icon.images.empty()) {
    error = "no images";
    return std::nullopt;
  }
  return icon;
}

}  // namespace zelmor::platform
