/*
 * Implements one GTK window holding a WebKit web view. The constructor builds the window from its
 * configuration, installs the bridge script and the zelmor message handler, and wires GTK and
 * WebKit signals to static handlers that receive the object as their data pointer. Calls from
 * other threads go through when_alive or call_on_main, so GTK is touched only on the main thread.
 * Page requests are parsed in on_message and handed to the shell core with a GtkReply. alive_
 * drops on destroy; after that the methods refuse work, and the shell frees the object on a later
 * turn of the loop.
 */
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

#include "platform/linux/gtk_reply.hpp"
#include "platform/linux/gtk_shell.hpp"
#include "platform/linux/main_thread.hpp"
#include "platform/request_nesting.hpp"
#include "platform/window_fit.hpp"

namespace zelmor::platform::gtk {

// The page's bridge object, embedded from bridge.js at build time.
extern const char* const kBridgeScript;

namespace {

// Each channel from 0..255 is scaled to 0..1: 255 gives 1.0, 128 about 0.502.
GdkRGBA to_gdk(Rgba c) { return GdkRGBA{c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0}; }

void apply_window_css(GtkCssProvider* css, Rgba c) {
  // 96 bytes hold the longest rule, three three-digit channels with an alpha of "1.000".
  char text[96];
  std::snprintf(text, sizeof text, "window { background-color: rgba(%u,%u,%u,%.3f); }", c.r, c.g, c.b, c.a / 255.0);
  // Loading replaces the provider's earlier rules, so a new colour takes effect through the
  // provider already attached to the window.
  gtk_css_provider_load_from_data(css, text, -1, nullptr);
}

// Every size of the icon, so the window manager and the task bar each take
// the one that fits.
void apply_icon(GtkWindow* win, const WindowIcon& icon) {
  GList* list = nullptr;
  for (const IconPixels& image : icon.images) {
    // Each image is read as tightly packed RGBA, 4 bytes a pixel, so a row is width * 4 bytes. The
    // pixbuf keeps its own reference to the bytes, so this one is dropped at once.
    GBytes* bytes = g_bytes_new(image.rgba.data(), image.rgba.size());
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(image.width),
                                                  static_cast<int>(image.height), static_cast<int>(image.width) * 4);
    g_bytes_unref(bytes);
    list = g_list_append(list, pixbuf);
  }
  gtk_window_set_icon_list(win, list);
  // Frees the list and drops this function's reference to each pixbuf once the window has them.
  g_list_free_full(list, g_object_unref);
}

// Runs f, a call into the shell core from a signal, where no exception may
// pass: one that escapes ends the program as a failed handler does.
template <class F>
void guarded(GtkShell& shell, const char* what, F&& f) {
  // Only std::exception is caught; the failure leaves the loop through GtkShell::fail.
  try {
    f();
  } catch (const std::exception& e) {
    shell.fail(std::string(what) + " failed: " + e.what());
  }
}

// The work area (the monitor less its panels) of the monitor the window
// opens on: the primary one, else the first; none when GDK knows no monitor.
std::optional<ScreenRect> opening_work_area() {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  // A display with no primary monitor falls back to monitor 0.
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return std::nullopt;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  return ScreenRect{area.x, area.y, area.width, area.height};
}

}  // namespace

