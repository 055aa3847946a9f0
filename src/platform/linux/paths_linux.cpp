#include <filesystem>

#include <glib.h>

#include "platform/paths.hpp"

namespace zelmor::platform {

std::optional<std::string> documents_dir() {
  if (const char* d = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS)) return std::string(d);
  // Without XDG user folders GLib names none; the conventional one stands in.
  const char* home = g_get_home_dir();
  if (home == nullptr) return std::nullopt;
  const auto docs = std::filesystem::path(home) / "Documents";
  std::error_code ec;
  if (std::filesystem::is_directory(docs, ec)) return docs.string();
  return std::string(home);
}

}  // namespace zelmor::platform
