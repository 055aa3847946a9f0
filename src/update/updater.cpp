#include "update/updater.hpp"

#include <charconv>

#include "platform/installer.hpp"
#include "update/endpoint.hpp"
#include "update/minisign.hpp"
#include "update/package.hpp"

namespace zelmor::update {
namespace {

bool success(long status) { return status >= 200 && status <= 299; }

bool same_name(const std::string& a, const char* b) {
  if (a.size() != std::char_traits<char>::length(b)) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  }
  return true;
}

// The given headers, with Accept added when none of them is one.
std::vector<platform::HttpHeader> with_accept(std::vector<platform::HttpHeader> headers, const char* accept) {
  for (const auto& h : headers) {
    if (same_name(h.name, "accept")) return headers;
  }
  headers.push_back({"Accept", accept});
  return headers;
}

}  // namespace

std::string check_for_update(Pending& pending, const UpdaterSettings& settings, const std::string& lang,
                             platform::HttpClient& client) {
  if (!is_https(settings.endpoint)) throw UpdateError(kInsecureEndpoint);
  if (!valid_header_value(lang)) throw UpdateError(kBadHeaderValue);
  const std::vector<platform::HttpHeader> headers = {{"accept-language", lang}};
  const std::string url = expand_endpoint(
      settings.endpoint, {settings.current_version, platform::update_target(), platform::update_arch(), "unknown"});

  long status = 0;
  std::string body;
  const auto failure = client.get(url, with_accept(headers, "application/json"),
                                  {[&status](const platform::HttpResponseHead& head) {
                                     status = head.status;
                                     return success(status) && status != 204;
                                   },
                                   [&body](std::span<const std::uint8_t> chunk) {
                                     body.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
                                   }});
  if (failure) throw UpdateError(*failure);

  std::optional<UpdateOffer> offer;
  if (status != 204) {
    if (!success(status)) throw UpdateError(kNoReleaseJson);
    const Release release = read_manifest(body);
    offer = offer_for(release, settings, headers,
                      std::string(platform::update_target()) + "-" + platform::update_arch());
  }
  std::string info = offer ? update_info_json(*offer) : "null";
  pending.set_bytes(std::nullopt);
  pending.set_offer(std::move(offer));
  return info;
}

void download_update(Pending& pending, platform::HttpClient& client, const ProgressSink& progress) {
  const std::optional<UpdateOffer> offer = pending.offer();
  if (!offer) throw UpdateError(kNoUpdate);

  long status = 0;
  std::optional<std::uint64_t> total;
  std::uint64_t done = 0;
  Package bytes;
  const auto failure = client.get(
      offer->download_url, with_accept(offer->headers, "application/octet-stream"),
      {[&](const platform::HttpResponseHead& head) {
         status = head.status;
         if (head.content_length) total = parse_content_length(*head.content_length);
         if (total) bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(*total, 256u << 20)));
         return success(status);
       },
       [&](std::span<const std::uint8_t> chunk) {
         done += chunk.size();
         if (progress) progress(done, total);
         bytes.insert(bytes.end(), chunk.begin(), chunk.end());
       }});
  if (failure) throw UpdateError(*failure);
  if (!success(status)) throw UpdateError("`Download request failed with status: " + status_with_reason(status) + "`");

  if (auto refused = verify_package(bytes, offer->signature, offer->settings.pubkey, offer->version)) {
    throw UpdateError(*refused);
  }
  pending.set_bytes(std::move(bytes));
}

void install_update(Pending& pending) {
  const std::optional<UpdateOffer> offer = pending.offer();
  if (!offer) throw UpdateError(kNoUpdate);
  std::optional<Package> bytes = pending.take_bytes();
  if (!bytes) throw UpdateError(kNotDownloaded);

  if (auto refused = verify_package(*bytes, offer->signature, offer->settings.pubkey, offer->version)) {
    throw UpdateError(*refused);
  }
  InstallerOrError found = installer_from_package(*bytes, platform::native_installer_kinds());
  bytes.reset();
  if (!found.installer) throw UpdateError(found.error);

  const UpdaterSettings& s = offer->settings;
  const std::string failure = platform::start_installer(
      {found.installer->kind, found.installer->bytes,
       installer_parameters(found.installer->kind, s.install_mode, s.installer_args), s.before_exit});
  throw UpdateError(failure);
}

std::string progress_json(std::uint64_t done, std::optional<std::uint64_t> total) {
  return "{\"done\":" + std::to_string(done) + ",\"total\":" + (total ? std::to_string(*total) : "null") + "}";
}

std::optional<std::uint64_t> parse_content_length(const std::string& value) {
  std::string_view digits = value;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  std::uint64_t n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

}  // namespace zelmor::update
