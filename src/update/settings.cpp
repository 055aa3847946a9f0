/*
 * Builds the updater's settings from the application configuration. The product version is always
 * copied. Everything else is read only when the "updater" plugin entry exists and is a JSON
 * object. Each field is taken only when it has the expected JSON type and range; otherwise the
 * default from UpdaterSettings stays in place.
 */
#include "update/settings.hpp"

#include <algorithm>

namespace zelmor::update {
namespace {

// Gives the string at key, or an empty string when the key is absent or holds another JSON type,
// so callers never check types themselves.
std::string text_at(const nlohmann::json& obj, const char* key) {
  const auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

UpdaterSettings settings_from_config(const platform::AppConfig& config) {
  UpdaterSettings s;
  s.current_version = config.version;
  const auto entry = config.plugins.find("updater");
  if (entry == config.plugins.end() || !entry->is_object()) return s;
  const nlohmann::json& u = *entry;
  // Only the first endpoint is used. An empty array, or a first entry that is not a string, leaves
  // endpoint at its default.
  if (const auto e = u.find("endpoints"); e != u.end() && e->is_array() && !e->empty() && e->front().is_string()) {
    s.endpoint = e->front().get<std::string>();
  }
  s.pubkey = text_at(u, "pubkey");
  s.test_ca_file = text_at(u, kTestCaKey);
  // JSON integers of either kind: a configuration written as 30 is a signed one.
  if (const auto t = u.find(kTestStallKey); t != u.end() && t->is_number_integer() && *t > 0) {
    // Only a positive value is taken, and it is clamped to 86400 seconds: 100000 gives 86400, and
    // 0 or a negative number keeps the default.
    s.stall_seconds = static_cast<long>(std::min<std::uint64_t>(t->get<std::uint64_t>(), 86400));
  }
  // Zero is accepted. The sign test keeps get<std::uint64_t> from ever reading a negative number.
  if (const auto m = u.find(kMaxPackageKey); m != u.end() && m->is_number_integer() && *m >= 0) {
    s.max_package_bytes = m->get<std::uint64_t>();
  }
  if (const auto w = u.find("windows"); w != u.end() && w->is_object()) {
    s.install_mode = text_at(*w, "installMode");
    if (const auto a = w->find("installerArgs"); a != w->end() && a->is_array()) {
      for (const auto& arg : *a) {
        if (arg.is_string()) s.installer_args.push_back(arg.get<std::string>());
      }
    }
  }
  return s;
}

}  // namespace zelmor::update