GtkWindowImpl::GtkWindowImpl(GtkShell& shell, const WindowConfig& config, const std::optional<WindowIcon>& icon,
                             WebKitWebContext* context, bool automation)
    : shell_(shell), label_(config.label) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* win = GTK_WINDOW(window_);
  gtk_window_set_title(win, config.title.c_str());
  // The configured size where the screen holds it; a window without a frame
  // that runs off the screen cannot be closed.
  const WindowFit fit =
      fit_window(config.width, config.height, config.min_width, config.min_height, opening_work_area());
  gtk_window_set_default_size(win, fit.frame.width, fit.frame.height);
  // Minimum-size hints are set only when the configuration asks for a minimum, using the fitted
  // minimums.
  if (config.min_width > 0 || config.min_height > 0) {
    GdkGeometry hints{};
    hints.min_width = fit.min_width;
    hints.min_height = fit.min_height;
    gtk_window_set_geometry_hints(win, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  gtk_window_set_decorated(win, config.decorations ? TRUE : FALSE);
  gtk_window_set_resizable(win, config.resizable ? TRUE : FALSE);
  gtk_window_set_accept_focus(win, config.focus ? TRUE : FALSE);
  // Centred on the work area, not the whole monitor, so no panel covers it.
  if (config.center && fit.placed) gtk_window_move(win, fit.frame.x, fit.frame.y);
  if (icon) apply_icon(win, *icon);

  css_ = gtk_css_provider_new();
  apply_window_css(css_, config.background);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window_), GTK_STYLE_PROVIDER(css_),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // Replies go out through the handler's reply object, which on_message wraps in a GtkReply.
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kMessageHandler, nullptr);
  // The detailed signal name, "script-message-with-reply-received::zelmor", limits the handler to
  // messages for this handler name.
  g_signal_connect(content, (std::string("script-message-with-reply-received::") + kMessageHandler).c_str(),
                   G_CALLBACK(&GtkWindowImpl::on_message), this);
  // Injected into the top frame only, at document start, so the bridge exists before any of the
  // page's own scripts run.
  WebKitUserScript* bridge = webkit_user_script_new(kBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, bridge);
  webkit_user_script_unref(bridge);

  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                       "is-controlled-by-automation", automation ? TRUE : FALSE, nullptr));
  // The view holds the content manager through its property, so this reference is dropped.
  g_object_unref(content);
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  // Developer extras and console output to stdout are on only under automation.
  webkit_settings_set_enable_developer_extras(settings, automation ? TRUE : FALSE);
  // Script-opened windows, clipboard access from script, modal dialogs and back-forward gestures
  // are all off.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings, FALSE);
  webkit_settings_set_allow_modal_dialogs(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, automation ? TRUE : FALSE);
  const GdkRGBA bg = to_gdk(config.background);
  webkit_web_view_set_background_color(view_, &bg);
  // Unless drag-and-drop is configured, the view is no drop target.
  if (!config.drag_drop) gtk_drag_dest_unset(GTK_WIDGET(view_));

  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  gtk_widget_show(GTK_WIDGET(view_));

  g_signal_connect(window_, "delete-event", G_CALLBACK(&GtkWindowImpl::on_delete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(&GtkWindowImpl::on_destroy), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(&GtkWindowImpl::on_configure), this);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(&GtkWindowImpl::on_button_press), this);
  g_signal_connect(view_, "button-release-event", G_CALLBACK(&GtkWindowImpl::on_button_release), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(&GtkWindowImpl::on_decide_policy), this);
  g_signal_connect(view_, "close", G_CALLBACK(&GtkWindowImpl::on_web_close), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&GtkWindowImpl::on_web_process_terminated), this);

  if (config.visible) {
    gtk_widget_show(window_);
  } else {
    // A hidden window gets no size, and the page would lay itself out at
    // 0 x 0; it gets its configured size now, so that it is ready when shown.
    GtkRequisition natural;
    gtk_widget_get_preferred_size(window_, nullptr, &natural);
    // The window is realized and given the fitted frame size directly, since no showing allocates
    // it.
    GtkAllocation a{0, 0, fit.frame.width, fit.frame.height};
    gtk_widget_realize(window_);
    gtk_widget_size_allocate(window_, &a);
  }
}

void GtkWindowImpl::load_start_page(const std::string& path) {
  // Remembered so that load_page can load the same page again after the web process dies.
  start_path_ = path;
  webkit_web_view_load_uri(view_, (std::string(kOrigin) + path).c_str());
}

bool GtkWindowImpl::page_is_embedded() const {
  const gchar* uri = webkit_web_view_get_uri(view_);
  return uri != nullptr && std::string_view(uri).starts_with(kOrigin);
}

