// The update commands against a server that is broken or hostile: bodies in
// tiny pieces, without end or larger than announced, transfers that stall,
// lengths that are no numbers, and manifests built to crash or mislead the
// reader. Each ends with a clear text and leaves the pending state alone.
#include <gtest/gtest.h>

#include <chrono>

#include "update/settings.hpp"
#include "update/support/release.hpp"
#include "update/updater.hpp"

namespace zelmor::testing {
namespace {

using Clock = std::chrono::steady_clock;

Bytes elf_of(std::size_t size) {
  Bytes b = text_bytes(
      "\x7f"
      "ELF");
  b.resize(size, 'p');
  return b;
}

TEST(HostileServer, ABodyInTinyPiecesGivesPacedEventsAndTheLastOne) {
  const Bytes package = elf_of(48 * 1024);
  for (const char* query : {"chunk=1", "chunk=1&length=0"}) {
    const bool chunked = std::string(query).ends_with("length=0");
    Release r(name_of_test() + (chunked ? "-chunked" : ""));
    r.offer("0.2.0", package, query);
    ASSERT_TRUE(check(r.app()).ok);
    const auto started = Clock::now();
    const Answer a = r.app().call("update_download");
    const auto took = Clock::now() - started;
    ASSERT_TRUE(a.ok) << query << ": " << a.text;

    // One event per interval at most, however many pieces came, and the last
    // one with the whole size, also when no size was announced.
    const auto events = r.app().progress();
    ASSERT_FALSE(events.empty()) << query;
    const auto intervals = static_cast<std::size_t>(took / update::kProgressInterval);
    EXPECT_LE(events.size(), intervals + 2) << query << " over " << intervals << " intervals";
    std::uint64_t last = 0;
    for (const json& e : events) {
      EXPECT_GT(e["done"].get<std::uint64_t>(), last) << query;
      last = e["done"].get<std::uint64_t>();
      EXPECT_EQ(e["total"], chunked ? json(nullptr) : json(package.size())) << query;
    }
    EXPECT_EQ(last, package.size()) << query;
    EXPECT_TRUE(r.app().pending().has_bytes());
  }
}

TEST(HostileServer, BodiesPastTheirBoundAreRefusedAsSoonAsTheyPassIt) {
  const std::string manifest_too_large = "the update manifest is larger than 1048576 bytes";
  // An endless manifest, and one announcing more than the bound.
  int n = 0;
  for (const char* query : {"endless=1&length=0&chunk=16384", "content_length=1048577"}) {
    Release r(name_of_test() + "-" + std::to_string(++n));
    r.manifest({{"version", "0.2.0"}, {"url", "https://x/p"}, {"signature", "s"}});
    r.manifest_query(query);
    const Answer a = check(r.app());
    EXPECT_FALSE(a.ok) << query;
    EXPECT_EQ(a.text, manifest_too_large) << query;
  }

  Release r(name_of_test());
  r.app().updater_config()[update::kMaxPackageKey] = 100000;
  const std::string package_too_large = "the update package is larger than 100000 bytes";
  struct Case {
    const char* name;
    std::size_t size;
    const char* query;
  };
  const Case cases[] = {
      {"endless, no length", 1000, "endless=1&length=0&chunk=4096"},
      {"endless after its length", 1000, "endless=1&content_length=abc&chunk=4096"},
      {"announced larger", 1000, "content_length=100001"},
      {"larger than announced nothing", 100001, "length=0"},
  };
  for (const Case& c : cases) {
    r.offer("0.2.0", elf_of(c.size), c.query);
    ASSERT_TRUE(check(r.app()).ok) << c.name;
    r.app().pending().set_bytes(kPackage);
    const Answer a = r.app().call("update_download");
    EXPECT_FALSE(a.ok) << c.name;
    EXPECT_EQ(a.text, package_too_large) << c.name;
    EXPECT_EQ(r.app().pending().take_bytes(), kPackage) << c.name;
  }
  // At the bound itself the package is taken.
  r.offer("0.2.0", elf_of(100000));
  ASSERT_TRUE(check(r.app()).ok);
  EXPECT_TRUE(r.app().call("update_download").ok);
}

TEST(HostileServer, AStalledTransferFailsOnceItHasStalledForTheSettingsTime) {
  // Nothing after the first bytes, or a byte now and then: far below the
  // lowest rate a transfer may keep (the test shortens the 30 s to 2 s).
  Release r(name_of_test());
  r.app().updater_config()[update::kTestStallKey] = 2;
  r.manifest({{"version", "0.2.0"}, {"url", "https://x/p"}, {"signature", "s"}});
  for (const char* query : {"stall_after=0", "stall_after=20", "chunk=1&pause_ms=400"}) {
    r.manifest_query(query);
    const Answer a = check(r.app());
    EXPECT_FALSE(a.ok) << query;
    EXPECT_TRUE(a.text.starts_with("Operation too slow.")) << query << ": " << a.text;
  }
  r.manifest_query("chunk=64");
  r.offer("0.2.0", kPackage);
  ASSERT_TRUE(check(r.app()).ok);
  for (const char* query : {"stall_after=1000", "chunk=1&pause_ms=400"}) {
    r.offer("0.2.0", kPackage, query);
    ASSERT_TRUE(check(r.app()).ok);
    r.app().pending().set_bytes(kPackage);
    const Answer a = r.app().call("update_download");
    EXPECT_FALSE(a.ok) << query;
    EXPECT_TRUE(a.text.starts_with("Operation too slow.")) << query << ": " << a.text;
    EXPECT_TRUE(r.app().pending().has_bytes()) << query;
  }
}

TEST(HostileServer, AContentLengthThatIsNoNumberAnnouncesNothingAndTheBodyIsReadToItsEnd) {
  int n = 0;
  for (const char* length : {"abc", "-5", "0x41F8", "1%202", "%2B"}) {
    Release r(name_of_test() + "-" + std::to_string(++n));
    r.offer("0.2.0", kPackage, std::string("chunk=1000&content_length=") + length);
    ASSERT_TRUE(check(r.app()).ok) << length;
    const Answer a = r.app().call("update_download");
    ASSERT_TRUE(a.ok) << length << ": " << a.text;
    const auto events = r.app().progress();
    ASSERT_FALSE(events.empty()) << length;
    for (const json& e : events) EXPECT_TRUE(e["total"].is_null()) << length;
    EXPECT_EQ(events.back()["done"], kPackage.size()) << length;
    EXPECT_EQ(r.app().pending().take_bytes(), kPackage) << length;
  }
  // A body cut short of a valid length is a transfer failure.
  Release r(name_of_test());
  r.offer("0.2.0", kPackage, "content_length=6000");
  ASSERT_TRUE(check(r.app()).ok);
  const Answer a = r.app().call("update_download");
  EXPECT_FALSE(a.ok);
  EXPECT_EQ(a.text, "transfer closed with 996 bytes remaining to read");
}

TEST(HostileServer, ManifestsNestedTooDeeplyOrWithRepeatedKeysAreRefused) {
  Release r(name_of_test());
  const std::string deep = std::string(400000, '[') + std::string(400000, ']');
  // The manifest, `platforms` and the entry are three of the 64 levels a request may have.
  const std::string sixty_four = std::string(61, '[') + std::string(61, ']');
  struct Case {
    const char* name;
    std::string manifest;
    std::string error;  // empty: it is read
  };
  const Case cases[] = {
      {"deep inside a platform entry",
       R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":"https://x/p","signature":"s","extra":)" + deep + "}}}",
       "nested deeper than 64 levels"},
      {"as deep as a request may be",
       R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":"https://x/p","signature":"s","extra":)" + sixty_four +
           "}}}",
       ""},
      {"version twice", R"({"version":"0.2.0","version":"9.9.9","url":"https://x/p","signature":"s"})",
       "duplicate field `version`"},
      {"platforms twice",
       R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":"https://x/p","signature":"s"}},"platforms":{}})",
       "duplicate field `platforms`"},
      {"a platform twice",
       R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":"https://x/a","signature":"s"},"linux-x86_64":{"url":"https://x/b","signature":"s"}}})",
       "duplicate field `linux-x86_64`"},
      {"url twice in an entry",
       R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":"https://x/a","url":"https://x/b","signature":"s"}}})",
       "duplicate field `url`"},
  };
  for (const Case& c : cases) {
    r.manifest_text(c.manifest);
    const Answer a = check(r.app());
    if (c.error.empty()) {
      EXPECT_TRUE(a.ok) << c.name << ": " << a.text;
      continue;
    }
    EXPECT_FALSE(a.ok) << c.name;
    EXPECT_NE(a.text.find(c.error), std::string::npos) << c.name << ": " << a.text;
  }
}

}  // namespace
}  // namespace zelmor::testing
