// Reading the numbers verbs take.
#include <charconv>
#include <iostream>

#include "verbs.hpp"

namespace zelmor::tool {

std::optional<std::uint32_t> parse_u32(std::string_view text) {
  // Demanding a leading digit refuses empty text and any sign or blank before from_chars sees it.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow such as "4294967296" returns an error, and trailing text such as "12x" leaves `end`
  // short; both give nothing.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<ParamsDto> parse_params(std::string_view verb, Args args, std::size_t count) {
  // Only the total count is checked here; the first four arguments are always read as V K T M.
  if (args.size() != count) {
    std::cerr << "zelmor-engine " << verb << ": expected " << count << " arguments (V K T M"
              << (count > 4 ? " ..." : "") << "), got " << args.size() << "\n";
    return std::nullopt;
  }
  static constexpr const char* kNames[] = {"V", "K", "T", "M"};
  std::uint32_t values[4] = {};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto value = parse_u32(args[i]);
    if (!value) {
      std::cerr << "zelmor-engine " << verb << ": " << kNames[i] << " must be a whole number from 0 to "
                << "4294967295, got \"" << args[i] << "\"\n";
      return std::nullopt;
    }
    values[i] = *value;
  }
  return ParamsDto{values[0], values[1], values[2], values[3]};
}

}  // namespace zelmor::tool
