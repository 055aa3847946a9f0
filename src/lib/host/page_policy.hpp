#pragma once
// What the page may reach and where it reads the version history: its own
// embedded assets, and over the network only the release site, the maker's
// server that lists the releases (a setting of the build, the same server as
// the update endpoint). The page learns the site from a meta element that the
// shell writes into the served document together with the policy.
#include <optional>
#include <string>
#include <string_view>

#include "platform/app_config.hpp"

namespace zelmor::host {

// The meta element's name the page reads the release site from.
inline constexpr const char* kReleaseSiteMeta = "zelmor-release-site";

// The site's origin, "https://" and a host with an optional port, lower case;
// nothing for an empty setting or one of another form (a path, a query, another
// scheme, characters a policy could be changed with).
std::optional<std::string> release_site_origin(std::string_view setting);

// The page's content-security policy: scripts, styles, fonts and images from
// its own origin only, no inline code, and connections to the release site
// alone (none without one).
std::string page_policy(const std::optional<std::string>& release_site);

// The policy and the site's meta element for this setting.
platform::PageHead page_head_for(std::string_view release_site_setting);

}  // namespace zelmor::host
