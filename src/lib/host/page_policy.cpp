/*
 * Turns the release-site setting into what the served page gets: release_site_origin validates and
 * lower-cases it, page_policy makes it the only connect-src (or 'none'), and page_head_for adds
 * the meta element only when the setting was accepted.
 */
#include "lib/host/page_policy.hpp"

#include <cctype>

namespace zelmor::host {

namespace {

bool host_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-'; }

}  // namespace

std::optional<std::string> release_site_origin(std::string_view setting) {
  constexpr std::string_view scheme = "https://";
  if (!setting.starts_with(scheme)) return std::nullopt;
  std::string_view rest = setting.substr(scheme.size());
  if (rest.ends_with('/')) rest.remove_suffix(1);
  const auto colon = rest.find(':');
  const std::string_view host = rest.substr(0, colon);
  if (host.empty() || host.front() == '.' || host.front() == '-') return std::nullopt;
  for (const char c : host) {
    if (!host_char(c)) return std::nullopt;
  }
  if (colon != std::string_view::npos) {
    const std::string_view port = rest.substr(colon + 1);
    if (port.empty() || port.size() > 5) return std::nullopt;
    for (const char c : port) {
      if (std::isdigit(static_cast<unsigned char>(c)) == 0) return std::nullopt;
    }
  }
  std::string origin(scheme);
  for (const char c : rest) origin += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return origin;
}

std::string page_policy(const std::optional<std::string>& release_site) {
  return "default-src 'none'; script-src 'self'; style-src 'self'; font-src 'self'; img-src 'self'; connect-src " +
         release_site.value_or("'none'") + "; base-uri 'none'; form-action 'none'";
}

platform::PageHead page_head_for(std::string_view release_site_setting) {
  const auto site = release_site_origin(release_site_setting);
  platform::PageHead head;
  head.content_security_policy = page_policy(site);
  if (site) head.meta.emplace_back(kReleaseSiteMeta, *site);
  return head;
}

}  // namespace zelmor::host
