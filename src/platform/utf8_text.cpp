#include "platform/utf8_text.hpp"

namespace zelmor::platform {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed sequence at `at`, or 0 with `bad` set to the
// length of its maximal ill-formed start (at least 1).
std::size_t sequence_at(std::string_view s, std::size_t at, std::size_t& bad) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(at);
  bad = 1;
  if (b0 < 0x80) return 1;
  std::size_t len = 0;
  unsigned char lo = 0x80;
  unsigned char hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    if (b0 == 0xF0) lo = 0x90;  // no overlong forms
    if (b0 == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < len; ++k) {
    if (at + k >= s.size()) return 0;
    const unsigned char b = byte(at + k);
    if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return 0;
    bad = k + 1;
  }
  return len;
}

}  // namespace

bool is_utf8(std::string_view text) {
  std::size_t bad = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t len = sequence_at(text, at, bad);
    if (len == 0) return false;
    at += len;
  }
  return true;
}

std::string valid_utf8(std::string_view text) {
  std::string out;
  std::size_t copied = 0;  // text before this is in `out` already
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t bad = 0;
    const std::size_t len = sequence_at(text, at, bad);
    if (len != 0) {
      at += len;
      continue;
    }
    if (out.empty()) out.reserve(text.size() + 2);
    out.append(text.substr(copied, at - copied));
    out.append(kReplacement);
    at += bad;
    copied = at;
  }
  if (copied == 0) return std::string(text);
  out.append(text.substr(copied));
  return out;
}

std::string_view cut_utf8(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  // Back over the continuation bytes of the character the cut falls into, to
  // its lead byte, which goes too: that character would lose its tail.
  std::size_t end = max_bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80 && max_bytes - end < 3) --end;
  return text.substr(0, end);
}

std::string quoted_prefix(std::string_view value) {
  const std::string_view kept = cut_utf8(value, kQuotedPrefixBytes);
  return kept.size() == value.size() ? std::string(value) : std::string(kept) + "…";
}

}  // namespace zelmor::platform
