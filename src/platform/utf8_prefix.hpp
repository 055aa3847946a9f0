#pragma once
// Cutting a UTF-8 text short without splitting a character, for messages
// that quote a value they were given: a quoted value of megabytes would make
// a message of megabytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace zelmor::platform {

// The longest prefix of `text` of at most `max_bytes` bytes that does not
// end inside a character: a cut never leaves the lead byte of a sequence
// without its continuation bytes. Bytes that are not UTF-8 count as one
// character each.
inline std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // A character is a lead byte and up to three bytes 10xxxxxx: the first
  // byte left out, when it is one of those, belongs to a character that
  // starts at most three bytes before it.
  std::size_t lead = max_bytes;
  while (lead > 0 && max_bytes - lead < 3 && (byte(lead) & 0xC0) == 0x80) --lead;
  const std::size_t length = byte(lead) >= 0xF0 ? 4 : byte(lead) >= 0xE0 ? 3 : byte(lead) >= 0xC0 ? 2 : 1;
  // Cut in front of that character when the prefix would hold only part of it.
  return text.substr(0, lead < max_bytes && lead + length > max_bytes ? lead : max_bytes);
}

// How much of a bad value an error message quotes.
inline constexpr std::size_t kQuotedPrefixBytes = 40;

// The value as an error message quotes it: whole when it is short, else its
// first kQuotedPrefixBytes bytes or fewer, cut in front of a character, and "…".
inline std::string quoted_prefix(std::string_view value) {
  const std::string_view kept = utf8_prefix(value, kQuotedPrefixBytes);
  return kept.size() == value.size() ? std::string(value) : std::string(kept) + "…";
}

}  // namespace zelmor::platform
