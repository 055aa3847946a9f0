#pragma once
// The program's built-in configuration: identity and package information, the
// one window and its icon, the page's capability, the updater's settings and
// the embedded page, gathered into the AppContext the shell is built from.
#include <span>
#include <string>
#include <vector>

#include "platform/app_config.hpp"

namespace zelmor::host {

struct PackageInfo {
  std::string name;                  // the package name, "zelmor"
  std::string version;               // the product version, kAppVersion
  std::string description;           // one line for installers
  std::vector<std::string> authors;  // none
};

struct BuildSettings {
  std::string frontend_dist;              // the page's build output, relative to the host's sources
  unsigned dev_server_port;               // the page's development server, development builds only
  std::vector<std::string> bundle_icons;  // images the packaging step takes the icons from
};

struct UpdaterSettings {
  std::vector<std::string> endpoints;       // URL templates with {{target}}, {{arch}}, {{current_version}}
  std::string pubkey;                       // Base64 of minisign's public-key text
  std::string install_mode;                 // "basicUi"
  std::vector<std::string> installer_args;  // passed to the installer after the mode's switches
};

struct AppContext {
  platform::AppConfig config;  // what the shell is built from
  PackageInfo package;         // package information
  BuildSettings build;         // where the page came from
  UpdaterSettings updater;     // also under config.plugins["updater"]
};

// The path the updater appends to the update server's address.
inline constexpr const char* kUpdatePath = "/v1/update/{{target}}/{{arch}}/{{current_version}}";

// Builds the configuration around the page's asset table; runs once, on the
// configuration thread.
AppContext generate_context(std::span<const platform::Asset> assets);

// The capability of the window "main": the shell commands its page may invoke.
platform::Capability page_capability();

}  // namespace zelmor::host
