/*
 * Builds and runs the GTK backend. Builder::build scans the command line for --automation, opens
 * the display and marks the main thread; the shell's constructor registers the zelmor scheme on
 * the default WebKit context. run queues ready, which creates one window for each configured
 * window, loads its start page and calls the set-up hook, then runs gtk_main until quit_loop.
 * After the loop the windows are hidden and the process exits with the first requested code.
 * windows_ is shared with other threads under windows_mutex_, while work on GTK objects is posted
 * to the main thread.
 */
#include "platform/linux/gtk_shell.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/assets.hpp"
#include "platform/fatal.hpp"
#include "platform/linux/main_thread.hpp"

namespace zelmor::platform {

namespace {

// The process's own arguments, as the system recorded them.
std::vector<std::string> command_line() {
  // The kernel keeps the arguments as one block of NUL-terminated strings.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> args;
  std::size_t start = 0;
  // "app\0--automation\0" gives ["app", "--automation"]: after the last NUL, start reaches the
  // size and the loop ends. A last piece without a NUL is taken whole, through the npos length.
  while (start < all.size()) {
    const auto end = all.find('\0', start);
    args.push_back(all.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return args;
}

}  // namespace

BuildResult Builder::build(AppConfig config) {
  bool automation = false;
  const auto args = command_line();
  // Starts at 1 to skip the program's own path.
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--automation") automation = true;
  }
  // gtk_init_check fails when no display can be opened; the build then returns no app and the
  // reason.
  if (!gtk_init_check(nullptr, nullptr)) return {nullptr, "cannot open the display"};
  if (config.windows.empty()) return {nullptr, "the configuration has no window"};
  // The thread that ran gtk_init is the one that later runs gtk_main, so it is recorded as the
  // main thread before any window is made.
  gtk::mark_main_thread();
  return {std::make_unique<gtk::GtkShell>(std::move(parts_), std::move(config), automation), ""};
}

namespace gtk {

GtkShell::GtkShell(ShellParts parts, AppConfig config, bool automation)
    : core_(std::move(parts), std::move(config), *this), automation_(automation) {
  // Tests kill the process; their logs must not sit in a buffer.
  if (automation_) std::setvbuf(stdout, nullptr, _IOLBF, 0);

  context_ = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context_, kScheme, &GtkShell::on_scheme_request, this, nullptr);
  // Marked secure so that WebKit treats the page's origin like an https origin.
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context_), kScheme);
  // Each configured exception is loaded now; one that fails to load is reported and skipped.
  for (const CertificateException& e : core_.config().certificate_exceptions) allow_certificate(e);
  if (automation_) {
    webkit_web_context_set_automation_allowed(context_, TRUE);
    g_signal_connect(context_, "automation-started", G_CALLBACK(&GtkShell::on_automation_started), this);
  }
}

void GtkShell::allow_certificate(const CertificateException& e) {
  GError* error = nullptr;
  GTlsCertificate* certificate = g_tls_certificate_new_from_file(e.pem_file.c_str(), &error);
  if (certificate == nullptr) {
    // Only test programs ask for this; their test then fails on the refused connection.
    std::fprintf(stderr, "certificate %s not loaded: %s\n", e.pem_file.c_str(), error->message);
    g_error_free(error);
    return;
  }
  webkit_web_context_allow_tls_certificate_for_host(context_, certificate, e.host.c_str());
  g_object_unref(certificate);
}

void GtkShell::run() {
  // Posted before the loop starts, so ready runs on the first turn of gtk_main.
  post_to_main([this] { ready(); });
  loop_running_.store(true);
  gtk_main();
  loop_running_.store(false);
  // From here on, exit cannot post to a loop, so it ends the process itself.
  loop_ended_.store(true);
  pre_exit_cleanup();
  // exit_code_ is 0 unless quit_loop recorded another code: the code of the first exit, or
  // kFatalExitCode after fail.
  exit_process(exit_code_);
}

void GtkShell::pre_exit_cleanup() {
  // Nothing is torn down; the windows only go out of sight.
  std::vector<std::shared_ptr<GtkWindowImpl>> left;
  {
    std::lock_guard lock(windows_mutex_);
    // The windows are copied under the lock and handled outside it: hide called off the main
    // thread looks the window up through get_window, which takes this same mutex.
    for (auto& [label, w] : windows_) left.push_back(w);
  }
  for (auto& w : left) w->hide();
}

void GtkShell::undo_pre_exit_cleanup() {
  std::vector<std::shared_ptr<GtkWindowImpl>> left;
  {
    std::lock_guard lock(windows_mutex_);
    for (auto& [label, w] : windows_) left.push_back(w);
  }
  for (auto& w : left) {
    w->show();
    // Shown first, then raised and focused.
    w->set_focus();
  }
}

