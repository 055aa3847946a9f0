#pragma once
// What a verified package holds, told by its first bytes, and the installer
// it yields for this system (straight, or the first fitting entry of a ZIP).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/installer.hpp"

namespace zelmor::update {

inline constexpr const char* kInvalidBinary = "invalid updater binary format";
inline constexpr const char* kNoBinaryInArchive = "binary for the current target not found in the archive";

enum class PackageKind { WindowsExe, WindowsMsi, Elf, Zip, Unknown };

PackageKind package_kind(std::span<const std::uint8_t> bytes);

struct Installer {
  platform::InstallerKind kind;
  std::vector<std::uint8_t> bytes;
};

// The installer this backend can start, or the reason there is none (one of
// the two texts above, or the archive reader's). An archive's installer larger
// than `max_bytes` is refused before anything is inflated for it.
struct InstallerOrError {
  std::optional<Installer> installer;
  std::string error;
};
InstallerOrError installer_from_package(std::span<const std::uint8_t> package,
                                        std::span<const platform::InstallerKind> native, std::uint64_t max_bytes);

// The installer's parameters: "/UPDATE" and the configured arguments for an
// executable, msiexec's basic interface for a Windows Installer package.
std::vector<std::string> installer_parameters(platform::InstallerKind kind, const std::string& install_mode,
                                              const std::vector<std::string>& installer_args);

}  // namespace zelmor::update
