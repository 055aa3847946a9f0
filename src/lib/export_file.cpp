#include "lib/export_file.hpp"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <random>
#include <system_error>
#include <utility>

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

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Where the text goes: a name in an open folder, and the file it names now.
// Everything is done relative to the folder, so a path near the system's
// length limit still leaves room for the temporary file's name.
struct Target {
  Fd folder;
  std::string name;
  std::optional<struct stat> old;  // absent while no file has the name
};

// A path's folder and last name: "a.txt" is in ".", "/a.txt" in "/".
std::pair<std::string, std::string> split_path(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Opens the folder of `path` (relative to `from`) and names its last part.
std::optional<std::string> point_at(Target& target, int from, const std::string& path) {
  auto [folder, name] = split_path(path);
  // A name ending in a slash can only be a folder.
  if (name.empty()) return os_error(EISDIR);
  Fd fd(::openat(from, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return os_error(errno);
  target.folder = std::move(fd);
  target.name = std::move(name);
  return std::nullopt;
}

// As many links as the system follows in one path before it gives up.
constexpr int kMaxLinks = 40;

// The file the path names, as opening it would find it: symbolic links at
// its end are followed to the file itself, and a link that points nowhere
// names the file a write creates.
std::optional<std::string> find_target(Target& target, const std::string& path) {
  if (auto error = point_at(target, AT_FDCWD, path)) return error;
  for (int links = 0;; ++links) {
    struct stat st {};
    if (::fstatat(target.folder.get(), target.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return os_error(errno);
      target.old.reset();
      return std::nullopt;
    }
    if (!S_ISLNK(st.st_mode)) {
      target.old = st;
      return std::nullopt;
    }
    if (links == kMaxLinks) return os_error(ELOOP);
    std::string points_to(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(target.folder.get(), target.name.c_str(), points_to.data(), points_to.size());
    if (length < 0) return os_error(errno);
    if (static_cast<std::size_t>(length) == points_to.size()) return os_error(ENAMETOOLONG);
    if (length == 0) return os_error(ENOENT);
    points_to.resize(static_cast<std::size_t>(length));
    // A relative link counts from the folder that holds it.
    if (auto error = point_at(target, target.folder.get(), points_to)) return error;
  }
}

// A new file in the folder with a short name, created exclusively so that
// no other file is ever opened by mistake; invalid with errno set when none
// can be made.
Fd create_new_file(int folder, std::string& name) {
  std::random_device seed;
  std::mt19937_64 draw((std::uint64_t{seed()} << 32) ^ seed());
  for (int tries = 0; tries < 100; ++tries) {
    name = ".zelmor-" + std::to_string(draw() % 100'000'000ULL);
    Fd fd(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd || errno != EEXIST) return fd;
  }
  return Fd();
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

// Reads up to `size` bytes from the start of the file; nothing when it cannot.
std::optional<std::string> read_start(int fd, std::size_t size) {
  std::string data(size, '\0');
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd, data.data() + done, size - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;
    done += static_cast<std::size_t>(got);
  }
  return data;
}

// The text written over the file itself, for a file that must stay the same
// file: one with other names, or one the folder lets us write but not
// replace. Room for the text is taken before the old text is touched, so a
// full disk fails first; should a write still fail (a quota, a file system
// that allocates as it writes), the old text the new one covered goes back.
std::optional<std::string> write_in_place(const Target& target, std::string_view text) {
  Fd fd(::openat(target.folder.get(), target.name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (!fd && errno == EACCES)
    fd = Fd(::openat(target.folder.get(), target.name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return os_error(errno);
  const auto old_size = static_cast<std::uint64_t>(target.old->st_size);
  if (!text.empty() && ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(text.size())) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS) {
    return os_error(errno);
  }
  const std::optional<std::string> covered =
      read_start(fd.get(), static_cast<std::size_t>(std::min<std::uint64_t>(old_size, text.size())));
  std::optional<std::string> error = write_all(fd.get(), text);
  // Cut only once the new text is whole: until then the old one's end stays.
  if (!error && ::ftruncate(fd.get(), static_cast<off_t>(text.size())) != 0) error = os_error(errno);
  if (error && covered && ::lseek(fd.get(), 0, SEEK_SET) == 0 && !write_all(fd.get(), *covered)) {
    if (::ftruncate(fd.get(), static_cast<off_t>(old_size)) == 0) ::fsync(fd.get());
  }
  if (::close(fd.release()) != 0 && errno != EINTR && !error) error = os_error(errno);
  return error;
}

// Gives the new file the old one's owner and group, which a file made by
// someone else would not have; false when that is not allowed.
bool take_owner(int fd, const struct stat& old) {
  struct stat made {};
  if (::fstat(fd, &made) != 0) return false;
  return (made.st_uid == old.st_uid && made.st_gid == old.st_gid) || ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

// configfs is missing from <linux/magic.h>; the kernel's own value.
constexpr decltype(statfs::f_type) kConfigfsMagic = 0x62656570;

// The kernel's own file systems: each file there is a view of the kernel (a
// process, a device setting, a control group, a trace switch), none is made
// by creating a file, and writing one in place changes the kernel.
bool in_kernel_file_system(int folder) {
  static constexpr decltype(statfs::f_type) kernel_types[] = {
      PROC_SUPER_MAGIC, SYSFS_MAGIC,      CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, DEBUGFS_MAGIC,
      TRACEFS_MAGIC,    SECURITYFS_MAGIC, kConfigfsMagic,     PSTOREFS_MAGIC,      BPF_FS_MAGIC,
  };
  struct statfs fs {};
  if (::fstatfs(folder, &fs) != 0) return false;
  return std::find(std::begin(kernel_types), std::end(kernel_types), fs.f_type) != std::end(kernel_types);
}

}  // namespace

std::optional<std::string> write_whole_file(const std::string& path, std::string_view text) {
  // The system reads the name only up to a NUL, so a name holding one would
  // write a different file than the one the user named.
  if (path.find('\0') != std::string::npos) return std::string("file name contained an unexpected NUL byte");
  if (path.empty()) return os_error(ENOENT);
  ignore_file_size_signal();

  if (path.back() == '/') {
    // Only a folder has a name that ends in a slash.
    struct stat st {};
    return os_error(::stat(path.c_str(), &st) == 0 || errno == ENOENT ? EISDIR : errno);
  }

  Target target;
  if (auto error = find_target(target, path)) return error;
  if (target.old) {
    if (S_ISDIR(target.old->st_mode)) return os_error(EISDIR);
    // Opening a pipe or a device for writing can block, or write somewhere
    // else than a file; replacing it would destroy it.
    if (!S_ISREG(target.old->st_mode)) return std::string("O destino não é um arquivo comum.");
  }
  // /proc, /sys and their kind hold no files of a user's: no file can be
  // made there (/proc answers "no such file" for a file the user can see),
  // and writing one in place changes a process (its name, its limits) or a
  // kernel setting.
  if (in_kernel_file_system(target.folder.get())) return std::string("A pasta não aceita arquivos novos.");
  if (target.old) {
    // Replacing a file needs leave to write in its folder only; writing it
    // needs leave to write the file, which is what the user asked for.
    if (::faccessat(target.folder.get(), target.name.c_str(), W_OK, AT_EACCESS) != 0) return os_error(errno);
    // Another name of the file would keep the old text.
    if (target.old->st_nlink > 1) return write_in_place(target, text);
  }

  // The text goes to a new file beside the old one, which it replaces only
  // once it is whole: a failure on the way leaves the old file as it was.
  const int folder = target.folder.get();
  std::string temporary;
  Fd fd = create_new_file(folder, temporary);
  if (!fd) {
    // A folder closed to new files may still hold a file open to writing.
    if (target.old && (errno == EACCES || errno == EPERM)) return write_in_place(target, text);
    return os_error(errno);
  }
  if (target.old && !take_owner(fd.get(), *target.old)) {
    fd = Fd();
    ::unlinkat(folder, temporary.c_str(), 0);
    return write_in_place(target, text);
  }
  std::optional<std::string> error;
  // After the owner: a change of owner clears the set-user and set-group bits.
  if (target.old && ::fchmod(fd.get(), target.old->st_mode & 07777) != 0) error = os_error(errno);
  if (!error) error = write_all(fd.get(), text);
  if (::close(fd.release()) != 0 && errno != EINTR && !error) error = os_error(errno);
  if (!error && ::renameat(folder, temporary.c_str(), folder, target.name.c_str()) != 0) error = os_error(errno);
  if (error) ::unlinkat(folder, temporary.c_str(), 0);
  return error;
}

}  // namespace zelmor
