#include "update/package.hpp"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace zelmor::update {
namespace {

bool starts(std::span<const std::uint8_t> b, std::initializer_list<std::uint8_t> magic) {
  return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin());
}

std::optional<platform::InstallerKind> installer_kind(PackageKind k) {
  switch (k) {
    case PackageKind::WindowsExe:
      return platform::InstallerKind::WindowsExe;
    case PackageKind::WindowsMsi:
      return platform::InstallerKind::WindowsMsi;
    case PackageKind::Elf:
      return platform::InstallerKind::Elf;
    case PackageKind::Zip:
    case PackageKind::Unknown:
      break;
  }
  return std::nullopt;
}

bool is_native(PackageKind k, std::span<const platform::InstallerKind> native) {
  const auto kind = installer_kind(k);
  return kind && std::find(native.begin(), native.end(), *kind) != native.end();
}

InstallerOrError from_archive(std::span<const std::uint8_t> bytes, std::span<const platform::InstallerKind> native) {
  // A spanned archive's marker stands before an ordinary local header.
  if (starts(bytes, {0x50, 0x4B, 0x30, 0x30})) bytes = bytes.subspan(4);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  if (archive == nullptr) {
    std::string text = std::string("cannot read the archive: ") + zip_error_strerror(&error);
    if (source != nullptr) zip_source_free(source);
    zip_error_fini(&error);
    return {std::nullopt, text};
  }
  zip_error_fini(&error);
  const std::unique_ptr<zip_t, void (*)(zip_t*)> owner(archive, [](zip_t* z) { zip_discard(z); });

  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    const auto index = static_cast<zip_uint64_t>(i);
    if (zip_stat_index(archive, index, 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0) continue;
    const std::string name = (st.valid & ZIP_STAT_NAME) != 0 ? st.name : "";
    if (name.empty() || name.back() == '/') continue;
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (file == nullptr) return {std::nullopt, std::string("cannot read the archive: ") + zip_strerror(archive)};
    std::vector<std::uint8_t> data(static_cast<std::size_t>(st.size));
    const zip_int64_t got = zip_fread(file, data.data(), data.size());
    std::string failure = got < 0 || static_cast<zip_uint64_t>(got) != st.size
                              ? std::string("cannot read the archive: ") + zip_file_strerror(file)
                              : std::string();
    zip_fclose(file);
    if (!failure.empty()) return {std::nullopt, failure};
    const PackageKind kind = package_kind(data);
    if (is_native(kind, native)) return {Installer{*installer_kind(kind), std::move(data)}, ""};
  }
  return {std::nullopt, kNoBinaryInArchive};
}

}  // namespace

PackageKind package_kind(std::span<const std::uint8_t> b) {
  if (starts(b, {0x4D, 0x5A})) return PackageKind::WindowsExe;
  if (starts(b, {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1})) return PackageKind::WindowsMsi;
  if (starts(b, {0x7F, 0x45, 0x4C, 0x46})) return PackageKind::Elf;
  if (starts(b, {0x50, 0x4B, 0x03, 0x04}) || starts(b, {0x50, 0x4B, 0x05, 0x06}) ||
      starts(b, {0x50, 0x4B, 0x07, 0x08}) || starts(b, {0x50, 0x4B, 0x30, 0x30, 0x50, 0x4B, 0x03, 0x04})) {
    return PackageKind::Zip;
  }
  return PackageKind::Unknown;
}

InstallerOrError installer_from_package(std::span<const std::uint8_t> package,
                                        std::span<const platform::InstallerKind> native) {
  const PackageKind kind = package_kind(package);
  if (kind == PackageKind::Zip) return from_archive(package, native);
  if (!is_native(kind, native)) return {std::nullopt, kInvalidBinary};
  return {Installer{*installer_kind(kind), std::vector<std::uint8_t>(package.begin(), package.end())}, ""};
}

std::vector<std::string> installer_parameters(platform::InstallerKind kind, const std::string& install_mode,
                                              const std::vector<std::string>& installer_args) {
  if (kind == platform::InstallerKind::WindowsMsi) {
    // msiexec's own switches; the configured arguments belong to the executable installer.
    return {install_mode == "basicUi" ? "/qb" : install_mode == "quiet" ? "/quiet" : "/qf"};
  }
  std::vector<std::string> params = {"/UPDATE"};
  params.insert(params.end(), installer_args.begin(), installer_args.end());
  return params;
}

}  // namespace zelmor::update
