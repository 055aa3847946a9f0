#pragma once
// Looking up and unpacking the embedded page: request paths map to
// Brotli-compressed files, decompressed each time one is served.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/app_config.hpp"

namespace zelmor::platform {

struct ServedAsset {
  std::string mime_type;  // "text/html" and so on, from the file's extension
  std::string bytes;      // decompressed content
};

// The asset at a request path; "/" and "" mean "/index.html". A query or a
// fragment is ignored. Empty when there is no such file.
const Asset* find_asset(std::span<const Asset> table, std::string_view path);

// The decompressed bytes, or empty when the data is not valid Brotli.
std::optional<std::string> decompress_brotli(std::span<const std::uint8_t> data);

// find_asset, then decompress_brotli, with the content type.
std::optional<ServedAsset> serve_asset(std::span<const Asset> table, std::string_view path);

std::string mime_type_for(std::string_view path);

// The HTML text with the head's elements inserted right after its <head> tag
// (at the very start when it has none), attribute values escaped.
std::string with_page_head(std::string_view html, const PageHead& head);

// serve_asset, with the page head written into HTML documents.
std::optional<ServedAsset> serve_page_asset(const AppConfig& config, std::string_view path);

}  // namespace zelmor::platform
