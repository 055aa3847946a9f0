#pragma once
// The release manifest the update endpoint answers with, as the check reads
// it, and the offer made from it for this build's platform.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "update/date_time.hpp"
#include "update/offer.hpp"
#include "update/semver.hpp"

namespace zelmor::update {

// An update step's failure; its text goes to the page as it stands.
struct UpdateError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct PackageLocation {
  std::string url;
  std::string signature;
};

struct Release {
  SemVer version;  // leading "v"s dropped
  std::optional<std::string> notes;
  std::optional<DateTime> pub_date;
  // Either the `platforms` entries (name, location) or the top-level pair.
  std::optional<std::vector<std::pair<std::string, PackageLocation>>> platforms;
  PackageLocation top_level;
};

// Throws UpdateError with the reader's text for a body of another shape,
// nested deeper than a request may be (platform/request_nesting.hpp) or with
// a key given twice in an object it reads.
Release read_manifest(std::string_view body);

// The offer for a release newer than the running version; nullopt for an
// equal or older one. Throws UpdateError when a newer release has no package
// for `platform_key` ("linux-x86_64").
std::optional<UpdateOffer> offer_for(const Release& release, const UpdaterSettings& settings,
                                     const std::vector<platform::HttpHeader>& headers, const std::string& platform_key);

// The page's record of an offer: version, current, notes, date.
std::string update_info_json(const UpdateOffer& offer);

}  // namespace zelmor::update