void GtkWindowImpl::evaluate(const std::string& script) {
  if (!alive()) return;
  // Started without a callback: the result and any script error are ignored.
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

template <class F>
bool GtkWindowImpl::when_alive(F f) {
  // Checked first, so a destroyed window refuses work on any thread.
  if (!alive()) return false;
  if (on_main_thread()) {
    f();
    return true;
  }
  // Keeps the window object until the loop has run f.
  auto self = std::static_pointer_cast<GtkWindowImpl>(shell_.get_window(label_));
  if (!self) return false;
  post_to_main([self, f] {
    // Checked again, because the window can be destroyed between posting and running.
    if (self->alive()) f();
  });
  return true;
}

bool GtkWindowImpl::show() {
  return when_alive([this] { gtk_widget_show(window_); });
}

bool GtkWindowImpl::hide() {
  return when_alive([this] { gtk_widget_hide(window_); });
}

bool GtkWindowImpl::set_focus() {
  return when_alive([this] {
    // Raised, then the web view takes the keyboard focus so typing reaches the page.
    gtk_window_present(GTK_WINDOW(window_));
    gtk_widget_grab_focus(GTK_WIDGET(view_));
  });
}

bool GtkWindowImpl::minimize() {
  return when_alive([this] { gtk_window_iconify(GTK_WINDOW(window_)); });
}

bool GtkWindowImpl::toggle_maximize() {
  return when_alive([this] {
    // Maximized windows are restored; all others are maximized.
    if (gtk_window_is_maximized(GTK_WINDOW(window_))) {
      gtk_window_unmaximize(GTK_WINDOW(window_));
    } else {
      gtk_window_maximize(GTK_WINDOW(window_));
    }
  });
}

bool GtkWindowImpl::start_dragging() {
  return when_alive([this] {
    // GTK needs the press that started the drag; without a held button there
    // is nothing to follow.
    if (!press_.held) return;
    gtk_window_begin_move_drag(GTK_WINDOW(window_), static_cast<gint>(press_.button), press_.root_x, press_.root_y,
                               press_.time);
    // The recorded press is used once, so one press starts at most one drag.
    press_.held = false;
  });
}

bool GtkWindowImpl::destroy() {
  // The destruction emits "destroy", which runs on_destroy.
  return when_alive([this] { gtk_widget_destroy(window_); });
}

bool GtkWindowImpl::set_background_color(Rgba color) {
  return when_alive([this, color] { apply_window_css(css_, color); });
}

bool GtkWindowImpl::set_webview_background_color(Rgba color) {
  return when_alive([this, color] {
    const GdkRGBA bg = to_gdk(color);
    webkit_web_view_set_background_color(view_, &bg);
  });
}

bool GtkWindowImpl::with_webview(std::function<void(NativeWebView)> f) {
  return when_alive([this, f] { f(NativeWebView{view_}); });
}

std::optional<bool> GtkWindowImpl::is_visible() {
  return call_on_main([this]() -> std::optional<bool> {
    // call_on_main reads the state on the main thread; nullopt once the window is gone.
    if (!alive()) return std::nullopt;
    return gtk_widget_get_visible(window_) != FALSE;
  });
}

std::optional<bool> GtkWindowImpl::is_focused() {
  return call_on_main([this]() -> std::optional<bool> {
    if (!alive()) return std::nullopt;
    return gtk_window_is_active(GTK_WINDOW(window_)) != FALSE;
  });
}

std::optional<bool> GtkWindowImpl::is_maximized() {
  return call_on_main([this]() -> std::optional<bool> {
    if (!alive()) return std::nullopt;
    return gtk_window_is_maximized(GTK_WINDOW(window_)) != FALSE;
  });
}

std::optional<PhysicalSize> GtkWindowImpl::inner_size() {
  return call_on_main([this]() -> std::optional<PhysicalSize> {
    if (!alive()) return std::nullopt;
    // Logical pixels times the scale: an 800 x 600 view at scale 2 gives 1600 x 1200.
    const int scale = gtk_widget_get_scale_factor(window_);
    GtkAllocation a;
    gtk_widget_get_allocation(GTK_WIDGET(view_), &a);
    // An unrealized view has no allocation yet, so the window's own size is used instead.
    if (!gtk_widget_get_realized(GTK_WIDGET(view_))) {
      gtk_window_get_size(GTK_WINDOW(window_), &a.width, &a.height);
    }
    return PhysicalSize{static_cast<std::uint32_t>(a.width * scale), static_cast<std::uint32_t>(a.height * scale)};
  });
}

std::optional<double> GtkWindowImpl::scale_factor() {
  return call_on_main([this]() -> std::optional<double> {
    if (!alive()) return std::nullopt;
    return static_cast<double>(gtk_widget_get_scale_factor(window_));
  });
}

gboolean GtkWindowImpl::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* w = static_cast<GtkWindowImpl*>(self);
  guarded(w->shell_, "the close request", [w] { w->shell_.core().close_requested(*w); });
  // TRUE stops GTK's default handling, which would destroy the window.
  return TRUE;  // the shell core closes the window itself when it is to go
}

