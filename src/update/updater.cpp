/*
 * Runs the three update steps against a shared Pending state. The check fetches the manifest with
 * a 1 MiB cap, turns it into an offer, and stores that offer while dropping any downloaded bytes.
 * The download fetches the stored offer's package, bounded by that offer's settings, reports paced
 * progress, verifies the signature and stores the bytes. The install takes the bytes out, verifies
 * them again and starts the platform installer. Each later step throws kNoUpdate or kNotDownloaded
 * when an earlier step has stored nothing; every failure surfaces as UpdateError.
 */
#include "update/updater.hpp"

#include <algorithm>

#include "platform/installer.hpp"
#include "update/endpoint.hpp"
#include "update/minisign.hpp"
#include "update/package.hpp"
#include "update/progress_pacer.hpp"

namespace zelmor::update {
namespace {

// Any 2xx status counts as success; 204 is handled separately by the check.
bool success(long status) { return status >= 200 && status <= 299; }

// Compares equal-length names byte by byte with bit 0x20 forced on, so "Accept" and "ACCEPT" both
// match "accept".
bool same_name(const std::string& a, const char* b) {
  if (a.size() != std::char_traits<char>::length(b)) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  }
  return true;
}

// The given headers, with Accept added when none of them is one.
std::vector<platform::HttpHeader> with_accept(std::vector<platform::HttpHeader> headers, const char* accept) {
  // A caller's own Accept header, in any letter case, wins over the default.
  for (const auto& h : headers) {
    if (same_name(h.name, "accept")) return headers;
  }
  headers.push_back({"Accept", accept});
  return headers;
}

}  // namespace

std::string package_too_large(std::uint64_t bound) {
  return "the update package is larger than " + std::to_string(bound) + " bytes";
}

std::string check_for_update(Pending& pending, const UpdaterSettings& settings, const std::string& lang,
                             platform::HttpClient& client) {
  // Both checks run before any request, so a plain-http endpoint or a bad language value never
  // reaches the network.
  if (!is_https(settings.endpoint)) throw UpdateError(kInsecureEndpoint);
  if (!valid_header_value(lang)) throw UpdateError(kBadHeaderValue);
  const std::vector<platform::HttpHeader> headers = {{"accept-language", lang}};
  const std::string url = expand_endpoint(
      settings.endpoint, {settings.current_version, platform::update_target(), platform::update_arch(), "unknown"});

  long status = 0;
  std::string body;
  bool too_large = false;
  // Returning false from either callback stops the transfer. A 204 stops it before any body
  // arrives, with its status kept. An announced length over the cap is refused at once. The chunk
  // test also catches bodies whose length is unannounced or understated.
  const auto failure = client.get(url, with_accept(headers, "application/json"),
                                  {[&](const platform::HttpResponseHead& head) {
                                     status = head.status;
                                     if (!success(status) || status == 204) return false;
                                     too_large = head.length && *head.length > kMaxManifestBytes;
                                     return !too_large;
                                   },
                                   [&](std::span<const std::uint8_t> chunk) {
                                     too_large = body.size() + chunk.size() > kMaxManifestBytes;
                                     if (!too_large)
                                       body.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
                                     return !too_large;
                                   }});
  if (failure) throw UpdateError(*failure);
  if (too_large) throw UpdateError(kManifestTooLarge);

  std::optional<UpdateOffer> offer;
  // A 204 means no update, giving "null". Any other non-2xx status is an error.
  if (status != 204) {
    if (!success(status)) throw UpdateError(kNoReleaseJson);
    const Release release = read_manifest(body);
    offer =
        offer_for(release, settings, headers, std::string(platform::update_target()) + "-" + platform::update_arch());
  }
  // Pending changes only after every step above has succeeded. A failed check therefore keeps the
  // earlier offer, while a successful one clears bytes downloaded for a previous offer.
  std::string info = offer ? update_info_json(*offer) : "null";
  pending.set_bytes(std::nullopt);
  pending.set_offer(std::move(offer));
  return info;
}

void download_update(Pending& pending, platform::HttpClient& client, const ProgressSink& progress) {
  // The offer is copied out, so it stays fixed for this download even if Pending changes
  // meanwhile.
  const std::optional<UpdateOffer> offer = pending.offer();
  if (!offer) throw UpdateError(kNoUpdate);

  long status = 0;
  std::optional<std::uint64_t> total;
  std::uint64_t done = 0;
  const std::uint64_t bound = offer->settings.max_package_bytes;
  bool too_large = false;
  Package bytes;
  ProgressPacer pacer(progress, kProgressInterval);
  const auto failure =
      client.get(offer->download_url, with_accept(offer->headers, "application/octet-stream"),
                 {[&](const platform::HttpResponseHead& head) {
                    status = head.status;
                    if (!success(status)) return false;
                    total = head.length;
                    too_large = total && *total > bound;
                    if (too_large) return false;
                    // The reservation is capped at 256 MiB, so a large but allowed announced size
                    // does not allocate all its memory up front.
                    if (total) bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(*total, 256u << 20)));
                    return true;
                  },
                  [&](std::span<const std::uint8_t> chunk) {
                    // The bound is tested before counting. With bound 100 and 90 bytes done, a
                    // 20-byte chunk is refused, so done never exceeds the bound.
                    too_large = done + chunk.size() > bound;
                    if (too_large) return false;
                    done += chunk.size();
                    pacer.chunk(done, total);
                    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
                    return true;
                  }});
  if (failure) throw UpdateError(*failure);
  if (too_large) throw UpdateError(package_too_large(bound));
  // This is reached when the head callback stopped the transfer on a non-2xx status without the
  // client reporting a failure.
  if (!success(status)) throw UpdateError("`Download request failed with status: " + status_with_reason(status) + "`");
  // Emits the final progress event once the whole body has arrived.
  pacer.finish();

  // Bytes failing verification are never stored, so install only sees packages that have passed
  // once.
  if (auto refused = verify_package(bytes, offer->signature, offer->settings.pubkey, offer->version)) {
    throw UpdateError(*refused);
  }
  pending.set_bytes(std::move(bytes));
}

void install_update(Pending& pending) {
  const std::optional<UpdateOffer> offer = pending.offer();
  if (!offer) throw UpdateError(kNoUpdate);
  // The bytes leave Pending here, so any failure below needs a fresh download before another
  // install.
  std::optional<Package> bytes = pending.take_bytes();
  if (!bytes) throw UpdateError(kNotDownloaded);

  // Checked again with the same offer's signature, key and version right before the bytes are
  // used.
  if (auto refused = verify_package(*bytes, offer->signature, offer->settings.pubkey, offer->version)) {
    throw UpdateError(*refused);
  }
  const UpdaterSettings& s = offer->settings;
  InstallerOrError found = installer_from_package(*bytes, platform::native_installer_kinds(), s.max_package_bytes);
  bytes.reset();
  if (!found.installer) throw UpdateError(found.error);

  const std::string failure = platform::start_installer(
      {found.installer->kind, found.installer->bytes,
       installer_parameters(found.installer->kind, s.install_mode, s.installer_args), s.before_exit});
  // The clean-up may have hidden the window: the user must see this failure
  // and still be able to close the program.
  if (s.exit_abandoned) s.exit_abandoned();
  throw UpdateError(failure);
}

std::string progress_json(std::uint64_t done, std::optional<std::uint64_t> total) {
  // For example, done 5 with no total gives {"done":5,"total":null}.
  return "{\"done\":" + std::to_string(done) + ",\"total\":" + (total ? std::to_string(*total) : "null") + "}";
}

}  // namespace zelmor::update
