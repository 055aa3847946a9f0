/*
 * Runs once the loop is ready: it turns off autofill and password saving in window "main" and
 * starts a detached thread that, after eight seconds, shows that window if it is still hidden.
 */
#include "lib/host/setup.hpp"

#include <chrono>
#include <system_error>
#include <thread>

#include "platform/fatal.hpp"
#include "platform/webview_settings.hpp"

namespace zelmor::host {

std::optional<std::string> setup(platform::AppHandle& app) {
  if (auto main = app.get_window("main")) main->with_webview(configure_webview);
  try {
    // Detached so setup returns at once; if the thread cannot be created, the program is stopped.
    std::thread(reveal_window_fallback, RevealFallback{&app, kRevealDelaySecs}).detach();
  } catch (const std::system_error& e) {
    platform::fatal_stop(std::string("failed to start the window reveal thread: ") + e.what());
  }
  return std::nullopt;
}

void configure_webview(platform::NativeWebView view) {
  // Both are tried whatever the first answers.
  (void)platform::set_general_autofill(view, false);
  (void)platform::set_password_autosave(view, false);
}

void reveal_window_fallback(RevealFallback fallback) {
  std::this_thread::sleep_for(std::chrono::seconds(fallback.delay_secs));
  auto main = fallback.app->get_window("main");
  if (!main) return;
  const std::optional<bool> visible = main->is_visible();
  if (!visible.value_or(false)) (void)main->show();
}

}  // namespace zelmor::host