void GtkShell::ready() {
  for (const WindowConfig& wc : core_.config().windows) {
    // Windows are made one after another on the main thread, each with the default icon.
    auto w = std::make_shared<GtkWindowImpl>(*this, wc, core_.config().default_icon, context_, automation_);
    {
      std::lock_guard lock(windows_mutex_);
      // Registered before its page loads, so that requests from that page can find the window
      // through get_window.
      windows_[wc.label] = w;
    }
    w->load_start_page(wc.url);
  }
  // A hook that returns an error text and a hook that throws both end the loop through fail.
  if (const SetupHook& hook = core_.setup_hook()) {
    std::optional<std::string> error;
    try {
      error = hook(*this);
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (error) fail("the set-up hook failed: " + *error);
  }
}

std::shared_ptr<Window> GtkShell::get_window(std::string_view label) {
  std::lock_guard lock(windows_mutex_);
  const auto it = windows_.find(std::string(label));
  // A window whose GTK window is already destroyed, but not yet erased, counts as gone.
  if (it == windows_.end() || !it->second->alive()) return nullptr;
  return it->second;
}

void GtkShell::run_on_main(std::function<void()> f) { post_to_main(std::move(f)); }

void GtkShell::exit(int code) {
  // Once the loop has ended there is nothing left to run a posted task, so the process ends here
  // with the given code.
  if (loop_ended_.load()) exit_process(code);
  // Queued, so that a command asking for the exit still answers first.
  post_to_main([this, code] { quit_loop(code); });
}

void GtkShell::quit_loop(int code) {
  // Later requests, including fail's, keep the code of the first.
  if (exit_requested_) return;  // the first request decides the code
  exit_requested_ = true;
  exit_code_ = code;
  gtk_main_quit();
}

void GtkShell::fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  // Through quit_loop, so an exit that already chose a code keeps it.
  quit_loop(kFatalExitCode);
}

void GtkShell::window_destroyed(const std::string& label) {
  bool last = false;
  std::shared_ptr<GtkWindowImpl> gone;
  {
    std::lock_guard lock(windows_mutex_);
    const auto it = windows_.find(label);
    if (it != windows_.end()) {
      // Moved out before the erase, so the object outlives its entry in the map.
      gone = std::move(it->second);
      windows_.erase(it);
    }
    last = windows_.empty();
  }
  // GTK is still tearing the widgets down; the object goes after that.
  if (gone) post_to_main([gone] {});
  // The loop ends with the last window, unless an exit already chose a code.
  if (last) quit_loop(0);
}

void GtkShell::emit(const std::string& event, const std::string& payload_json) {
  // The event and payload are copied into the task, so the caller's strings may go away before it
  // runs.
  post_to_main([this, event, payload_json] {
    std::vector<std::shared_ptr<GtkWindowImpl>> all;
    {
      std::lock_guard lock(windows_mutex_);
      for (auto& [label, w] : windows_) all.push_back(w);
    }
    for (auto& w : all) {
      // The shell core decides, for each window label, which scripts this event gives; each one
      // runs in that window's page.
      for (const std::string& script : core_.event_scripts(w->label(), event, payload_json)) w->evaluate(script);
    }
  });
}

void GtkShell::on_scheme_request(WebKitURISchemeRequest* request, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  std::optional<ServedAsset> asset;
  if (uri.starts_with(kOrigin)) {
    asset = serve_page_asset(shell->core_.config(), uri.substr(std::string(kOrigin).size() - 1));
  }
  if (!asset) {
    // A missing asset finishes the request with a not-found error instead of a response.
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", uri.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  const auto length = static_cast<gint64>(asset->bytes.size());
  // The asset's bytes are copied into the GBytes that backs the response stream.
  GBytes* bytes = g_bytes_new(asset->bytes.data(), asset->bytes.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
  webkit_uri_scheme_response_set_content_type(response, asset->mime_type.c_str());
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  webkit_uri_scheme_request_finish_with_response(request, response);
  // The request now holds the response, so these drop only this function's own references.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void GtkShell::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, shell->core_.config().product_name.c_str());
  unsigned major = 0, minor = 0, micro = 0;
  // sscanf keeps whatever numbers it read before a mismatch: "1.4" gives 1.4.0, and a version that
  // does not start with a number gives 0.0.0.
  std::sscanf(shell->core_.config().version.c_str(), "%u.%u.%u", &major, &minor, &micro);
  webkit_application_info_set_version(info, static_cast<guint64>(major), static_cast<guint64>(minor),
                                      static_cast<guint64>(micro));
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // Each view the automation session asks for comes from on_automation_create_view.
  g_signal_connect(session, "create-web-view", G_CALLBACK(&GtkShell::on_automation_create_view), self);
}

WebKitWebView* GtkShell::on_automation_create_view(WebKitAutomationSession*, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  std::lock_guard lock(shell->windows_mutex_);
  // The session always drives the first configured window, and gets null when that window is not,
  // or no longer, in the map.
  const auto it = shell->windows_.find(shell->core_.config().windows.front().label);
  return it == shell->windows_.end() ? nullptr : it->second->view();
}

}  // namespace gtk
}  // namespace zelmor::platform
