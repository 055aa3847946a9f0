#include "lib/export_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace zelmor {

namespace {

// The system's message for the code (thread-safe, unlike strerror).
std::string os_error(int code) {
  return std::system_category().message(code) + " (os error " + std::to_string(code) + ")";
}

}  // namespace

std::optional<std::string> write_whole_file(const std::string& path, std::string_view text) {
  // The system reads the name only up to a NUL, so a name holding one would
  // write a different file than the one the user named.
  if (path.find('\0') != std::string::npos) return std::string("file name contained an unexpected NUL byte");
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return os_error(errno);
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      ::close(fd);
      return os_error(code);
    }
    if (written == 0) {
      ::close(fd);
      return std::string("failed to write whole buffer");
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  // Some file systems (network ones, quotas) report a failed write only here.
  if (::close(fd) != 0 && errno != EINTR) return os_error(errno);
  return std::nullopt;
}

}  // namespace zelmor
