#pragma once
// The set-up hook the shell runs once its loop is ready: the web view's
// settings and the fallback that shows the hidden window if the page never
// does.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/shell.hpp"

namespace zelmor::host {

struct RevealFallback {
  platform::AppHandle* app;  // lives as long as the process
  std::uint64_t delay_secs;  // wait before the one check
};

inline constexpr std::uint64_t kRevealDelaySecs = 8;

// Applies configure_webview to window "main" and starts the detached
// fallback thread; always succeeds.
std::optional<std::string> setup(platform::AppHandle& app);

// Switches the web view's general autofill, then its password saving, off;
// every failure is ignored.
void configure_webview(platform::NativeWebView view);

// The fallback thread's body: after the delay, shows window "main" (without
// focus) when it is hidden or its visibility cannot be told.
void reveal_window_fallback(RevealFallback fallback);

}  // namespace zelmor::host
