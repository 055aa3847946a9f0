#include "platform/webview_settings.hpp"

namespace zelmor::platform {

// WebKitGTK has neither: it never fills forms nor offers to save a password
// by itself (browsers built on it add their own managers), and WebKitSettings
// has no property for either. There is nothing to switch off.
bool set_general_autofill(NativeWebView, bool) { return false; }
bool set_password_autosave(NativeWebView, bool) { return false; }

}  // namespace zelmor::platform
