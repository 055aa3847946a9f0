#pragma once
// The three update steps over the pending-update state, as the commands run
// them: the check (a task), the download with its progress (a task) and the
// install (on the main thread). A failure throws UpdateError with the text the
// page shows, and leaves the state as the step's rules say.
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

// Asks the endpoint; stores the offer (or none) and drops downloaded bytes
// once it succeeds. Returns the UpdateInfo JSON text, or "null".
std::string check_for_update(Pending& pending, const UpdaterSettings& settings, const std::string& lang,
                             platform::HttpClient& client);

// Bytes so far and the announced size, once per chunk received.
using ProgressSink = std::function<void(std::uint64_t done, std::optional<std::uint64_t> total)>;

// Fetches the stored offer's package, verifies it and stores it.
void download_update(Pending& pending, platform::HttpClient& client, const ProgressSink& progress);

// Takes the package out, verifies it again and starts the installer, which
// ends the process. Returns only by throwing.
[[noreturn]] void install_update(Pending& pending);

// "update-progress"'s payload: {"done":N,"total":N|null}.
std::string progress_json(std::uint64_t done, std::optional<std::uint64_t> total);

// A Content-Length value as an unsigned 64-bit decimal ("+" allowed).
std::optional<std::uint64_t> parse_content_length(const std::string& value);

// "404 Not Found"; "<unknown status code>" stands for a missing phrase.
std::string status_with_reason(long status);

}  // namespace zelmor::update
