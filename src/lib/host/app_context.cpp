/*
 * Builds the host's startup description. page_capability collects, plugin by plugin, the names the
 * "main" window's page is allowed to call. generate_context fills an AppContext with package,
 * build, updater and window settings, then attaches that capability, the given assets and the
 * window icon. It also copies the updater settings into the plugin configuration, so the caller
 * gets one finished context from a single call.
 */
#include "lib/host/app_context.hpp"

#include <cstdio>

#include "lib/app_version.hpp"
#include "lib/host/build_settings.hpp"
#include "lib/host/page_policy.hpp"
#include "lib/host/window_icon_images.hpp"

namespace zelmor::host {

// Each allow call pairs a plugin name with the exact names it permits. The capability applies only
// to windows labelled "main", the one window generate_context creates.
platform::Capability page_capability() {
  platform::Capability c;
  c.identifier = "default";
  c.windows = {"main"};
  c.allow("app", {"bundle_type", "identifier", "name", "register_listener", "remove_listener",
                  "supports_multiple_windows", "version", "shell_version"});
  c.allow("clipboard-manager", {"read_text", "write_text"});
  c.allow("dialog", {"save"});
  c.allow("event", {"emit", "emit_to", "listen", "unlisten"});
  c.allow("image", {"from_bytes", "from_path", "new", "rgba", "size"});
  // The menu list includes names that apply to one platform only, beside the common ones.
  c.allow("menu", {"append",
                   "create_default",
                   "get",
                   "insert",
                   "is_checked",
                   "is_enabled",
                   "items",
                   "new",
                   "popup",
                   "prepend",
                   "remove",
                   "remove_at",
                   "set_accelerator",
                   "set_as_app_menu",
                   "set_as_help_menu_for_nsapp",
                   "set_as_window_menu",
                   "set_as_windows_menu_for_nsapp",
                   "set_checked",
                   "set_enabled",
                   "set_icon",
                   "set_text",
                   "text"});
  c.allow("opener", {"open_url", "reveal_item_in_dir"});
  c.allow("path",
          {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"});
  c.allow("resources", {"close"});
  c.allow("tray",
          {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template",
           "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"});
  c.allow("webview", {"get_all_webviews", "internal_toggle_devtools", "set_webview_background_color",
                      "webview_position", "webview_size"});
  c.allow("window", {"activity_name",
                     "available_monitors",
                     "close",
                     "current_monitor",
                     "cursor_position",
                     "destroy",
                     "get_all_windows",
                     "inner_position",
                     "inner_size",
                     "internal_toggle_maximize",
                     "is_always_on_top",
                     "is_closable",
                     "is_decorated",
                     "is_enabled",
                     "is_focused",
                     "is_fullscreen",
                     "is_maximizable",
                     "is_maximized",
                     "is_minimizable",
                     "is_minimized",
                     "is_resizable",
                     "is_visible",
                     "minimize",
                     "monitor_from_point",
                     "outer_position",
                     "outer_size",
                     "primary_monitor",
                     "scale_factor",
                     "scene_identifier",
                     "set_background_color",
                     "set_focus",
                     "show",
                     "start_dragging",
                     "theme",
                     "title",
                     "toggle_maximize"});
  return c;
}

// The assets span is stored into the config as given. Everything else is fixed here, apart from
// the version, the update settings and the release site, which come from build-wide constants.
AppContext generate_context(std::span<const platform::Asset> assets) {
  AppContext ctx;
  ctx.package = {"zelmor", kAppVersion, "Zelmor - gerador de fechamentos", {}};
  ctx.build = {"../dist",
               1420,
               {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"}};
  // The single endpoint is the server and the path joined with no separator added, so one of the
  // two constants must carry the slash.
  ctx.updater = {{std::string(kUpdateServer) + kUpdatePath},
                 kUpdatePublicKey,
                 "basicUi",
                 {"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART"}};

  platform::AppConfig& c = ctx.config;
  c.product_name = "Zelmor";
  // Taken from the package rather than from kAppVersion directly, so the config and the package
  // always report the same version.
  c.version = ctx.package.version;
  c.identifier = "br.zelmor.app";

  platform::WindowConfig main;
  main.label = "main";
  main.url = "index.html";
  main.title = "Zelmor";
  main.width = 1280;
  main.height = 800;
  main.min_width = 1120;
  main.min_height = 720;
  main.center = true;
  main.resizable = true;
  main.visible = false;  // the page reveals it once it has painted
  main.decorations = false;
  main.focus = true;
  main.drag_drop = false;
  main.background = {0xF2, 0xF2, 0xF3, 0xFF};
  // The label "main" is the same string page_capability lists under windows. A rename must change
  // both, or the capability no longer names this window.
  c.windows = {main};

  c.capability = page_capability();
  c.assets = assets;
  c.page_head = page_head_for(kReleaseSite);
  // Without its icon the window still works: it keeps the system's.
  std::string icon_error;
  c.default_icon = platform::load_window_icon(window_icon_images(), icon_error);
  // A missing icon is only reported on stderr, and the context is still returned with an empty
  // default icon.
  if (!c.default_icon) std::fprintf(stderr, "the window icon could not be loaded: %s\n", icon_error.c_str());
  // The plugin's settings repeat ctx.updater field for field, with installMode and installerArgs
  // nested under "windows". Because both come from one struct, an edit above reaches both copies.
  c.plugins["updater"] = {
      {"endpoints", ctx.updater.endpoints},
      {"pubkey", ctx.updater.pubkey},
      {"windows", {{"installMode", ctx.updater.install_mode}, {"installerArgs", ctx.updater.installer_args}}},
  };
  return ctx;
}

}  // namespace zelmor::host
