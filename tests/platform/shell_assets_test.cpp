// The embedded page: lookup by request path and decompression when served.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "lib/host/page_assets.hpp"
#include "platform/assets.hpp"

namespace zelmor::testing {
namespace {

// The fixture page's table, packed by the same build tool as the program's.
std::span<const platform::Asset> table() { return host::page_assets(); }

// Reads in binary mode so bytes compare exactly. A missing file gives an empty string, so the test
// fails on the comparison and not on the read.
std::string source_file(const std::string& rel) {
  std::ifstream in(std::string(ZELMOR_SOURCE_DIR) + "/tests/platform/fixtures/page" + rel, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each case pairs a request with the fixture whose bytes it must serve. "/" and "" both serve
// /index.html, and a query or fragment is dropped before the lookup.
TEST(EmbeddedAssets, EveryFileOfThePageIsServedDecompressedWithItsContentType) {
  struct Case {
    const char* request;
    const char* file;
    const char* mime;
  };
  for (const Case& c : {Case{"/index.html", "/index.html", "text/html"}, Case{"/", "/index.html", "text/html"},
                        Case{"", "/index.html", "text/html"}, Case{"/index.html?x=1#top", "/index.html", "text/html"},
                        Case{"/assets/fixture.js", "/assets/fixture.js", "text/javascript"},
                        Case{"/assets/fixture.css", "/assets/fixture.css", "text/css"}}) {
    const auto served = platform::serve_asset(table(), c.request);
    ASSERT_TRUE(served.has_value()) << c.request;
    EXPECT_EQ(served->bytes, source_file(c.file)) << c.request;
    EXPECT_EQ(served->mime_type, c.mime) << c.request;
  }
  // Stored compressed, not as written.
  const platform::Asset* index = platform::find_asset(table(), "/index.html");
  ASSERT_NE(index, nullptr);
  // The stored size being below the source size shows that the table holds compressed bytes, which
  // serve_asset has to decompress.
  EXPECT_LT(index->size, source_file("/index.html").size());
}

TEST(EmbeddedAssets, UnknownPathsAndDamagedDataAreNotServed) {
  // Lookup is exact and case-sensitive. A path without its leading slash, a directory, a path in
  // other case and a ".." path all miss.
  for (const char* path : {"/nope.js", "/assets", "index.html", "/INDEX.HTML", "/../index.html"}) {
    EXPECT_FALSE(platform::serve_asset(table(), path).has_value()) << path;
  }
  const platform::Asset* index = platform::find_asset(table(), "/index.html");
  ASSERT_NE(index, nullptr);
  // Half a stream must fail to decompress, and so must a whole stream with one byte added after
  // it: trailing data gives no value.
  std::vector<std::uint8_t> cut(index->data, index->data + index->size / 2);
  EXPECT_FALSE(platform::decompress_brotli(cut).has_value());
  std::vector<std::uint8_t> extra(index->data, index->data + index->size);
  extra.push_back(0);
  EXPECT_FALSE(platform::decompress_brotli(extra).has_value());
}

TEST(EmbeddedAssets, FontsAndOtherFilesGetTheirContentTypes) {
  EXPECT_EQ(platform::mime_type_for("/assets/barlow-latin-400-normal-qiz4-Cze.woff2"), "font/woff2");
  EXPECT_EQ(platform::mime_type_for("/assets/barlow-latin-400-normal-x.woff"), "font/woff");
  EXPECT_EQ(platform::mime_type_for("/favicon.svg"), "image/svg+xml");
  // A name with no known extension falls back to application/octet-stream.
  EXPECT_EQ(platform::mime_type_for("/LICENSE"), "application/octet-stream");
}

}  // namespace
}  // namespace zelmor::testing
