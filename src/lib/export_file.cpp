#include "lib/export_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <random>
#include <system_error>

namespace zelmor {

namespace {

// The system's message for the code (thread-safe, unlike strerror).
std::string os_error(int code) {
  return std::system_category().message(code) + " (os error " + std::to_string(code) + ")";
}

// A file-size limit kills the process at the write that crosses it unless the
// signal is ignored; ignored, that write fails with EFBIG like any other.
// Nothing in the program wants the kill, so it is ignored for good.
void ignore_file_size_signal() {
  static const bool ignored = [] {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGXFSZ, &action, nullptr) == 0;
  }();
  (void)ignored;
}

// The file the new text replaces: a symbolic link is followed, so the file it
// names is replaced and the link stays.
std::string replaced_file(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A new file in the folder, created exclusively so that no other file is ever
// opened by mistake; -1 with errno set when none can be made.
int create_new_file(const std::string& folder, std::string& name) {
  std::random_device seed;
  std::mt19937_64 draw((std::uint64_t{seed()} << 32) ^ seed());
  for (int tries = 0; tries < 100; ++tries) {
    name = folder + "/.zelmor-export-" + std::to_string(draw() % 1'000'000'000'000ULL) + ".tmp";
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

std::optional<std::string> write_all(int fd, std::string_view text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return os_error(errno);
    }
    if (written == 0) return std::string("failed to write whole buffer");
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  // Some file systems (network ones, quotas) report a failed write only when
  // the data reaches the disk.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return os_error(errno);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> write_whole_file(const std::string& path, std::string_view text) {
  // The system reads the name only up to a NUL, so a name holding one would
  // write a different file than the one the user named.
  if (path.find('\0') != std::string::npos) return std::string("file name contained an unexpected NUL byte");
  if (path.empty()) return os_error(ENOENT);
  ignore_file_size_signal();

  const std::string target = replaced_file(path);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return os_error(errno);
  if (exists && S_ISDIR(old.st_mode)) return os_error(EISDIR);
  // Opening a pipe or a device for writing can block, or write somewhere
  // else than a file; replacing it would destroy it.
  if (exists && !S_ISREG(old.st_mode)) return std::string("O destino não é um arquivo comum.");
  if (!exists && target.back() == '/') return os_error(EISDIR);

  // The text goes to a new file beside the old one, which it replaces only
  // once it is whole: a failure on the way leaves the old file as it was.
  std::string temporary;
  const int fd = create_new_file(folder_of(target), temporary);
  if (fd < 0) return os_error(errno);
  std::optional<std::string> error;
  if (exists && ::fchmod(fd, old.st_mode & 07777) != 0) error = os_error(errno);
  if (!error) error = write_all(fd, text);
  if (::close(fd) != 0 && errno != EINTR && !error) error = os_error(errno);
  if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) error = os_error(errno);
  if (error) ::unlink(temporary.c_str());
  return error;
}

}  // namespace zelmor