void GtkWindowImpl::on_destroy(GtkWidget*, gpointer self) {
  auto* w = static_cast<GtkWindowImpl*>(self);
  // Cleared first, so every method called from here on refuses work.
  w->alive_.store(false);
  g_object_unref(w->css_);
  w->stopped_message_ = nullptr;          // destroyed with its parent
  w->shell_.window_destroyed(w->label_);  // may release the last reference to w
}

gboolean GtkWindowImpl::on_button_press(GtkWidget*, GdkEventButton* e, gpointer self) {
  auto* w = static_cast<GtkWindowImpl*>(self);
  // Only a single press of the left button is recorded, in root coordinates, as
  // gtk_window_begin_move_drag needs; double and triple clicks arrive as other event types and are
  // skipped.
  if (e->button == 1 && e->type == GDK_BUTTON_PRESS) {
    w->press_ = Press{true, e->button, static_cast<gint>(e->x_root), static_cast<gint>(e->y_root), e->time};
  }
  return FALSE;  // the page sees the click as well
}

gboolean GtkWindowImpl::on_button_release(GtkWidget*, GdkEventButton* e, gpointer self) {
  auto* w = static_cast<GtkWindowImpl*>(self);
  // Releasing the left button ends any chance of a drag from that press.
  if (e->button == 1) w->press_.held = false;
  return FALSE;
}

gboolean GtkWindowImpl::on_configure(GtkWidget*, GdkEventConfigure* e, gpointer self) {
  auto* w = static_cast<GtkWindowImpl*>(self);
  // Only a change of size is reported: a move with the same size emits nothing.
  if (e->width != w->last_width_ || e->height != w->last_height_) {
    w->last_width_ = e->width;
    w->last_height_ = e->height;
    const int scale = gtk_widget_get_scale_factor(w->window_);
    // Reported in physical pixels: 640 x 480 at scale 2 gives 1280 x 960. It goes through the
    // shell, which posts the event to the windows.
    w->shell_.emit(kResizedEvent,
                   nlohmann::ordered_json{{"width", e->width * scale}, {"height", e->height * scale}}.dump());
  }
  return FALSE;
}

gboolean GtkWindowImpl::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* d, WebKitPolicyDecisionType t,
                                         gpointer) {
  if (t == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // Requests for a new window are always refused.
    webkit_policy_decision_ignore(d);
    return TRUE;
  }
  if (t == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(d));
    const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // A navigation without a URI is treated as the empty address, and so refused.
    const std::string_view target = uri != nullptr ? uri : "";
    // The page and nothing else: every other origin is refused, main frame or not.
    if (!target.starts_with(kOrigin) && target != "about:blank") {
      webkit_policy_decision_ignore(d);
      return TRUE;
    }
  }
  // FALSE leaves every other decision to WebKit's default handling.
  return FALSE;
}

void GtkWindowImpl::on_web_close(WebKitWebView*, gpointer self) {
  auto* w = static_cast<GtkWindowImpl*>(self);
  // The page's window.close destroys the GTK window directly, without a delete-event, so
  // close_requested is not consulted.
  if (w->alive()) gtk_widget_destroy(w->window_);
}

