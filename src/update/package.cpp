#include "update/package.hpp"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/utf8_text.hpp"

namespace zelmor::update {
namespace {

bool starts(std::span<const std::uint8_t> b, std::initializer_list<std::uint8_t> magic) {
  return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin());
}

std::optional<platform::InstallerKind> installer_kind(PackageKind k) {
  switch (k) {
    case PackageKind::WindowsExe: return platform::InstallerKind::WindowsExe;
    case PackageKind::WindowsMsi: return platform::InstallerKind::WindowsMsi;
    case PackageKind::Elf: return platform::InstallerKind::Elf;
    case PackageKind::Zip:
    case PackageKind::Unknown: break;
  }
  return std::nullopt;
}

bool is_native(PackageKind k, std::span<const platform::InstallerKind> native) {
  const auto kind = installer_kind(k);
  return kind && std::find(native.begin(), native.end(), *kind) != native.end();
}

// Reads up to `n` bytes of an open entry; fewer only at its end. Negative on a
// read failure.
zip_int64_t read_up_to(zip_file_t* file, std::uint8_t* into, std::uint64_t n) {
  std::uint64_t got = 0;
  while (got < n) {
    const zip_int64_t r = zip_fread(file, into + got, n - got);
    if (r < 0) return r;
    if (r == 0) break;
    got += static_cast<std::uint64_t>(r);
  }
  return static_cast<zip_int64_t>(got);
}

struct ZipFile {
  zip_file_t* file;
  // An entry that could not be opened has nothing to close.
  ~ZipFile() {
    if (file != nullptr) zip_fclose(file);
  }
};

std::string archive_error(const std::string& what) { return "cannot read the archive: " + what; }

// An archive's entries are looked at by their first bytes only, inflating no
// more of an entry than those, so entries of other kinds cost nothing however
// large they claim or turn out to be. The installer itself is read at its
// declared size, which must be within the bound, and must be all there is.
InstallerOrError from_archive(std::span<const std::uint8_t> bytes, std::span<const platform::InstallerKind> native,
                              std::uint64_t max_bytes) {
  // A spanned archive's marker stands before an ordinary local header.
  if (starts(bytes, {0x50, 0x4B, 0x30, 0x30})) bytes = bytes.subspan(4);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  if (archive == nullptr) {
    std::string text = archive_error(zip_error_strerror(&error));
    if (source != nullptr) zip_source_free(source);
    zip_error_fini(&error);
    return {std::nullopt, text};
  }
  zip_error_fini(&error);
  const std::unique_ptr<zip_t, void (*)(zip_t*)> owner(archive, [](zip_t* z) { zip_discard(z); });

  constexpr std::size_t kMagicBytes = 8;  // the longest signature package_kind tells
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    const auto index = static_cast<zip_uint64_t>(i);
    if (zip_stat_index(archive, index, 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0) continue;
    const std::string name = (st.valid & ZIP_STAT_NAME) != 0 ? st.name : "";
    if (name.empty() || name.back() == '/') continue;
    const ZipFile file{zip_fopen_index(archive, index, 0)};
    if (file.file == nullptr) return {std::nullopt, archive_error(zip_strerror(archive))};

    std::uint8_t magic[kMagicBytes];
    const zip_int64_t head = read_up_to(file.file, magic, std::min<std::uint64_t>(kMagicBytes, st.size));
    if (head < 0) return {std::nullopt, archive_error(zip_file_strerror(file.file))};
    const PackageKind kind = package_kind(std::span<const std::uint8_t>(magic, static_cast<std::size_t>(head)));
    if (!is_native(kind, native)) continue;

    if (st.size > max_bytes) {
      return {std::nullopt, "the installer in the archive is larger than " + std::to_string(max_bytes) + " bytes"};
    }
    std::vector<std::uint8_t> data(static_cast<std::size_t>(st.size));
    std::copy(magic, magic + head, data.begin());
    const zip_int64_t rest = read_up_to(file.file, data.data() + head, st.size - static_cast<std::uint64_t>(head));
    if (rest < 0) return {std::nullopt, archive_error(zip_file_strerror(file.file))};
    std::uint8_t more = 0;
    const zip_int64_t beyond = read_up_to(file.file, &more, 1);
    if (beyond < 0) return {std::nullopt, archive_error(zip_file_strerror(file.file))};
    if (static_cast<std::uint64_t>(head + rest) != st.size || beyond != 0) {
      // An entry's name is whatever bytes the archive holds (CP437 in older
      // tools); the message reaches the page, so it is made UTF-8.
      return {std::nullopt, archive_error("the size of `" + platform::valid_utf8(name) +
                                          "` differs from the size its entry declares")};
    }
    return {Installer{*installer_kind(kind), std::move(data)}, ""};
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
                                        std::span<const platform::InstallerKind> native, std::uint64_t max_bytes) {
  const PackageKind kind = package_kind(package);
  if (kind == PackageKind::Zip) return from_archive(package, native, max_bytes);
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
