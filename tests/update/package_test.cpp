// Telling the package kind and finding the installer this system starts.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/installer.hpp"
#include "platform/utf8_text.hpp"
#include "update/endpoint.hpp"
#include "update/package.hpp"
#include "update/support/update_fixture.hpp"
#include "update/updater.hpp"

namespace zelmor::update {
namespace {

using platform::InstallerKind;
using testing::Bytes;

// The shortest byte runs package_kind tells apart. kElf is also the installer payload compared
// byte for byte after extraction.
const Bytes kElf = {0x7F, 'E', 'L', 'F', 2, 1, 1, 0, 'x'};
const Bytes kExe = {'M', 'Z', 0x90, 0};
const Bytes kMsi = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0};
// 1 << 20 = 1048576 bytes, the bound given to installer_from_package. The too-large error prints
// it in decimal.
constexpr std::uint64_t kBound = 1 << 20;

// A ZIP archive (stored or deflated) holding the given entries, made by Python's zipfile.
Bytes zip_of(const std::vector<std::pair<std::string, Bytes>>& entries, bool deflate = true) {
  // The entry files and the archive are removed when dir goes out of scope, after the archive has
  // been read back.
  testing::TempDir dir;
  // sys.argv[1] is the archive path and the arguments after it come in pairs of archive name then
  // file path. That is why the comprehension steps by 2 from index 2 and writes sys.argv[i+1]
  // under the name sys.argv[i].
  std::string command = std::string("python3 -c 'import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],\"w\",zipfile.") +
                        (deflate ? "ZIP_DEFLATED" : "ZIP_STORED") +
                        "); [z.write(sys.argv[i+1], sys.argv[i]) for i in range(2, len(sys.argv), 2)]; z.close()' '" +
                        (dir.path() / "out.zip").string() + "'";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto file = dir.path() / ("e" + std::to_string(i));
    testing::write_file(file, entries[i].second);
    command += " '" + entries[i].first + "' '" + file.string() + "'";
  }
  // run throws when the command exits with a non-zero status, so a missing python3 fails the test.
  testing::run(command);
  return testing::read_file(dir.path() / "out.zip");
}

TEST(PackageKind, IsToldByTheFirstBytes) {
  // All three four-byte signatures give Zip, and so does an eight-byte run whose second half is
  // the first of them. The same four-byte prefix followed by anything else, the bare two-byte
  // prefix, a script and the empty input give Unknown.
  const std::pair<Bytes, PackageKind> cases[] = {
      {kExe, PackageKind::WindowsExe},
      {kMsi, PackageKind::WindowsMsi},
      {kElf, PackageKind::Elf},
      {{0x50, 0x4B, 0x03, 0x04}, PackageKind::Zip},
      {{0x50, 0x4B, 0x05, 0x06}, PackageKind::Zip},
      {{0x50, 0x4B, 0x07, 0x08}, PackageKind::Zip},
      {{0x50, 0x4B, 0x30, 0x30, 0x50, 0x4B, 0x03, 0x04}, PackageKind::Zip},
      {{0x50, 0x4B, 0x30, 0x30, 0x00}, PackageKind::Unknown},
      {{0x50, 0x4B}, PackageKind::Unknown},
      {{'#', '!', '/', 'b'}, PackageKind::Unknown},
      {{}, PackageKind::Unknown},
  };
  // The size is printed so that a failing case can be told apart.
  for (const auto& [bytes, kind] : cases) EXPECT_EQ(package_kind(bytes), kind) << bytes.size();
}

