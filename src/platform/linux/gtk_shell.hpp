#pragma once
// The Linux backend: GTK 3 windows holding WebKitGTK web views, the page
// served from the embedded assets under zelmor://app/, and page requests
// through a script message handler with replies.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/shell.hpp"
#include "platform/shell_core.hpp"

namespace zelmor::platform::gtk {

inline constexpr const char* kScheme = "zelmor";
inline constexpr const char* kOrigin = "zelmor://app/";   // every page URL starts so
inline constexpr const char* kMessageHandler = "zelmor";  // window.webkit.messageHandlers.zelmor

class GtkShell;

class GtkWindowImpl : public Window, public PageHost {
 public:
  GtkWindowImpl(GtkShell& shell, const WindowConfig& config, const std::optional<WindowIcon>& icon,
                WebKitWebContext* context, bool automation);

  const std::string& label() const override { return label_; }
  bool alive() const override { return alive_.load(); }
  bool show() override;
  bool hide() override;
  bool set_focus() override;
  std::optional<bool> is_visible() override;
  std::optional<bool> is_focused() override;
  bool minimize() override;
  bool toggle_maximize() override;
  std::optional<bool> is_maximized() override;
  std::optional<PhysicalSize> inner_size() override;
  std::optional<double> scale_factor() override;
  bool start_dragging() override;
  bool destroy() override;
  bool set_background_color(Rgba color) override;
  bool set_webview_background_color(Rgba color) override;
  bool with_webview(std::function<void(NativeWebView)> f) override;
  PageHost* page_host() override { return this; }

  // PageHost
  void load_page() override { load_start_page(start_path_); }
  void forget_page_input() override { press_.held = false; }
  void check_page_responds(std::chrono::milliseconds wait, std::function<void(bool)> answer) override;
  void end_page() override;
  void show_page_stopped(const PageStoppedTexts& texts, std::function<void(PageStoppedChoice)> choice) override;

  // Main thread only.
  WebKitWebView* view() const { return view_; }
  void load_start_page(const std::string& path);
  void evaluate(const std::string& script);
  bool page_is_embedded() const;

 private:
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static gboolean on_button_press(GtkWidget*, GdkEventButton* e, gpointer self);
  static gboolean on_button_release(GtkWidget*, GdkEventButton* e, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEventConfigure* e, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* d, WebKitPolicyDecisionType t, gpointer self);
  static void on_web_close(WebKitWebView*, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self);
  static void on_probe_answered(GObject* view, GAsyncResult* result, gpointer answered);
  static void on_stopped_response(GtkDialog* dialog, gint response, gpointer self);
  static gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                             gpointer self);

  // Runs f on the main thread while the window lives; false when it is gone.
  template <class F>
  bool when_alive(F f);

  GtkShell& shell_;
  std::string label_;
  std::atomic<bool> alive_{true};
  GtkWidget* window_ = nullptr;                            // main thread only
  WebKitWebView* view_ = nullptr;                          // main thread only
  GtkCssProvider* css_ = nullptr;                          // the window's background colour
  std::string start_path_;                                 // the page loaded at start, and again when its process died
  GtkWidget* stopped_message_ = nullptr;                   // the message that the page stopped, while shown
  std::function<void(PageStoppedChoice)> stopped_choice_;  // who gets its answer
  int last_width_ = 0;                                     // logical size last reported to the page
  int last_height_ = 0;
  struct Press {
    bool held = false;  // the left button is down over the web view
    guint button = 0;
    gint root_x = 0;
    gint root_y = 0;
    guint32 time = 0;
  } press_;
};

class GtkShell : public App, public AppHandle {
 public:
  GtkShell(ShellParts parts, AppConfig config, bool automation);

  // App
  AppHandle& handle() override { return *this; }
  [[noreturn]] void run() override;

  // AppHandle
  std::shared_ptr<Window> get_window(std::string_view label) override;
  void run_on_main(std::function<void()> f) override;
  void exit(int code) override;
  void pre_exit_cleanup() override;
  void undo_pre_exit_cleanup() override;
  void emit(const std::string& event, const std::string& payload_json) override;
  const AppConfig& config() const override { return core_.config(); }
  const ManagedStates& states() const override { return core_.states(); }
  Plugin* plugin(std::string_view name) override { return core_.plugin(name); }

  // Main thread, for the windows.
  ShellCore& core() { return core_; }
  void window_destroyed(const std::string& label);
  // A handler failed: leave the loop, then end with exit code 101.
  void fail(const std::string& message);

 private:
  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self);
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
  static WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer self);
  void ready();
  void quit_loop(int code);
  void allow_certificate(const CertificateException& e);

  ShellCore core_;
  bool automation_;
  WebKitWebContext* context_ = nullptr;
  std::mutex windows_mutex_;                                       // guards windows_
  std::map<std::string, std::shared_ptr<GtkWindowImpl>> windows_;  // the live windows
  std::atomic<bool> loop_running_{false};
  std::atomic<bool> loop_ended_{false};
  int exit_code_ = 0;
  bool exit_requested_ = false;
};

}  // namespace zelmor::platform::gtk
