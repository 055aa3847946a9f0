/*
 * Reads a Content-Length value as an unsigned 64-bit number: one optional plus sign, then digits
 * only. Any other byte, an empty value or an overflow gives nullopt.
 */
#include <charconv>

#include "platform/http_client.hpp"

namespace zelmor::platform {

std::optional<std::uint64_t> parse_content_length(std::string_view digits) {
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  std::uint64_t n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

}  // namespace zelmor::platform