TEST(Installer, OnLinuxIsAnElfExecutableOrTheFirstOneInAZip) {
  // The kinds the caller accepts; an archive entry or bare package of any other kind is not an
  // installer here.
  const InstallerKind linux_kinds[] = {InstallerKind::Elf};
  struct Case {
    const char* name;
    Bytes package;
    const char* error;  // null when kElf is found
  };
  // A non-installer entry before the installer, an uncompressed archive and a name inside a
  // directory all still yield kElf. A bare package of another kind gives kInvalidBinary, and an
  // archive with no accepted kind gives kNoBinaryInArchive.
  const Case cases[] = {
      {"elf", kElf, nullptr},
      {"zip with elf", zip_of({{"readme.txt", testing::text_bytes("hi")}, {"zelmor-setup", kElf}}), nullptr},
      {"stored zip", zip_of({{"dir/zelmor-setup", kElf}}, false), nullptr},
      {"exe", kExe, kInvalidBinary},
      {"msi", kMsi, kInvalidBinary},
      {"text", testing::text_bytes("#!/bin/sh\necho hi\n"), kInvalidBinary},
      {"zip with exe and msi", zip_of({{"setup.exe", kExe}, {"setup.msi", kMsi}}), kNoBinaryInArchive},
  };
  for (const Case& c : cases) {
    const InstallerOrError found = installer_from_package(c.package, linux_kinds, kBound);
    // Checked for every case, so the error is valid UTF-8 whether it is empty or not.
    EXPECT_TRUE(platform::is_utf8(found.error)) << c.name;
    if (c.error == nullptr) {
      ASSERT_TRUE(found.installer) << c.name << ": " << found.error;
      EXPECT_EQ(found.installer->kind, InstallerKind::Elf) << c.name;
      EXPECT_EQ(found.installer->bytes, kElf) << c.name;
    } else {
      EXPECT_FALSE(found.installer) << c.name;
      EXPECT_EQ(found.error, c.error) << c.name;
    }
  }
  // A broken archive is refused with the reader's text, never started.
  Bytes broken = zip_of({{"zelmor-setup", kElf}});
  // Halving the archive cuts off the central directory at the end of the ZIP file. Only a
  // non-empty error is checked, since its text comes from the archive reader.
  broken.resize(broken.size() / 2);
  const InstallerOrError found = installer_from_package(broken, linux_kinds, kBound);
  EXPECT_FALSE(found.installer);
  EXPECT_FALSE(found.error.empty());
}

