/*
 * Joins parts with std::filesystem's /= operator, so {"/a", "/b"} gives "/b".
 */
#include "platform/paths.hpp"

#include <filesystem>

namespace zelmor::platform {

std::string join_paths(const std::vector<std::string>& parts) {
  std::filesystem::path p;
  for (const std::string& part : parts) p /= std::filesystem::path(part);
  return p.string();
}

}  // namespace zelmor::platform
