// Package verification against signatures made by Debian's minisign.
#include <gtest/gtest.h>

#include "update/minisign.hpp"
#include "update/support/update_fixture.hpp"

namespace zelmor::update {
namespace {

using testing::Bytes;
using testing::other_key;
using testing::release_key;

// The one buffer every test signs; the alteration test flips a bit in its last byte.
const Bytes kPackage = testing::text_bytes(
    "\x7f"
    "ELF pretend installer bytes");

// Checks against the release key's public setting, with "0.2.0" as the announced version unless a
// test passes another. verify_package gives std::nullopt when it accepts and an error text when it
// refuses.
std::optional<std::string> verify(const Bytes& package, const std::string& signature,
                                  const std::string& announced = "0.2.0") {
  return verify_package(package, signature, release_key().setting(), announced);
}

TEST(Minisign, AcceptsPlainAndPrehashedSignatures) {
  // MinisignKey::sign adds -l to the minisign command only when prehashed is false, so both
  // signature forms are checked against the same package.
  for (bool prehashed : {false, true}) {
    EXPECT_EQ(verify(kPackage, release_key().sign(kPackage, "timestamp:1\tfile:zelmor", prehashed)), std::nullopt)
        << prehashed;
  }
}

TEST(Minisign, RefusesAnAlteredPackageInBothForms) {
  Bytes altered = kPackage;
  // Changes one bit and keeps the length, so only the content check can catch it.
  altered.back() ^= 0x01;
  for (bool prehashed : {false, true}) {
    EXPECT_EQ(verify(altered, release_key().sign(kPackage, "timestamp:1", prehashed)), kVerificationFailed);
  }
}

TEST(Minisign, RefusesASignatureByAnotherKey) {
  // A correct signature from a key other than the configured one gets kDifferentKey, a separate
  // result from kVerificationFailed.
  EXPECT_EQ(verify(kPackage, other_key().sign(kPackage, "timestamp:1")), kDifferentKey);
}

TEST(Minisign, RefusesAnAlteredTrustedComment) {
  // The global signature covers the trusted comment, so its version cannot be swapped.
  std::string text = testing::unbase64(release_key().sign(kPackage, "timestamp:1\tversion:0.2.0"));
  const auto at = text.find("version:0.2.0");
  ASSERT_NE(at, std::string::npos);
  // 13 is the length of "version:0.2.0", so the swap keeps the decoded text's layout. Announcing
  // 0.3.0 below makes the version check agree, which leaves only the signature over the trusted
  // comment to refuse it.
  text.replace(at, 13, "version:0.3.0");
  EXPECT_EQ(verify(kPackage, testing::base64(text), "0.3.0"), kVerificationFailed);
}

TEST(Minisign, BindsTheSignatureToTheAnnouncedVersion) {
  struct Case {
    const char* comment;
    const char* announced;
    bool passes;
  };
  // A leading "v" is accepted, a build suffix is compared whole, and a comment with no version
  // field passes. When two version fields appear and the first matches, it passes. A trailing
  // space after the last value is tolerated, and only a differing version fails.
  const Case cases[] = {
      {"timestamp:1\tversion:0.2.0", "0.2.0", true},  {"timestamp:1\tversion:v0.2.0", "0.2.0", true},
      {"version:0.2.0+b1\tfile:x", "0.2.0+b1", true}, {"timestamp:1\tfile:zelmor", "0.2.0", true},
      {"timestamp:1\tversion:0.2.1", "0.2.0", false}, {"version:0.2.0\tversion:0.2.1", "0.2.0", true},
      {"timestamp:1\tfile:zelmor ", "0.2.0", true},
  };
  for (const Case& c : cases) {
    const auto result = verify(kPackage, release_key().sign(kPackage, c.comment), c.announced);
    if (c.passes) {
      EXPECT_EQ(result, std::nullopt) << c.comment;
    } else {
      // The refusal names the signed version first and the announced one second.
      EXPECT_EQ(result,
                "The update was signed for version 0.2.1 but the update endpoint announced version 0.2.0. The "
                "endpoint response may have been tampered with to force installing a different release.")
          << c.comment;
    }
  }
}

TEST(Minisign, RefusesMalformedSignaturesAndKeys) {
  const std::string good = release_key().sign(kPackage, "timestamp:1");
  // Two lines where the second is no signature, and a single line, both decode as text but are
  // refused as kInvalidEncoding.
  EXPECT_EQ(verify(kPackage, testing::base64("untrusted comment: x\nnot a signature\n")), kInvalidEncoding);
  EXPECT_EQ(verify(kPackage, testing::base64("just one line")), kInvalidEncoding);
  // Input that is not base64 is refused; its exact text is not fixed here.
  EXPECT_NE(verify(kPackage, "%%% not base64 %%%"), std::nullopt);

  const auto not_text = verify(kPackage, testing::base64("\xff\xfe\xfd"));
  ASSERT_TRUE(not_text);
  // The error quotes the signature as it was given, in base64, not the decoded bytes.
  EXPECT_NE(not_text->find(testing::base64("\xff\xfe\xfd")), std::string::npos) << *not_text;

  EXPECT_EQ(verify_package(kPackage, good, testing::base64("untrusted comment: k\nRWQ=\n"), "0.2.0"), kInvalidEncoding);
}

// Byte runs shaped like UTF-8 sequences that are none: the signature is no
// text, and is refused as such rather than read on (its error texts would
// quote the bytes).
TEST(Minisign, RefusesASignatureThatIsNotWellFormedUtf8) {
  for (const char* bad : {"\xc0\xaf", "\xc1\xbf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf0\x80\x80\xaf",
                          "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xe2\x82"}) {
    // Each byte run is placed where the signature line begins.
    const std::string signature = testing::base64(std::string("untrusted comment: x\nRW") + bad + "\nt\ng\n");
    const auto refused = verify(kPackage, signature);
    ASSERT_TRUE(refused) << bad;
    // The refusal comes at the text check, before the lines are split.
    EXPECT_TRUE(refused->starts_with("failed to decode base64 signature `" + signature + "`")) << *refused;
  }
  // Well-formed multi-byte sequences in the comment pass the text check. The test then reaches
  // kInvalidEncoding only because "RW" is no whole signature.
  const std::string text = testing::base64("untrusted comment: a\xc3\xa7\xe2\x82\xac\xf0\x9f\x98\x80\nRW\nt\ng\n");
  EXPECT_EQ(verify(kPackage, text), kInvalidEncoding);
}

}  // namespace
}  // namespace zelmor::update