// The archive with a field of entry `index` set to `value` (`width` bytes,
// little-endian) in its local and its central header, as a hostile archive
// declares it.
Bytes with_field(Bytes zip, int index, std::size_t local_offset, std::size_t central_offset, std::uint32_t value,
                 int width) {
  // Finds the index-th occurrence of magic and writes value little-endian at offset bytes past its
  // start. The search counts matches anywhere in the archive, entry data included.
  const auto patch = [&](std::initializer_list<std::uint8_t> magic, std::size_t offset) {
    int seen = 0;
    for (std::size_t at = 0; at + 4 <= zip.size(); ++at) {
      if (!std::equal(magic.begin(), magic.end(), zip.begin() + static_cast<std::ptrdiff_t>(at))) continue;
      // Post-increment, so index 0 patches the first match, index 1 the second, and so on.
      if (seen++ != index) continue;
      for (int b = 0; b < width; ++b)
        zip[at + offset + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(value >> (8 * b));
      return;
    }
    // FAIL() returns only from the lambda, so with_field still goes on to patch the central
    // header.
    FAIL() << "no header " << index;
  };
  patch({0x50, 0x4B, 0x03, 0x04}, local_offset);
  patch({0x50, 0x4B, 0x01, 0x02}, central_offset);
  return zip;
}

// The uncompressed size of entry `index` changed to `size`.
Bytes with_declared_size(Bytes zip, int index, std::uint32_t size) {
  // 22 and 24 are where the uncompressed-size field sits in a ZIP local file header and central
  // directory header.
  return with_field(std::move(zip), index, 22, 24, size, 4);
}

// Every stored copy of the entry name `from` (the local and the central
// header's) replaced by the bytes `to`, of the same length.
Bytes with_name_bytes(Bytes zip, const std::string& from, const Bytes& to) {
  // After each copy, at points just past the replaced bytes, so the search resumes there. Since to
  // has the same length as from, no offsets in the archive move.
  for (auto at = zip.begin(); (at = std::search(at, zip.end(), from.begin(), from.end())) != zip.end();) {
    at = std::copy(to.begin(), to.end(), at);
  }
  return zip;
}

TEST(Installer, AnArchiveIsReadAtSizesWithinTheBoundAndOnlyTheInstallerIsInflated) {
  const InstallerKind linux_kinds[] = {InstallerKind::Elf};
  Bytes big_elf = kElf;
  big_elf.resize(50000, 'x');
  // Zeros deflate to a few kilobytes, so this entry is small on disk yet declares 8 MiB.
  const Bytes zeros(8u << 20, 0);  // 8 MiB, far past the bound, in a few kilobytes
  struct Case {
    const char* name;
    Bytes package;
    std::string error;    // empty when kElf is found
    bool prefix = false;  // the error only begins with it
  };
  const std::string too_large = "the installer in the archive is larger than " + std::to_string(kBound) + " bytes";
  const std::string differs = "cannot read the archive: the size of `setup` differs from the size its entry declares";
  const Case cases[] = {
      // Other entries are told by their first bytes and skipped, whatever they
      // hold or claim to hold.
      {"a large entry first", zip_of({{"zeros.bin", zeros}, {"setup", kElf}}), ""},
      {"an entry claiming 3.75 GiB first",
       with_declared_size(zip_of({{"readme", testing::text_bytes("hi")}, {"setup", kElf}}), 0, 0xF0000000u), ""},
      // The installer is refused before anything is made for it when it claims more than the bound.
      {"an installer claiming 3.75 GiB", with_declared_size(zip_of({{"setup", kElf}}), 0, 0xF0000000u), too_large},
      {"an installer past the bound",
       zip_of({{"setup",
                [] {
                  Bytes b = kElf;
                  b.resize(kBound + 1);
                  // One byte past the bound, so the real size trips the limit too, not only a
                  // declared one.
                  return b;
                }()}}),
       too_large},
      // It must hold what it declares, no more and no less.
      {"an installer longer than declared", with_declared_size(zip_of({{"setup", big_elf}}), 0, 100), differs},
      // A name libzip takes for UTF-8 although it holds a code point past
      // U+10FFFF is quoted with replacement characters.
      {"an installer with a name beyond Unicode, longer than declared",
       with_declared_size(with_name_bytes(zip_of({{"setup", big_elf}}), "setu", {0xF4, 0x93, 0x92, 0x90}), 0, 100),
       "cannot read the archive: the size of `\uFFFD\uFFFD\uFFFD\uFFFDp` differs from the size its entry declares"},
      {"an installer shorter than declared", with_declared_size(zip_of({{"setup", kElf}}, false), 0, 5000),
       "cannot read the archive: ", true},
      // An entry the reader cannot open (compression method 6, which it does
      // not know) is an error, not a crash.
      {"an entry that cannot be opened", with_field(zip_of({{"setup", kElf}}), 0, 8, 10, 6, 2),
       "cannot read the archive: ", true},
  };
  // Cases with an empty error expect exactly kElf. The rest expect no installer and an error that
  // equals c.error, or that begins with it when c.prefix is set.
  for (const Case& c : cases) {
    const InstallerOrError found = installer_from_package(c.package, linux_kinds, kBound);
    if (c.error.empty()) {
      ASSERT_TRUE(found.installer) << c.name << ": " << found.error;
      EXPECT_EQ(found.installer->bytes, kElf) << c.name;
      continue;
    }
    EXPECT_FALSE(found.installer) << c.name;
    if (c.prefix)
      EXPECT_TRUE(found.error.starts_with(c.error)) << c.name << ": " << found.error;
    else
      EXPECT_EQ(found.error, c.error) << c.name;
  }
}

TEST(Installer, AWindowsBackendFindsItsKindsInAnArchive) {
  // A backend may accept several kinds. The ELF entry is skipped and the MSI, the first entry of
  // an accepted kind, is returned.
  const InstallerKind windows_kinds[] = {InstallerKind::WindowsExe, InstallerKind::WindowsMsi};
  const InstallerOrError found =
      installer_from_package(zip_of({{"a.elf", kElf}, {"setup.msi", kMsi}}), windows_kinds, kBound);
  ASSERT_TRUE(found.installer) << found.error;
  EXPECT_EQ(found.installer->kind, InstallerKind::WindowsMsi);
  // The same bare ELF that Linux accepts is refused here.
  EXPECT_EQ(installer_from_package(kElf, windows_kinds, kBound).error, kInvalidBinary);
}

TEST(Installer, ParametersBeginWithUpdateAndEndWithTheConfiguredArguments) {
  const std::vector<std::string> args = {"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART"};
  const std::vector<std::string> expected = {"/UPDATE", "/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART"};
  // "/UPDATE" comes first and the configured arguments follow in order. The ELF and EXE kinds give
  // the same list with "basicUi".
  EXPECT_EQ(installer_parameters(InstallerKind::Elf, "basicUi", args), expected);
  EXPECT_EQ(installer_parameters(InstallerKind::WindowsExe, "basicUi", args), expected);
}

TEST(ShellExecuteErrors, HaveTheUpdatersTexts) {
  // Codes 27 and 31 share one text, as do 28 and 30. Codes without a text, including negative
  // ones, get the generic form with the number.
  const std::pair<std::intptr_t, const char*> cases[] = {
      {0, "the system is out of memory or resources"},
      {26, "a sharing violation occurred"},
      {27, "no application is associated with the installer"},
      {31, "no application is associated with the installer"},
      {28, "the DDE transaction failed"},
      {30, "the DDE transaction failed"},
      {32, "the specified DLL was not found"},
      {4, "ShellExecuteW failed with code 4"},
      {-1, "ShellExecuteW failed with code -1"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(platform::shell_execute_error_text(code), text) << code;
  // These codes have a text whose wording is not fixed here; only its presence is checked.
  for (std::intptr_t code : {2, 3, 5, 8, 11}) EXPECT_FALSE(platform::shell_execute_error_text(code).empty());
}

TEST(Endpoint, FillsLiteralAndPercentEncodedPlaceholders) {
  // Field order as the expansion shows it: current version, target, arch, bundle type.
  const EndpointValues values{"0.1.1", "linux", "x86_64", "unknown"};
  EXPECT_EQ(expand_endpoint("https://h/v1/update/{{target}}/{{arch}}/{{current_version}}", values),
            "https://h/v1/update/linux/x86_64/0.1.1");
  // Percent-encoded braces, in upper or lower case, are replaced just like literal ones.
  EXPECT_EQ(
      expand_endpoint("https://h/%7B%7Btarget%7D%7D/%7b%7barch%7d%7d/{{current_version}}?b={{bundle_type}}", values),
      "https://h/linux/x86_64/0.1.1?b=unknown");
  EXPECT_TRUE(is_https("HTTPS://h/x"));
  // The scheme is matched without regard to case, but it must be exactly "https" followed by
  // "://".
  for (const char* url : {"http://h/x", "httpss://h", "ftp://h", "h/x", ""}) EXPECT_FALSE(is_https(url)) << url;
}

TEST(Endpoint, HeaderValuesRefuseControlBytesButTab) {
  EXPECT_TRUE(valid_header_value("pt-BR"));
  EXPECT_TRUE(valid_header_value("pt-BR\t;q=1"));
  EXPECT_TRUE(valid_header_value("p\xc3\xa9"));
  // Tab and UTF-8 bytes pass. LF, CR, other control bytes and DEL fail.
  for (const char* bad : {"pt\nBR", "pt\rBR", "\x01", "pt\x7f"}) EXPECT_FALSE(valid_header_value(bad)) << bad;
}

TEST(Download, ContentLengthIsAnUnsignedDecimalOrNoSize) {
  // A leading plus is accepted. The largest uint64 value parses, and one more is refused rather
  // than wrapped. A sign, inner space, trailing letters, a bare plus and the empty string give no
  // size.
  const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
      {"5000", 5000},
      {"+12", 12},
      {"0", 0},
      {"18446744073709551615", UINT64_MAX},
      {"18446744073709551616", std::nullopt},
      {"-1", std::nullopt},
      {"1 2", std::nullopt},
      {"12a", std::nullopt},
      {"+", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, size] : cases) EXPECT_EQ(platform::parse_content_length(text), size) << text;
  EXPECT_EQ(status_with_reason(404), "404 Not Found");
  // Codes without a known reason phrase get a fixed placeholder after the number.
  EXPECT_EQ(status_with_reason(599), "599 <unknown status code>");
}

}  // namespace
}  // namespace zelmor::update
