/*
 * Serves the embedded page. A request path loses its query and fragment, is matched against the
 * asset table, and the match is Brotli-decompressed into a fresh string on every call. Its content
 * type comes from the path's extension. serve_page_asset adds one step for HTML only: the
 * configured head elements are escaped and spliced in after the opening head tag. A miss or bad
 * data at any step gives empty, and that empty result passes straight up to the caller.
 */
#include "platform/assets.hpp"

#include <array>
#include <cctype>
#include <cstring>

#include <brotli/decode.h>

namespace zelmor::platform {

const Asset* find_asset(std::span<const Asset> table, std::string_view path) {
  // The cut comes before the root check, so "/?x=1" and "#top" both end up as "/index.html".
  if (const auto cut = path.find_first_of("?#"); cut != std::string_view::npos) path = path.substr(0, cut);
  if (path.empty() || path == "/") path = "/index.html";
  // A linear scan with exact, case-sensitive comparison; if the table repeats a path, the first
  // entry wins.
  for (const Asset& a : table) {
    if (path == a.path) return &a;
  }
  return nullptr;
}

std::optional<std::string> decompress_brotli(std::span<const std::uint8_t> data) {
  BrotliDecoderState* st = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (st == nullptr) return std::nullopt;
  std::string out;
  std::array<std::uint8_t, 64 * 1024> buffer{};
  std::size_t avail_in = data.size();
  const std::uint8_t* next_in = data.data();
  // Starting at NEEDS_MORE_OUTPUT makes the loop run at least once. It repeats only while the
  // decoder has filled the 64 KiB buffer and has more to write, so a 150 KiB file takes three
  // rounds: 64, 64 and 22 KiB.
  BrotliDecoderResult r = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  while (r == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    std::size_t avail_out = buffer.size();
    std::uint8_t* next_out = buffer.data();
    r = BrotliDecoderDecompressStream(st, &avail_in, &next_in, &avail_out, &next_out, nullptr);
    // Appends only what this round wrote: the buffer size minus what is still free.
    out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - avail_out);
  }
  BrotliDecoderDestroyInstance(st);
  // Trailing bytes after a complete stream mean the data is not what was packed.
  if (r != BROTLI_DECODER_RESULT_SUCCESS || avail_in != 0) return std::nullopt;
  return out;
}

std::optional<ServedAsset> serve_asset(std::span<const Asset> table, std::string_view path) {
  const Asset* a = find_asset(table, path);
  if (a == nullptr) return std::nullopt;
  auto bytes = decompress_brotli({a->data, a->size});
  if (!bytes) return std::nullopt;
  return ServedAsset{mime_type_for(a->path), std::move(*bytes)};
}

std::string mime_type_for(std::string_view path) {
  struct Entry {
    const char* ext;
    const char* mime;
  };
  static constexpr Entry types[] = {
      {".html", "text/html"}, {".js", "text/javascript"},    {".mjs", "text/javascript"},
      {".css", "text/css"},   {".json", "application/json"}, {".svg", "image/svg+xml"},
      {".png", "image/png"},  {".ico", "image/x-icon"},      {".woff2", "font/woff2"},
      {".woff", "font/woff"}, {".txt", "text/plain"},        {".wasm", "application/wasm"},
  };
  for (const Entry& e : types) {
    // Case-sensitive suffix match in table order, so "LOGO.PNG" falls through to
    // application/octet-stream.
    if (path.ends_with(e.ext)) return e.mime;
  }
  return "application/octet-stream";
}

namespace {

// Escapes the four characters that could end or break a double-quoted value; single quotes pass
// through, since every value is written inside double quotes.
std::string attribute(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

// Where the head's content begins: after "<head" and the rest of its tag.
std::size_t head_content_start(std::string_view html) {
  for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
    // Takes up to five characters after '<' and lower-cases them, so "<HEAD>" and "<head lang=x>"
    // match, while the fifth-character test rejects "<header>".
    std::string tag(html.substr(at + 1, 5));
    for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tag.starts_with("head") &&
        (tag.size() < 5 || tag[4] == '>' || std::isspace(static_cast<unsigned char>(tag[4])))) {
      const auto end = html.find('>', at);
      // An unclosed "<head" tag gives 0, the same as having no head.
      return end == std::string_view::npos ? 0 : end + 1;
    }
  }
  return 0;
}

}  // namespace

std::string with_page_head(std::string_view html, const PageHead& head) {
  std::string elements;
  // An empty policy writes no element, but every meta pair writes one, even when its strings are
  // empty.
  if (!head.content_security_policy.empty()) {
    elements +=
        "<meta http-equiv=\"Content-Security-Policy\" content=\"" + attribute(head.content_security_policy) + "\">";
  }
  for (const auto& [name, content] : head.meta) {
    elements += "<meta name=\"" + attribute(name) + "\" content=\"" + attribute(content) + "\">";
  }
  std::string out(html);
  // With no head the position is 0, so the elements go before everything, doctype included.
  out.insert(head_content_start(html), elements);
  return out;
}

std::optional<ServedAsset> serve_page_asset(const AppConfig& config, std::string_view path) {
  auto asset = serve_asset(config.assets, path);
  // Only assets typed text/html by their extension get the head, and the insertion runs on the
  // already decompressed text.
  if (asset && asset->mime_type == "text/html") asset->bytes = with_page_head(asset->bytes, config.page_head);
  return asset;
}

}  // namespace zelmor::platform
