#pragma once
// The shell's window as the host and the page's window operations see it.
// Every operation may be called from any thread: off the main thread it is
// carried out by the event loop, and the questions wait for the loop's answer.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zelmor::platform {

struct Rgba {
  std::uint8_t r = 0;    // red
  std::uint8_t g = 0;    // green
  std::uint8_t b = 0;    // blue
  std::uint8_t a = 255;  // opacity, 255 opaque
};

struct PhysicalSize {
  std::uint32_t width = 0;   // device pixels
  std::uint32_t height = 0;  // device pixels
};

// The backend's own web view (WebKitGTK: a WebKitWebView*; WebView2: the
// controller), handed to code that applies engine settings.
struct NativeWebView {
  void* handle = nullptr;
};

class PageHost;

class Window {
 public:
  virtual ~Window() = default;

  virtual const std::string& label() const = 0;
  // False once the window is gone; every operation then fails quietly.
  virtual bool alive() const = 0;

  virtual bool show() = 0;
  virtual bool hide() = 0;
  virtual bool set_focus() = 0;
  virtual std::optional<bool> is_visible() = 0;  // empty when it cannot be told
  virtual std::optional<bool> is_focused() = 0;
  virtual bool minimize() = 0;
  virtual bool toggle_maximize() = 0;
  virtual std::optional<bool> is_maximized() = 0;
  virtual std::optional<PhysicalSize> inner_size() = 0;
  virtual std::optional<double> scale_factor() = 0;
  // Moves the window with the pointer while the left button is still held.
  virtual bool start_dragging() = 0;
  // Goes away at once, without a close request.
  virtual bool destroy() = 0;
  virtual bool set_background_color(Rgba color) = 0;          // the window's own
  virtual bool set_webview_background_color(Rgba color) = 0;  // the web view's

  // Runs f with the native web view on the main thread (at once when called
  // from it). False when the window is gone.
  virtual bool with_webview(std::function<void(NativeWebView)> f) = 0;

  // The backend's hold on the page's life in this window, which the shell
  // core drives (shell_core.hpp); null for a window without a page of its own.
  virtual PageHost* page_host() { return nullptr; }
};

}  // namespace zelmor::platform
