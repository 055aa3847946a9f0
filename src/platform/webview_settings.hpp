#pragma once
// Engine settings of a web view that the host switches off at set-up. Each
// returns false when the engine refused it or has no such setting.
#include "platform/window.hpp"

namespace zelmor::platform {

bool set_general_autofill(NativeWebView view, bool enabled);
bool set_password_autosave(NativeWebView view, bool enabled);

}  // namespace zelmor::platform