void GtkWindowImpl::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
  auto* w = static_cast<GtkWindowImpl*>(self);
  // Only the memory limit has its own text; every other reason reads "ended".
  const char* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "ran out of memory" : "ended";
  guarded(w->shell_, "the page's death", [w, why] { w->shell_.core().page_died(*w, why, PageRestarts::Clock::now()); });
}

void GtkWindowImpl::check_page_responds(std::chrono::milliseconds wait, std::function<void(bool)> answer) {
  // The probe, a script that returns at once, goes out halfway: the web
  // process answers it within the other half unless it is stopped or its
  // page's script never yields, also one that took the request up and hung
  // right after.
  const std::weak_ptr<Window> self = shell_.get_window(label_);
  // The wait is split into two halves: 1001 ms sends the probe after 500 ms and judges 501 ms
  // later.
  post_to_main_after(wait / 2, [self, rest = wait - wait / 2, answer = std::move(answer)]() mutable {
    const auto w = std::static_pointer_cast<GtkWindowImpl>(self.lock());
    if (!w || !w->alive()) return;
    auto answered = std::make_shared<bool>(false);
    // A heap copy of the shared flag goes to the callback as its data; on_probe_answered frees it.
    webkit_web_view_evaluate_javascript(w->view_, "true", -1, nullptr, nullptr, nullptr,
                                        &GtkWindowImpl::on_probe_answered, new std::shared_ptr<bool>(answered));
    post_to_main_after(rest, [self, answered, answer = std::move(answer)] {
      const auto later = std::static_pointer_cast<GtkWindowImpl>(self.lock());
      if (!later || !later->alive()) return;
      // The page responds only if the probe came back and WebKit also still counts the web process
      // as responsive.
      const bool responds = *answered && webkit_web_view_get_is_web_process_responsive(later->view_) != FALSE;
      guarded(later->shell_, "the close request", [&answer, responds] { answer(responds); });
    });
  });
}

void GtkWindowImpl::on_probe_answered(GObject* view, GAsyncResult* result, gpointer answered) {
  // Owned here so the heap copy is freed on every path.
  const std::unique_ptr<std::shared_ptr<bool>> flag(static_cast<std::shared_ptr<bool>*>(answered));
  GError* error = nullptr;
  // Any value counts as an answer; an error leaves the flag false.
  if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error)) {
    **flag = true;
    g_object_unref(value);
  }
  if (error != nullptr) g_error_free(error);
}

void GtkWindowImpl::end_page() { webkit_web_view_terminate_web_process(view_); }

void GtkWindowImpl::show_page_stopped(const PageStoppedTexts& texts, std::function<void(PageStoppedChoice)> choice) {
  // The newest callback replaces an earlier one even while the message is already shown, so only
  // the last caller gets the choice.
  stopped_choice_ = std::move(choice);
  if (stopped_message_ != nullptr) {
    gtk_window_present(GTK_WINDOW(stopped_message_));
    return;
  }
  // Not modal: a modal message would hold back the close requests of the
  // window under it, which still end the program.
  GtkWidget* message = gtk_message_dialog_new(GTK_WINDOW(window_), GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_ERROR,
                                              GTK_BUTTONS_NONE, "%s", texts.text);
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(message), "%s", texts.detail);
  gtk_window_set_title(GTK_WINDOW(message), texts.title);
  gtk_window_set_position(GTK_WINDOW(message), GTK_WIN_POS_CENTER_ON_PARENT);
  // Retry maps to REJECT, which means LoadAgain; every other response, also closing the message
  // with Escape or its frame, means Leave.
  gtk_dialog_add_button(GTK_DIALOG(message), texts.retry, GTK_RESPONSE_REJECT);
  GtkWidget* leave = gtk_dialog_add_button(GTK_DIALOG(message), texts.leave, GTK_RESPONSE_ACCEPT);
  gtk_dialog_set_default_response(GTK_DIALOG(message), GTK_RESPONSE_ACCEPT);
  g_signal_connect(message, "response", G_CALLBACK(&GtkWindowImpl::on_stopped_response), this);
  stopped_message_ = message;
  gtk_widget_show_all(message);
  gtk_window_present(GTK_WINDOW(message));
  gtk_widget_grab_focus(leave);  // Enter leaves
}

