#pragma once
// The three update steps over the pending-update state, as the commands run
// them: the check (a task), the download with its progress (a task) and the
// install (on the main thread). A failure throws UpdateError with the text the
// page shows, and leaves the state as the step's rules say.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/http_client.hpp"
#include "update/manifest.hpp"
#include "update/pending.hpp"

namespace zelmor::update {

inline constexpr const char* kNoUpdate = "nenhuma atualização encontrada";
inline constexpr const char* kNotDownloaded = "a atualização ainda não foi baixada";
inline constexpr const char* kNoReleaseJson = "Could not fetch a valid release JSON from the remote";

// A manifest is a few hundred bytes; a body past this is refused as it comes.
inline constexpr std::uint64_t kMaxManifestBytes = 1 << 20;
inline constexpr const char* kManifestTooLarge = "the update manifest is larger than 1048576 bytes";
// The refusal of a package past the settings' bound, as announced or as it comes.
std::string package_too_large(std::uint64_t bound);

// At most one "update-progress" event per this interval, and the last one.
inline constexpr std::chrono::milliseconds kProgressInterval{50};

// Asks the endpoint; stores the offer (or none) and drops downloaded bytes
// once it succeeds. Returns the UpdateInfo JSON text, or "null".
std::string check_for_update(Pending& pending, const UpdaterSettings& settings, const std::string& lang,
                             platform::HttpClient& client);

// Bytes so far and the announced size, paced: see kProgressInterval.
using ProgressSink = std::function<void(std::uint64_t done, std::optional<std::uint64_t> total)>;

// Fetches the stored offer's package, verifies it and stores it.
void download_update(Pending& pending, platform::HttpClient& client, const ProgressSink& progress);

// Takes the package out, verifies it again and starts the installer, which
// ends the process. Returns only by throwing.
[[noreturn]] void install_update(Pending& pending);

// "update-progress"'s payload: {"done":N,"total":N|null}.
std::string progress_json(std::uint64_t done, std::optional<std::uint64_t> total);

// "404 Not Found"; "<unknown status code>" stands for a missing phrase.
std::string status_with_reason(long status);

}  // namespace zelmor::update
