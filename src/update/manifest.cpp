/*
 * Parses the update endpoint's JSON release manifest into a Release, then turns a newer release
 * into an offer for this build's platform, and renders that offer as the page's JSON record.
 * read_manifest refuses a key given twice at each object level it reads, and turns parse errors
 * into UpdateError. offer_for compares the release with the running version and takes the package
 * location from the `platforms` entry for the given key, or from the top-level pair when the
 * manifest had no `platforms` object. update_info_json writes only version, current, notes and
 * date, in that order.
 */
#include "update/manifest.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/json_duplicates.hpp"

namespace zelmor::update {
namespace {

using nlohmann::json;

// Used only to name the JSON type that was found when a field has the wrong type.
std::string type_name(const json& v) { return v.type_name(); }

// The first key the reader found twice in the object, refused as the command
// records refuse theirs: a second `version` must not win over the first.
void refuse_duplicates(const json& obj) {
  if (const auto key = first_duplicate(obj)) throw UpdateError("duplicate field `" + *key + "`");
}

// A JSON null counts as absent, so `"notes": null` leaves notes unset and `"url": null` is
// reported as a missing field.
const json* field(const json& obj, const char* key) {
  const auto it = obj.find(key);
  return it == obj.end() || it->is_null() ? nullptr : &*it;
}

std::string read_string(const json& v, const char* key) {
  if (!v.is_string()) {
    throw UpdateError(std::string("invalid type: ") + type_name(v) + ", expected a string for `" + key + "`");
  }
  return v.get<std::string>();
}

// Both fields must be present, non-null strings; any other key in the entry is ignored.
PackageLocation read_location(const json& entry, const std::string& name) {
  if (!entry.is_object()) {
    throw UpdateError("invalid type: " + type_name(entry) + ", expected an object for platform `" + name + "`");
  }
  refuse_duplicates(entry);
  PackageLocation loc;
  const json* url = field(entry, "url");
  const json* sig = field(entry, "signature");
  if (url == nullptr) throw UpdateError("missing field `url` for platform `" + name + "`");
  if (sig == nullptr) throw UpdateError("missing field `signature` for platform `" + name + "`");
  loc.url = read_string(*url, "url");
  loc.signature = read_string(*sig, "signature");
  return loc;
}

}  // namespace

Release read_manifest(std::string_view body) {
  json doc;
  try {
    // Parse failures from the reader, including its duplicate marking, surface as UpdateError
    // carrying the reader's own text.
    doc = parse_json_marking_duplicates(body);
  } catch (const json::exception& e) {
    throw UpdateError(e.what());
  }
  if (!doc.is_object()) throw UpdateError("invalid type: " + type_name(doc) + ", expected a release manifest object");
  refuse_duplicates(doc);

  Release r;
  const json* version = field(doc, "version");
  if (version == nullptr) throw UpdateError("missing field `version`");
  // read_string throws for any non-string value, so get_ref is only reached once the value is
  // known to be a string.
  std::string_view text = [&]() -> std::string_view {
    if (!version->is_string()) read_string(*version, "version");
    return version->get_ref<const std::string&>();
  }();
  while (text.starts_with('v')) text.remove_prefix(1);
  // The same buffer holds the reason from parse_semver and then, if needed, from parse_rfc3339;
  // each is read right after the call that set it.
  std::string why;
  const auto parsed = parse_semver(text, &why);
  if (!parsed) throw UpdateError("invalid value for `version`: " + why);
  r.version = *parsed;

  if (const json* notes = field(doc, "notes")) r.notes = read_string(*notes, "notes");
  if (const json* date = field(doc, "pub_date")) {
    const std::string value = read_string(*date, "pub_date");
    const auto d = parse_rfc3339(value, &why);
    if (!d) throw UpdateError("invalid value for `pub_date`: " + why);
    r.pub_date = *d;
  }
  // When `platforms` is present, the top-level url and signature are not read at all. An empty
  // `platforms` object still yields an empty list, so offer_for throws for every key when the
  // release is newer.
  if (const json* platforms = field(doc, "platforms")) {
    if (!platforms->is_object()) {
      throw UpdateError("invalid type: " + type_name(*platforms) + ", expected an object for `platforms`");
    }
    refuse_duplicates(*platforms);
    r.platforms.emplace();
    // Keys are unique because duplicates were refused above, so a lookup by name can match at most
    // one entry.
    for (const auto& [name, entry] : platforms->items()) r.platforms->emplace_back(name, read_location(entry, name));
  } else {
    const json* url = field(doc, "url");
    if (url == nullptr) throw UpdateError("the `url` field was not set on the updater response");
    r.top_level.url = read_string(*url, "url");
    const json* sig = field(doc, "signature");
    if (sig == nullptr) throw UpdateError("the `signature` field was not set on the updater response");
    r.top_level.signature = read_string(*sig, "signature");
  }
  return r;
}

std::optional<UpdateOffer> offer_for(const Release& release, const UpdaterSettings& settings,
                                     const std::vector<platform::HttpHeader>& headers,
                                     const std::string& platform_key) {
  std::string why;
  // The running version is parsed again on each call; a bad setting fails here even before the
  // manifest's version is looked at.
  const auto current = parse_semver(settings.current_version, &why);
  if (!current) throw UpdateError("invalid running version `" + settings.current_version + "`: " + why);
  // compare ignores build metadata, so 1.2.0+b2 against a running 1.2.0+b1 counts as equal and
  // yields no offer.
  if (compare(release.version, *current) <= 0) return std::nullopt;

  PackageLocation loc = release.top_level;
  if (release.platforms) {
    const auto& entries = *release.platforms;
    const auto it =
        std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == platform_key; });
    if (it == entries.end()) {
      // The key is shown as a one-element JSON array, e.g. ["linux-x86_64"].
      throw UpdateError("None of the fallback platforms `" + json::array({platform_key}).dump() +
                        "` were found in the response `platforms` object");
    }
    loc = it->second;
  }
  UpdateOffer offer;
  // Rebuilt from the parsed version, so "v1.2.0" in the manifest is offered as "1.2.0".
  offer.version = to_string(release.version);
  offer.current_version = settings.current_version;
  offer.notes = release.notes;
  offer.date = release.pub_date;
  offer.download_url = loc.url;
  offer.signature = loc.signature;
  offer.headers = headers;
  offer.settings = settings;
  return offer;
}

std::string update_info_json(const UpdateOffer& offer) {
  nlohmann::ordered_json j;
  j["version"] = offer.version;
  j["current"] = offer.current_version;
  // The record always has every key: an absent notes becomes "" and an absent date becomes JSON
  // null.
  j["notes"] = offer.notes.value_or("");
  j["date"] = offer.date ? nlohmann::ordered_json(date_text(*offer.date)) : nlohmann::ordered_json(nullptr);
  return j.dump();
}

}  // namespace zelmor::update