void GtkWindowImpl::on_stopped_response(GtkDialog* dialog, gint response, gpointer self) {
  auto* w = static_cast<GtkWindowImpl*>(self);
  // Cleared before the destroy, so show_page_stopped builds a new message next time.
  w->stopped_message_ = nullptr;
  gtk_widget_destroy(GTK_WIDGET(dialog));
  // Taken out, so the callback runs at most once.
  auto choice = std::exchange(w->stopped_choice_, nullptr);
  if (!choice) return;
  const PageStoppedChoice chosen =
      response == GTK_RESPONSE_REJECT ? PageStoppedChoice::LoadAgain : PageStoppedChoice::Leave;
  guarded(w->shell_, "the message that the page stopped", [&choice, chosen] { choice(chosen); });
}

gboolean GtkWindowImpl::on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                   gpointer self) {
  auto* w = static_cast<GtkWindowImpl*>(self);
  // Made first so every path answers: the early returns rely on the reply's destructor to settle
  // the page's promise.
  auto answer = std::make_shared<GtkReply>(reply, jsc_value_get_context(message));
  std::string name;
  nlohmann::json args = nlohmann::json::object();
  if (jsc_value_is_object(message)) {
    JSCValue* cmd = jsc_value_object_get_property(message, "cmd");
    // A cmd that is not a string leaves the name empty, and the request is refused below.
    if (jsc_value_is_string(cmd)) {
      gchar* text = jsc_value_to_string(cmd);
      name = text;
      g_free(text);
    }
    g_object_unref(cmd);
    JSCValue* a = jsc_value_object_get_property(message, "args");
    std::string too_deep;
    // The page sends the arguments' JSON text itself when a value is an
    // integer past 2^53, which a script's number would round.
    const bool as_text = jsc_value_is_string(a);
    if (as_text || jsc_value_is_object(a)) {
      // An object is turned into its compact JSON text; both forms then take the same parse.
      gchar* json = as_text ? jsc_value_to_string(a) : jsc_value_to_json(a, 0);
      if (json != nullptr) {
        try {
          // With exceptions off, bad syntax gives a discarded value instead of throwing. A
          // parse_error that still arrives here is answered with its own text.
          args = nlohmann::json::parse(
              json,
              [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
                check_request_nesting(depth, event);
                return true;
              },
              false);
        } catch (const nlohmann::json::parse_error& e) {
          too_deep = e.what();
        }
        g_free(json);
        // the text of anything but an object is no arguments
        if (as_text && !args.is_discarded() && !args.is_object()) args = nlohmann::json::value_t::discarded;
      }
    }
    g_object_unref(a);
    if (!too_deep.empty()) {
      answer->reject(too_deep);
      return TRUE;
    }
  }
  // A message that is not an object, or that lacks a string cmd, ends here.
  if (name.empty() || args.is_discarded()) {
    answer->reject("a request is an object {cmd: text, args: object}");
    return TRUE;
  }
  // The shared reference keeps the window alive while the core handles the request.
  auto self_ref = std::static_pointer_cast<GtkWindowImpl>(w->shell_.get_window(w->label_));
  if (!self_ref) return TRUE;  // the window is going; the reply's destructor answers
  try {
    // Whether the page is the embedded one is passed along with each request.
    w->shell_.core().handle_request(*self_ref, w->page_is_embedded(), name, std::move(args), answer);
  } catch (const std::exception& e) {
    answer->reject(e.what());
    // A command that throws answers the page with the error and then ends the program with the
    // fatal code.
    w->shell_.fail(std::string("command ") + name + " failed: " + e.what());
  }
  return TRUE;
}

}  // namespace zelmor::platform::gtk
