// The package reader: the input is a downloaded package, told by its first
// bytes and, for a ZIP archive, searched for an installer (of any of the
// three kinds, so the Windows builds' search is driven too). Whatever the
// archive declares, a refusal is a UTF-8 text; a crash, an exception or an
// allocation beyond libFuzzer's memory limit is a fault.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/installer.hpp"
#include "update/offer.hpp"
#include "update/package.hpp"
#include "utf8_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using zelmor::platform::InstallerKind;
  static constexpr std::array<InstallerKind, 3> kinds = {InstallerKind::Elf, InstallerKind::WindowsExe,
                                                         InstallerKind::WindowsMsi};
  const auto result =
      zelmor::update::installer_from_package(std::span(data, size), kinds, zelmor::update::kDefaultMaxPackageBytes);
  if (!result.installer) zelmor::fuzz::require_utf8(result.error);
  return 0;
}
