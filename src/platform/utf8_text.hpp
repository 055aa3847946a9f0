#pragma once
// Texts that must be valid UTF-8 whatever bytes they were made from: a page
// reply with a broken sequence is not delivered as the text it was (WebKit
// gives the page `undefined` for it), and a JSON writer refuses it.
#include <cstddef>
#include <string>
#include <string_view>

namespace zelmor::platform {

// The text with every byte that does not belong to a well-formed UTF-8
// sequence (stray continuation bytes, overlong forms, surrogates, code points
// past U+10FFFF, a sequence cut short) replaced by U+FFFD, one for each
// maximal ill-formed part, as Unicode recommends. A valid text is returned
// as it is.
std::string valid_utf8(std::string_view text);

// Whether `text` is well-formed UTF-8 throughout, by the same rules.
bool is_utf8(std::string_view text);

// The longest start of `text` of at most `max_bytes` bytes that does not end
// inside a UTF-8 sequence: a cut there leaves no broken character behind.
std::string_view cut_utf8(std::string_view text, std::size_t max_bytes);

// How much of a bad value an error message quotes: a quoted value of
// megabytes would make a message of megabytes.
inline constexpr std::size_t kQuotedPrefixBytes = 40;

// The value as an error message quotes it: whole when it is short, else its
// first kQuotedPrefixBytes bytes or fewer, cut in front of a character, and "…".
std::string quoted_prefix(std::string_view value);

}  // namespace zelmor::platform
