// update_check, update_download and update_install through the router,
// against the local HTTPS server with packages signed by minisign.
#include <gtest/gtest.h>

#include <thread>

#include "update/support/release.hpp"

namespace zelmor::testing {
namespace {

using nlohmann::json;

// Offers, checks and downloads, then turns the manifest into an empty 204 answer to show that the
// check clears both the stored offer and its bytes.
TEST(UpdateCheck, NoContentMeansNoUpdateAndDropsAnEarlierOffer) {
  Release r(name_of_test());
  r.offer("0.2.0", kPackage);
  ASSERT_TRUE(check(r.app()).ok);
  ASSERT_TRUE(r.app().call("update_download").ok);
  ASSERT_TRUE(r.app().pending().has_bytes());

  // The manifest file is removed so that the 204 status set next is what the check receives.
  std::filesystem::remove(update_server().root() / name_of_test() / "v1/update/linux/x86_64/0.1.1.json");
  r.status(204);
  const Answer a = check(r.app());
  EXPECT_TRUE(a.ok);
  EXPECT_EQ(a.text, "null");
  EXPECT_FALSE(r.app().pending().has_bytes());
  EXPECT_FALSE(r.app().pending().offer());
  // With the offer gone, download has nothing to fetch and gives the no-update text.
  EXPECT_EQ(r.app().call("update_download").text, "nenhuma atualização encontrada");
}

// The leading "v" is dropped, current is the app's own version, and notes and date default to ""
// and null when the manifest omits them.
TEST(UpdateCheck, OffersANewerReleaseInItsNormalForm) {
  Release r(name_of_test());
  r.manifest({{"version", "v0.2.0"}, {"url", "https://example.invalid/p"}, {"signature", "c2ln"}});
  const Answer a = check(r.app());
  ASSERT_TRUE(a.ok) << a.text;
  EXPECT_EQ(a.text, R"({"version":"0.2.0","current":"0.1.1","notes":"","date":null})");

  // A prerelease suffix is kept; in the date, the "T" becomes a space, the fraction stays, and the
  // offset gains a seconds field.
  r.manifest({{"version", "0.3.0-rc.1"},
              {"notes", "Novidades"},
              {"pub_date", "2024-05-01T14:30:00.5+01:00"},
              {"url", "https://example.invalid/p"},
              {"signature", "c2ln"}});
  EXPECT_EQ(
      check(r.app()).text,
      R"({"version":"0.3.0-rc.1","current":"0.1.1","notes":"Novidades","date":"2024-05-01 14:30:00.5 +01:00:00"})");
}

// Includes the same version with a "v" and a prerelease of it; none is newer, and even with only a
// windows entry the answer is null with no platform error.
TEST(UpdateCheck, AnEqualOrOlderReleaseIsNoUpdateWhateverItsPackage) {
  Release r(name_of_test());
  for (const char* version : {"0.1.1", "v0.1.1", "0.1.0", "0.1.1-rc.9", "0.0.9"}) {
    r.manifest(
        {{"version", version}, {"platforms", {{"windows-x86_64", {{"url", "https://x/p"}, {"signature", "s"}}}}}});
    const Answer a = check(r.app());
    EXPECT_TRUE(a.ok) << version << ": " << a.text;
    EXPECT_EQ(a.text, "null") << version;
  }
}

// Each failure uses a fresh Release, so the offer and bytes stored on r beforehand are checked
// only at the end.
TEST(UpdateCheck, FailuresKeepTheStoredOfferAndGiveTheUpdatersTexts) {
  Release r(name_of_test());
  r.offer("0.2.0", kPackage);
  ASSERT_TRUE(check(r.app()).ok);
  ASSERT_TRUE(r.app().call("update_download").ok);

  const json url = "https://x/p";
  const json sig = "s";
  struct Case {
    const char* name;
    json manifest;  // null: the status below instead
    int status;
    std::string error;
  };
  const Case cases[] = {
      {"404", nullptr, 404, "Could not fetch a valid release JSON from the remote"},
      {"500", nullptr, 500, "Could not fetch a valid release JSON from the remote"},
      {"no entry for this platform",
       {{"version", "0.2.0"}, {"platforms", {{"windows-x86_64", {{"url", url}, {"signature", sig}}}}}},
       0,
       "None of the fallback platforms `[\"linux-x86_64\"]` were found in the response `platforms` object"},
      {"no url", {{"version", "0.2.0"}, {"signature", sig}}, 0, "the `url` field was not set on the updater response"},
      {"no signature",
       {{"version", "0.2.0"}, {"url", url}},
       0,
       "the `signature` field was not set on the updater response"},
      {"no url, not newer",
       {{"version", "0.1.0"}, {"signature", sig}},
       0,
       "the `url` field was not set on the updater response"},
  };
  for (const Case& c : cases) {
    // The offset of c in cases numbers each case, giving each its own server path.
    Release each(name_of_test() + "-" + std::to_string(&c - cases));
    if (c.manifest.is_null())
      each.status(c.status);
    else
      each.manifest(c.manifest);
    const Answer a = check(each.app());
    EXPECT_FALSE(a.ok) << c.name;
    EXPECT_EQ(a.text, c.error) << c.name;
  }

  // A bad date and a bad header value on the app that holds an offer and its bytes.
  r.manifest({{"version", "0.3.0"}, {"pub_date", "2024-05-01 09:05"}, {"url", url}, {"signature", sig}});
  // A date without the "T" and seconds is refused with the fixed prefix followed by some detail.
  const Answer bad_date = check(r.app());
  EXPECT_FALSE(bad_date.ok);
  EXPECT_TRUE(bad_date.text.starts_with("invalid value for `pub_date`: ")) << bad_date.text;
  EXPECT_GT(bad_date.text.size(), std::string("invalid value for `pub_date`: ").size());

  // A newline in lang cannot become an Accept-Language header, so the check fails before any
  // request.
  const Answer bad_lang = r.app().call("update_check", {{"lang", "pt-BR\nX-Injected: 1"}});
  EXPECT_FALSE(bad_lang.ok);
  EXPECT_EQ(bad_lang.text, "failed to parse header value");

  // None of the failures above touched r's stored offer or bytes.
  ASSERT_TRUE(r.app().pending().offer());
  EXPECT_EQ(r.app().pending().offer()->version, "0.2.0");
  EXPECT_TRUE(r.app().pending().has_bytes());
}

// lang is required and must be a string; a number fails the same argument parsing.
TEST(UpdateCheck, ArgumentsAndEndpointRules) {
  Release r(name_of_test());
  EXPECT_EQ(r.app().call("update_check").text,
            "invalid args `lang` for command `update_check`: command update_check missing required key lang");
  EXPECT_TRUE(
      r.app().call("update_check", {{"lang", 5}}).text.starts_with("invalid args `lang` for command `update_check`: "));

  // An http endpoint is refused by its scheme alone.
  TestApp plain("http://127.0.0.1:1/v1/update/{{target}}/{{arch}}/{{current_version}}");
  EXPECT_EQ(check(plain).text, "The configured updater endpoint must use a secure protocol like `https`.");
}

TEST(UpdateCheck, SendsTheHeadersToThePercentEncodedEndpoint) {
  Release r(name_of_test());
  r.manifest({{"version", "0.1.1"}, {"url", "https://x/p"}, {"signature", "s"}});
  // Braces written as %7B%7B...%7D%7D are still replaced, so the request reaches the same served
  // path as the plain template.
  TestApp encoded(update_server().origin() + "/" + name_of_test() +
                  "/v1/update/%7B%7Btarget%7D%7D/{{arch}}/%7B%7Bcurrent_version%7D%7D");
  const Answer a = encoded.call("update_check", {{"lang", "pt-BR"}});
  ASSERT_TRUE(a.ok) << a.text;

  bool seen = false;
  for (const json& req : update_server().requests()) {
    // The server is shared by all tests, so only requests to this test's own path are checked.
    if (req["path"] != "/" + name_of_test() + kServedPath) continue;
    seen = true;
    EXPECT_EQ(req["headers"]["accept-language"], "pt-BR");
    EXPECT_EQ(req["headers"]["accept"], "application/json");
    EXPECT_TRUE(req["headers"]["user-agent"].get<std::string>().starts_with("zelmor-updater/"));
  }
  EXPECT_TRUE(seen);
}

TEST(UpdateCheck, AServerTheClientDoesNotTrustIsATransportFailure) {
  Release r(name_of_test());
  r.manifest({{"version", "0.2.0"}, {"url", "https://x/p"}, {"signature", "s"}});
  // Without the test authority the system's store is used, and it does not know the server.
  TestApp app(r.endpoint(), /*trust_test_ca=*/false);
  const Answer a = check(app);
  EXPECT_FALSE(a.ok);
  EXPECT_FALSE(a.text.empty());
  EXPECT_FALSE(app.pending().offer());
}

TEST(UpdateDownload, ReportsProgressPerChunkWithAndWithoutALength) {
  // With a content length first, then with length=0 so the body arrives with no length; each gets
  // its own Release name.
  for (const char* query : {"chunk=1000", "chunk=1000&length=0"}) {
    Release r(name_of_test() + (std::string(query).find("length") != std::string::npos ? "-chunked" : ""));
    r.offer("0.2.0", kPackage, query);
    ASSERT_TRUE(check(r.app()).ok);
    const Answer a = r.app().call("update_download");
    ASSERT_TRUE(a.ok) << query << ": " << a.text;
    EXPECT_EQ(a.text, "null");

    const auto events = r.app().progress();
    ASSERT_GE(events.size(), 2u) << query;
    const bool chunked = std::string(query).find("length=0") != std::string::npos;
    std::uint64_t last = 0;
    for (const json& e : events) {
      // Each event must have "done" as its first key.
      EXPECT_EQ(e.begin().key(), "done");
      // done must strictly grow from one event to the next.
      EXPECT_GT(e["done"].get<std::uint64_t>(), last) << query;
      last = e["done"].get<std::uint64_t>();
      // Without an announced length total is null; otherwise it is the package size.
      if (chunked)
        EXPECT_TRUE(e["total"].is_null()) << query;
      else
        EXPECT_EQ(e["total"], kPackage.size()) << query;
    }
    EXPECT_EQ(last, kPackage.size()) << query;
    EXPECT_TRUE(r.app().pending().has_bytes());

    bool octet = false;
    for (const json& req : update_server().requests()) {
      // The last package request decides: it must ask for octet-stream and carry the pt-BR
      // language from the check.
      if (req["path"].get<std::string>().find("/pkg-0.2.0") != std::string::npos) {
        octet = req["headers"]["accept"] == "application/octet-stream" && req["headers"]["accept-language"] == "pt-BR";
      }
    }
    EXPECT_TRUE(octet);
  }
}

TEST(UpdateDownload, RefusedPackagesLeaveTheStoredBytesAlone) {
  Release r(name_of_test());
  r.offer("0.2.0", kPackage);
  // The package is served, but no check has run yet, so download reports no update.
  EXPECT_EQ(r.app().call("update_download").text, "nenhuma atualização encontrada");
  ASSERT_TRUE(check(r.app()).ok);
  ASSERT_TRUE(r.app().call("update_download").ok);

  Bytes flipped = kPackage;
  // Flipping bit 0x20 of the last byte leaves the signature of the original package no longer
  // matching.
  flipped.back() ^= 0x20;
  struct Case {
    const char* name;
    std::function<void(Release&)> serve;
    std::string error;
  };
  const std::string mismatch =
      "The update was signed for version 0.2.1 but the update endpoint announced version 0.2.0. The endpoint "
      "response may have been tampered with to force installing a different release.";
  const Case cases[] = {
      {"flipped byte",
       [&](Release& x) {
         x.manifest({{"version", "0.2.0"},
                     {"url", x.package("flipped", flipped)},
                     {"signature", release_key().sign(kPackage, "version:0.2.0")}});
       },
       "The signature verification failed"},
      {"other key", [&](Release& x) { x.offer("0.2.0", kPackage, "", other_key()); },
       "The signature was created with a different key than the one provided"},
      {"signed for another version", [&](Release& x) { x.offer("0.2.0", kPackage, "", release_key(), "0.2.1"); },
       mismatch},
      {"404",
       [&](Release& x) {
         x.manifest({{"version", "0.2.0"}, {"url", update_server().origin() + "/nowhere/pkg"}, {"signature", "s"}});
       },
       "`Download request failed with status: 404 Not Found`"},
      {"500",
       [&](Release& x) {
         x.manifest({{"version", "0.2.0"}, {"url", x.package("p500", kPackage, "status=500")}, {"signature", "s"}});
       },
       "`Download request failed with status: 500 Internal Server Error`"},
      {"599",
       [&](Release& x) {
         x.manifest({{"version", "0.2.0"}, {"url", x.package("p599", kPackage, "status=599")}, {"signature", "s"}});
       },
       "`Download request failed with status: 599 <unknown status code>`"},
  };
  for (const Case& c : cases) {
    // Each case serves a different manifest, and the check that follows must still succeed.
    c.serve(r);
    ASSERT_TRUE(check(r.app()).ok) << c.name;
    // Each check dropped the bytes; put a verified package back to see it kept.
    r.app().pending().set_bytes(kPackage);
    const Answer a = r.app().call("update_download");
    EXPECT_FALSE(a.ok) << c.name;
    EXPECT_EQ(a.text, c.error) << c.name;
    // The bytes put back before the failed download are still there afterwards.
    EXPECT_TRUE(r.app().pending().has_bytes()) << c.name;
  }

  // A v-prefixed signed version names the same release.
  r.offer("0.2.0", kPackage, "", release_key(), "v0.2.0");
  ASSERT_TRUE(check(r.app()).ok);
  EXPECT_TRUE(r.app().call("update_download").ok);
}

TEST(UpdateDownload, ACheckThatEndsMeanwhileDoesNotStopTheDownloadFromStoring) {
  Release r(name_of_test());
  // The server keeps the package's last bytes back until the newer release's check has ended.
  const std::filesystem::path hold = update_server().root() / name_of_test() / "hold";
  write_text(hold, "");
  // chunk=500 sends the package in pieces, and the hold file keeps the last ones back while it
  // exists.
  r.offer("0.2.0", kPackage, "chunk=500&hold=" + name_of_test() + "/hold");
  ASSERT_TRUE(check(r.app()).ok);
  // Runs the download in the background; waiting for the first progress event ensures it has begun
  // before the second check.
  auto download = r.app().start("update_download");
  while (r.app().progress().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const Bytes newer = text_bytes(std::string("\x7f"
                                             "ELF") +
                                 std::string(100, 'n'));
  r.offer("0.3.0", newer);
  // The second check replaces the offer with 0.3.0 and drops any stored bytes.
  ASSERT_TRUE(check(r.app()).ok);
  EXPECT_FALSE(r.app().pending().has_bytes());
  // Removing the hold file lets the server send the rest of the package.
  std::filesystem::remove(hold);

  // The download still stores the 0.2.0 bytes, now beside the 0.3.0 offer.
  const Answer a = download->wait();
  EXPECT_TRUE(a.ok) << a.text;
  EXPECT_TRUE(r.app().pending().has_bytes());
  EXPECT_EQ(r.app().pending().offer()->version, "0.3.0");

  // The bytes belong to the older offer: the install refuses them and drops them.
  EXPECT_EQ(r.app().call("update_install").text, "The signature verification failed");
  EXPECT_FALSE(r.app().pending().has_bytes());
  EXPECT_TRUE(r.app().pending().offer());
}

TEST(UpdateInstall, NeedsAnOfferAndAFreshDownloadAfterEachFailure) {
  Release r(name_of_test());
  EXPECT_EQ(r.app().call("update_install").text, "nenhuma atualização encontrada");

  const Bytes not_installer = text_bytes("#!/bin/sh\necho not an installer\n");
  r.offer("0.2.0", not_installer);
  ASSERT_TRUE(check(r.app()).ok);
  // With an offer but no downloaded bytes, install asks for a download first.
  EXPECT_EQ(r.app().call("update_install").text, "a atualização ainda não foi baixada");

  ASSERT_TRUE(r.app().call("update_download").ok);
  // A shell script fails the format test, and the refused bytes are dropped, so the next install
  // reports no download.
  EXPECT_EQ(r.app().call("update_install").text, "invalid updater binary format");
  EXPECT_EQ(r.app().call("update_install").text, "a atualização ainda não foi baixada");
  ASSERT_TRUE(r.app().call("update_download").ok);
  EXPECT_EQ(r.app().call("update_install").text, "invalid updater binary format");
  EXPECT_EQ(r.app().cleanups, 0);  // refused before anything was written or cleaned up
  // No exit was requested, and the offer remains for a later download.
  EXPECT_TRUE(r.app().exits.empty());
  EXPECT_TRUE(r.app().pending().offer());
}

}  // namespace
}  // namespace zelmor::testing
