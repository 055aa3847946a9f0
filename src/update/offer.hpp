#pragma once
// What the update commands share: the updater's settings as the build gives
// them, and the offer an update check found, which carries them on to the
// download and the install.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/http_client.hpp"
#include "update/date_time.hpp"

namespace zelmor::update {

// Installers are tens of megabytes; the whole package is held in memory.
inline constexpr std::uint64_t kDefaultMaxPackageBytes = std::uint64_t{512} << 20;

struct UpdaterSettings {
  std::string endpoint;                     // URL template with {{target}}, {{arch}}, {{current_version}}
  std::string pubkey;                       // Base64 of minisign's public-key text
  std::string install_mode;                 // "basicUi"
  std::vector<std::string> installer_args;  // after the mode's switches
  std::string current_version;              // the running program's version
  std::string test_ca_file;                 // tests only: see platform::HttpClientOptions
  long stall_seconds = 30;                  // see platform::HttpClientOptions; tests shorten it
  std::uint64_t max_package_bytes = kDefaultMaxPackageBytes;  // a larger package is refused
  std::function<void()> before_exit;                          // the shell's pre-exit clean-up; may be empty
  std::function<void()> exit_abandoned;                       // undoes before_exit when the installer did not start
};

struct UpdateOffer {
  std::string version;                        // the release, in its normal form
  std::string current_version;                // the running program's
  std::optional<std::string> notes;           // from the manifest
  std::optional<DateTime> date;               // the manifest's pub_date
  std::string download_url;                   // where the package is fetched
  std::string signature;                      // Base64 of the minisign signature file
  std::vector<platform::HttpHeader> headers;  // the check's headers, sent again by the download
  UpdaterSettings settings;                   // what the download and the install need
};

// The user-agent text of the update requests.
std::string user_agent();

// A client for requests made with these settings.
std::unique_ptr<platform::HttpClient> http_client_for(const UpdaterSettings& settings);

}  // namespace zelmor::update
