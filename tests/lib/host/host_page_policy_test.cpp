// What the page may reach: the release site setting, the content-security
// policy made from it, and both written into the served document's head.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lib/host/app_context.hpp"
#include "lib/host/build_settings.hpp"
#include "lib/host/page_assets.hpp"
#include "lib/host/page_policy.hpp"
#include "platform/assets.hpp"

namespace zelmor::testing {
namespace {

// An origin is kept only for https with a non-empty host and at most a numeric port. The host is
// lowercased and a trailing "/" is dropped. Paths, queries, empty or non-numeric ports, spaces,
// semicolons and wildcards are rejected, because the origin is pasted into the policy text.
TEST(ReleaseSite, OnlyAnHttpsOriginIsASite) {
  struct Case {
    const char* setting;
    std::optional<std::string> origin;
  };
  for (const Case& c : {
           Case{"https://atualizacoes.zelmor.com.br", "https://atualizacoes.zelmor.com.br"},
           Case{"https://Versoes.Example:8443/", "https://versoes.example:8443"},
           Case{"https://127.0.0.1:43117", "https://127.0.0.1:43117"},
           Case{"", std::nullopt},
           Case{"http://versoes.example", std::nullopt},
           Case{"https://", std::nullopt},
           Case{"https://versoes.example/v1", std::nullopt},
           Case{"https://versoes.example?x=1", std::nullopt},
           Case{"https://versoes.example:", std::nullopt},
           Case{"https://versoes.example:80a", std::nullopt},
           // a setting must not be able to add to the policy
           Case{"https://a.example; script-src *", std::nullopt},
           Case{"https://a.example 'unsafe-inline'", std::nullopt},
           Case{"https://*.example", std::nullopt},
       }) {
    EXPECT_EQ(host::release_site_origin(c.setting), c.origin) << c.setting;
  }
}

// Everything defaults to 'none'. Scripts, styles, fonts and images may come only from the page's
// own origin, and connections only to the release site, or to nothing when there is none.
TEST(PagePolicy, AllowsTheOwnAssetsAndConnectionsToTheReleaseSiteOnly) {
  EXPECT_EQ(host::page_policy("https://versoes.example"),
            "default-src 'none'; script-src 'self'; style-src 'self'; font-src 'self'; img-src 'self'; "
            "connect-src https://versoes.example; base-uri 'none'; form-action 'none'");
  EXPECT_NE(host::page_policy(std::nullopt).find("connect-src 'none';"), std::string::npos);

  // page_head_for normalises the raw setting first, which is why the trailing "/" is gone from the
  // meta value.
  const platform::PageHead with_site = host::page_head_for("https://versoes.example/");
  ASSERT_EQ(with_site.meta.size(), 1u);
  EXPECT_EQ(with_site.meta[0], (std::pair<std::string, std::string>{"zelmor-release-site", "https://versoes.example"}));
  const platform::PageHead without = host::page_head_for("");
  // With no valid site, no meta is published, and the policy falls back to blocking connections.
  EXPECT_TRUE(without.meta.empty());
  EXPECT_EQ(without.content_security_policy, host::page_policy(std::nullopt));
}

// The elements go right after the opening head tag. That tag is matched without regard to case and
// may carry attributes, and "<header>" is not taken for it. A document with no head tag gets the
// elements prepended. Attribute values are HTML-escaped so a value cannot close its tag.
TEST(PageHead, GoesFirstIntoTheHeadWithItsValuesEscaped) {
  const platform::PageHead head{"default-src 'none'", {{"a", "x\"><script>"}}};
  const std::string elements =
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'\">"
      "<meta name=\"a\" content=\"x&quot;&gt;&lt;script&gt;\">";
  struct Case {
    const char* html;
    std::string served;
  };
  for (const Case& c : {
           Case{"<html><head><title>Z</title></head></html>",
                "<html><head>" + elements + "<title>Z</title></head></html>"},
           Case{"<HTML><HEAD lang=x><title>", "<HTML><HEAD lang=x>" + elements + "<title>"},
           Case{"<body><header>t</header></body>", elements + "<body><header>t</header></body>"},
           Case{"", elements},
       }) {
    EXPECT_EQ(platform::with_page_head(c.html, head), c.served) << c.html;
  }
  // An empty PageHead leaves the document unchanged, with no policy meta at all.
  EXPECT_EQ(platform::with_page_head("<head><title>", {}), "<head><title>");
}

// The policy is built from the built-in release site setting exactly as the head builder does, so
// the two must match byte for byte.
TEST(PageHead, TheProgramServesItsDocumentWithThePolicyAndItsOtherFilesAsTheyAre) {
  const host::AppContext ctx = host::generate_context(host::page_assets());
  const auto index = platform::serve_page_asset(ctx.config, "/index.html");
  ASSERT_TRUE(index.has_value());
  const std::string policy = host::page_policy(host::release_site_origin(host::kReleaseSite));
  const auto at = index->bytes.find("<meta http-equiv=\"Content-Security-Policy\" content=\"" + policy + "\">");
  ASSERT_NE(at, std::string::npos);
  // The policy must come before the first script so that it governs every script the page loads.
  EXPECT_LT(at, index->bytes.find("<script"));
  EXPECT_NE(index->bytes.find("<title>Zelmor</title>"), std::string::npos);

  // Files other than the document are served byte-for-byte as serve_asset returns them, with no
  // head added.
  const auto style = platform::serve_page_asset(ctx.config, "/assets/fixture.css");
  ASSERT_TRUE(style.has_value());
  EXPECT_EQ(style->bytes, platform::serve_asset(ctx.config.assets, "/assets/fixture.css")->bytes);
}

}  // namespace
}  // namespace zelmor::testing
