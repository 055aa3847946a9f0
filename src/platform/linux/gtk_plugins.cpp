// The plug-ins the program registers, on GTK: clipboard text, the save-file
// dialog, opening links, and the updater's settings holder.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include <gtk/gtk.h>

#include "platform/json_text.hpp"
#include "platform/plugin_args.hpp"
#include "platform/shell.hpp"

namespace zelmor::platform {

namespace {

using nlohmann::json;

std::unique_ptr<Plugin> clipboard() {
  const std::string p = "clipboard-manager";
  std::map<std::string, PluginHandler> t;
  t["read_text"] = [](PluginCall& call) {
    // The request is answered later in GTK's callback, so a heap copy of the shared reply travels
    // as the callback's data and keeps the reply alive until then.
    auto* holder = new std::shared_ptr<CommandReply>(call.reply);
    gtk_clipboard_request_text(
        gtk_clipboard_get(GDK_SELECTION_CLIPBOARD),
        [](GtkClipboard*, const gchar* text, gpointer data) {
          auto* reply = static_cast<std::shared_ptr<CommandReply>*>(data);
          (*reply)->resolve(text != nullptr ? json_text(text) : "null");
          delete reply;
        },
        holder);
  };
  t["write_text"] = [p](PluginCall& call) {
    const auto text = plugin_arg<std::string>(call, p, "text");
    // Set at once, so the reply resolves immediately with null.
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.c_str(), static_cast<gint>(text.size()));
    call.reply->resolve("null");
  };
  return std::make_unique<TablePlugin>(p, std::move(t));
}

struct SaveFilter {
  std::string name;                     // shown in the dialog
  std::vector<std::string> extensions;  // without the dot
};

std::unique_ptr<Plugin> dialog() {
  const std::string p = "dialog";
  std::map<std::string, PluginHandler> t;
  // Answers the chosen path, or null when the user cancelled.
  t["save"] = [p](PluginCall& call) {
    // The title falls back to "Salvar" when the page gives none.
    const auto title = plugin_arg_opt<std::string>(call, p, "title").value_or("Salvar");
    const auto default_path = plugin_arg_opt<std::string>(call, p, "defaultPath");
    std::vector<SaveFilter> filters;
    // filters must be a list of objects, each with a name and a list of extension strings; any
    // JSON error in it is turned into a PluginArgError naming this command.
    if (const auto list = plugin_arg_opt<json>(call, p, "filters")) {
      try {
        for (const auto& f : *list) {
          filters.push_back({f.at("name").get<std::string>(), f.at("extensions").get<std::vector<std::string>>()});
        }
      } catch (const json::exception& e) {
        throw PluginArgError("invalid args `filters` for command `plugin:dialog|save`: " + std::string(e.what()));
      }
    }
    GtkWindow* parent = nullptr;
    call.window->with_webview(
        [&parent](NativeWebView v) { parent = GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(v.handle))); });
    GtkFileChooserNative* chooser =
        gtk_file_chooser_native_new(title.c_str(), parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Salvar", "_Cancelar");
    GtkFileChooser* fc = GTK_FILE_CHOOSER(chooser);
    // Choosing an existing file asks before it is overwritten.
    gtk_file_chooser_set_do_overwrite_confirmation(fc, TRUE);
    if (default_path) {
      namespace fs = std::filesystem;
      const fs::path path(*default_path);
      std::error_code ec;
      // A directory only sets the folder. Otherwise the path is split: "/home/u/report.pdf" opens
      // in "/home/u" with the name "report.pdf", while "report.pdf" has no parent and only sets
      // the name.
      if (fs::is_directory(path, ec)) {
        gtk_file_chooser_set_current_folder(fc, path.c_str());
      } else {
        if (path.has_parent_path()) gtk_file_chooser_set_current_folder(fc, path.parent_path().c_str());
        gtk_file_chooser_set_current_name(fc, path.filename().c_str());
      }
    }
    for (const SaveFilter& f : filters) {
      GtkFileFilter* filter = gtk_file_filter_new();
      gtk_file_filter_set_name(filter, f.name.c_str());
      for (const std::string& ext : f.extensions) {
        // Each extension is added in its lowercase and uppercase forms: "pdf" gives "*.pdf" and
        // "*.PDF", while "7z" gives "*.7z" and "*.7Z". When both forms are equal, as in "123",
        // only one pattern is added.
        std::string lower = ext, upper = ext;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        gtk_file_filter_add_pattern(filter, ("*." + lower).c_str());
        if (upper != lower) gtk_file_filter_add_pattern(filter, ("*." + upper).c_str());
      }
      gtk_file_chooser_add_filter(fc, filter);  // takes the floating reference
    }
    // Same hand-over as the clipboard: the response handler answers, deletes this heap copy and
    // drops the chooser's reference.
    auto* holder = new std::shared_ptr<CommandReply>(call.reply);
    // The unary plus turns the capture-free lambda into a plain function pointer for G_CALLBACK.
    g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkNativeDialog* d, gint response, gpointer data) {
                       auto* reply = static_cast<std::shared_ptr<CommandReply>*>(data);
                       std::string answer = "null";
                       if (response == GTK_RESPONSE_ACCEPT) {
                         // A null filename leaves the answer as null, the same as a cancel.
                         if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d))) {
                           answer = json_text(name);
                           g_free(name);
                         }
                       }
                       (*reply)->resolve(answer);
                       delete reply;
                       g_object_unref(d);
                     }),
                     holder);
    // Modal to its parent, shown without blocking; the answer comes only through the response
    // signal.
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
  };
  return std::make_unique<TablePlugin>(p, std::move(t));
}

std::unique_ptr<Plugin> opener() {
  const std::string p = "opener";
  std::map<std::string, PluginHandler> t;
  t["open_url"] = [p](PluginCall& call) {
    const auto url = plugin_arg<std::string>(call, p, "url");
    // Mail, telephone and web addresses only: a file or another scheme could
    // start a program.
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool allowed = lower.starts_with("https://") || lower.starts_with("http://") ||
                         lower.starts_with("mailto:") || lower.starts_with("tel:");
    if (!allowed) return call.reply->reject("the address " + url + " is not allowed");
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
      // GLib's message is used when one was set; otherwise a fixed text.
      std::string message = error != nullptr ? error->message : "cannot open the address";
      if (error != nullptr) g_error_free(error);
      return call.reply->reject(message);
    }
    call.reply->resolve("null");
  };
  return std::make_unique<TablePlugin>(p, std::move(t));
}

}  // namespace

std::unique_ptr<Plugin> clipboard_plugin() { return clipboard(); }
std::unique_ptr<Plugin> dialog_plugin() { return dialog(); }
std::unique_ptr<Plugin> opener_plugin() { return opener(); }
// The update commands are the program's own; they read the settings from the
// configuration's "updater" entry. The page invokes nothing here.
std::unique_ptr<Plugin> updater_plugin() {
  // An empty command table: the plug-in exists under its name but answers no command.
  return std::make_unique<TablePlugin>("updater", std::map<std::string, PluginHandler>{});
}

}  // namespace zelmor::platform
