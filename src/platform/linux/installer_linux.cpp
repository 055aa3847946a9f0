// Starting an installer on Linux: an ELF executable, written to a new file
// under the temporary folder with mode 0700 and started directly with its
// parameters as separate arguments (no shell in between).
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/fatal.hpp"
#include "platform/installer.hpp"

extern char** environ;

namespace zelmor::platform {
namespace {

constexpr std::array kNative = {InstallerKind::Elf};

std::string system_error(const std::string& what, int err) { return what + ": " + std::strerror(err); }

// The file is made by mkostemp: a fresh name, O_EXCL, never a fixed path.
std::string write_installer(std::span<const std::uint8_t> bytes, std::string& path) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
  if (ec) dir = "/tmp";
  std::string name = (dir / "zelmor-update-XXXXXX").string();
  std::vector<char> buf(name.begin(), name.end());
  buf.push_back('\0');
  const int fd = mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) return system_error("cannot create the installer file", errno);
  path = buf.data();
  std::string failure;
  if (fchmod(fd, S_IRWXU) != 0) failure = system_error("cannot make the installer executable", errno);
  std::size_t done = 0;
  while (failure.empty() && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      failure = system_error("cannot write the installer file", errno);
    else
      done += static_cast<std::size_t>(n);
  }
  // A file still open for writing cannot be executed (ETXTBSY).
  if (::close(fd) != 0 && failure.empty()) failure = system_error("cannot write the installer file", errno);
  if (!failure.empty()) ::unlink(path.c_str());
  return failure;
}

}  // namespace

const char* update_target() { return "linux"; }

const char* update_arch() {
#if defined(__x86_64__)
  return "x86_64";
#elif defined(__aarch64__)
  return "aarch64";
#elif defined(__i386__)
  return "i686";
#else
  return "unknown";
#endif
}

std::span<const InstallerKind> native_installer_kinds() { return kNative; }

std::string start_installer(const InstallerStart& start) {
  if (start.kind != InstallerKind::Elf) return "invalid updater binary format";
  std::string path;
  if (std::string failure = write_installer(start.installer, path); !failure.empty()) return failure;

  if (start.before_exit) start.before_exit();

  std::vector<char*> argv;
  argv.push_back(path.data());
  std::vector<std::string> params = start.parameters;
  for (std::string& p : params) argv.push_back(p.data());
  argv.push_back(nullptr);
  // The installer gets none of our descriptors (the web view's sockets, the
  // command runner's pipes) and a session of its own, so it outlives us alone.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  // glibc's posix_spawn reports a failed exec as its result.
  const int rc = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    ::unlink(path.c_str());
    return system_error("cannot start the installer", rc);
  }
  exit_process(0);
}

}  // namespace zelmor::platform
