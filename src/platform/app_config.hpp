#pragma once
// What the shell is built from: the product's identity, the windows to create
// at start, the page's capability, the embedded page assets and the window
// icon. The host fills it once at start-up; nothing in it changes at run time.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/capability.hpp"
#include "platform/window.hpp"
#include "platform/window_icon.hpp"

namespace zelmor::platform {

struct WindowConfig {
  std::string label = "main";           // how the host and the page address it
  std::string url = "index.html";       // page path inside the embedded assets
  std::string title;                    // the window title
  std::uint32_t width = 800;            // logical pixels
  std::uint32_t height = 600;           // logical pixels
  std::uint32_t min_width = 0;          // logical pixels, 0 for none
  std::uint32_t min_height = 0;         // logical pixels, 0 for none
  bool center = false;                  // centred on the screen
  bool resizable = true;                // the user may resize it
  bool visible = true;                  // shown as soon as it is created
  bool decorations = true;              // the system's title bar and frame
  bool focus = true;                    // takes the focus when shown
  bool drag_drop = true;                // files may be dropped on the web view
  Rgba background{255, 255, 255, 255};  // window and web-view colour before the page paints
};

// One embedded page file: its request path ("/index.html") and its bytes,
// Brotli-compressed at build time.
struct Asset {
  const char* path;          // absolute request path
  const std::uint8_t* data;  // compressed bytes
  std::size_t size;          // compressed length
};

// What the shell writes into the head of every HTML page it serves from the
// assets, before anything else there: the content-security policy (a meta
// element, so that every backend carries it the same way) and named settings
// the page reads at start (meta elements with a name and a content).
struct PageHead {
  std::string content_security_policy;                    // empty: none
  std::vector<std::pair<std::string, std::string>> meta;  // name, content
};

// A TLS certificate the web view accepts for one host although no trusted
// authority signed it. Test programs only, for a local server.
struct CertificateException {
  std::string host;      // "127.0.0.1"
  std::string pem_file;  // the server's own certificate
};

struct AppConfig {
  std::string product_name;                                  // "Zelmor"
  std::string version;                                       // the product version, as the page shows it
  std::string identifier;                                    // reverse-domain application id
  std::vector<WindowConfig> windows;                         // created when the loop is ready
  Capability capability;                                     // plug-in commands the page may invoke
  std::span<const Asset> assets;                             // the page, served under the shell's scheme
  std::optional<WindowIcon> default_icon;                    // every window's icon; none keeps the system's
  PageHead page_head;                                        // written into the served HTML
  std::vector<CertificateException> certificate_exceptions;  // none in the program
  nlohmann::json plugins = nlohmann::json::object();         // settings by plug-in name
};

}  // namespace zelmor::platform
