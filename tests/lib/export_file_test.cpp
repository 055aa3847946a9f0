#include "lib/export_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

#include "lib/export_text.hpp"

namespace zelmor {
namespace {

namespace fs = std::filesystem;

class ExportFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("zelmor-export-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir;
};

TEST_F(ExportFileTest, CreatesAFileAndTruncatesALongerOne) {
  const fs::path path = dir / "V15060405A.TXT";
  EXPECT_EQ(write_whole_file(path.string(), std::string(5000, 'x')), std::nullopt);
  EXPECT_EQ(write_whole_file(path.string(), "ab\ncd\n"), std::nullopt);
  EXPECT_EQ(read(path), "ab\ncd\n");
  EXPECT_EQ(write_whole_file(path.string(), ""), std::nullopt);
  EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(ExportFileTest, ReportsTheSystemErrorOfPathsThatCannotBeWritten) {
  std::ofstream(dir / "plain") << "x";
  fs::create_symlink("loop", dir / "loop");
  struct Case {
    std::string path;
    std::string rewritten;
  };
  const Case cases[] = {
      {(dir / "missing" / "a.txt").string(), "No such file or directory (erro 2)"},
      {dir.string(), "Is a directory (erro 21)"},
      {(dir / "plain" / "a.txt").string(), "Not a directory (erro 20)"},
      // A kernel folder, which refuses new files also to root, whom
      // permission bits do not stop.
      {"/sys/zelmor-export-test.txt", "A pasta não aceita arquivos novos."},
      {"", "No such file or directory (erro 2)"},
      {(dir / "loop").string(), "Too many levels of symbolic links (erro 40)"},
      {(dir / "plain").string() + "/", "Not a directory (erro 20)"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> error = write_whole_file(c.path, "data\n");
    ASSERT_TRUE(error.has_value()) << c.path;
    EXPECT_EQ(io_error_text(*error), c.rewritten) << c.path;
  }
  EXPECT_EQ(read(dir / "plain"), "x");
  // Nothing is left behind by the failed writes.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(ExportFileTest, APathWithANulCharacterWritesNoFileAtAll) {
  const std::string path = (dir / "a.txt").string() + std::string(1, '\0') + ".evil";
  EXPECT_EQ(write_whole_file(path, "data\n"), "file name contained an unexpected NUL byte");
  EXPECT_TRUE(fs::is_empty(dir));
}

// Also for a file written in place, which it is when it has a second name.
TEST_F(ExportFileTest, AWriteCutShortByAFileSizeLimitIsAnErrorAndKeepsTheOldFile) {
  for (const bool second_name : {false, true}) {
    const fs::path path = dir / "V15060405A.TXT";
    const fs::path other = dir / "other.txt";
    const std::string good = "; C(15,6,4,5) 1 jogos\n01 02 03 04 05 06\n";
    ASSERT_EQ(write_whole_file(path.string(), good), std::nullopt);
    if (second_name) fs::create_hard_link(path, other);
    // In a child: the limit would otherwise kill the process at the write.
    EXPECT_EXIT(
        {
          rlimit limit{};
          ::getrlimit(RLIMIT_FSIZE, &limit);
          limit.rlim_cur = 4096;
          ::setrlimit(RLIMIT_FSIZE, &limit);
          const std::optional<std::string> error = write_whole_file(path.string(), std::string(100'000, 'x'));
          std::_Exit(error && io_error_text(*error) == "File too large (erro 27)" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << second_name;
    EXPECT_EQ(read(path), good) << second_name;
    if (second_name) {
      EXPECT_EQ(read(other), good);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), second_name ? 2 : 1);
    fs::remove(path);
    fs::remove(other);
  }
}

// The file written is the one opening the path for writing would write, and
// it stays the file it was: links still links, other names still its names,
// its owner and permissions its own.
TEST_F(ExportFileTest, WritesTheFileThePathOpensAndKeepsWhatItWas) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> lay_out;  // the folder before the write
    const char* written;                           // the path given
    std::vector<const char*> new_text;             // names that then read the new text
    std::vector<const char*> links;                // names that must still be links
    unsigned names = 1;                            // the file's hard links after the write
  };
  auto file = [](const fs::path& path) { std::ofstream(path) << "old\n"; };
  const Case cases[] = {
      {"a plain file", [&](const fs::path& d) { file(d / "f.txt"); }, "f.txt", {"f.txt"}, {}},
      {"a link",
       [&](const fs::path& d) {
         file(d / "f.txt");
         fs::create_symlink(d / "f.txt", d / "link");
       },
       "link",
       {"f.txt", "link"},
       {"link"}},
      {"a relative link to another folder",
       [&](const fs::path& d) {
         file(d / "f.txt");
         fs::create_directory(d / "sub");
         fs::create_symlink("../f.txt", d / "sub" / "link");
       },
       "sub/link",
       {"f.txt"},
       {"sub/link"}},
      {"a chain of links",
       [&](const fs::path& d) {
         file(d / "f.txt");
         fs::create_symlink("f.txt", d / "one");
         fs::create_symlink("one", d / "two");
       },
       "two",
       {"f.txt"},
       {"one", "two"}},
      {"a link that points nowhere",
       [&](const fs::path& d) { fs::create_symlink("made.txt", d / "link"); },
       "link",
       {"made.txt"},
       {"link"}},
      {"a file with a second name",
       [&](const fs::path& d) {
         file(d / "f.txt");
         fs::create_hard_link(d / "f.txt", d / "other");
       },
       "f.txt",
       {"f.txt", "other"},
       {},
       2},
  };
  const auto kept = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  for (const Case& c : cases) {
    const fs::path d = dir / c.name;
    fs::create_directory(d);
    c.lay_out(d);
    const bool existed = fs::exists(d / c.new_text[0]);
    if (existed) {
      fs::permissions(d / c.new_text[0], kept);
      // Root may give the file away; the write must leave it with its owner.
      if (::geteuid() == 0) {
        ASSERT_EQ(::chown((d / c.new_text[0]).c_str(), 65534, 65534), 0);
      }
    }
    struct stat before {};
    ::stat((d / c.new_text[0]).c_str(), &before);
    EXPECT_EQ(write_whole_file((d / c.written).string(), "new\n"), std::nullopt) << c.name;
    for (const char* name : c.new_text) EXPECT_EQ(read(d / name), "new\n") << c.name << ": " << name;
    for (const char* name : c.links) EXPECT_TRUE(fs::is_symlink(d / name)) << c.name << ": " << name;
    struct stat after {};
    ASSERT_EQ(::stat((d / c.new_text[0]).c_str(), &after), 0) << c.name;
    EXPECT_EQ(after.st_nlink, c.names) << c.name;
    if (existed) {
      EXPECT_EQ(fs::status(d / c.new_text[0]).permissions(), kept) << c.name;
      EXPECT_EQ(after.st_uid, before.st_uid) << c.name;
      EXPECT_EQ(after.st_gid, before.st_gid) << c.name;
    }
    for (const auto& entry : fs::recursive_directory_iterator(d)) {
      EXPECT_NE(entry.path().filename().string().rfind(".zelmor", 0), 0u) << c.name << ": left " << entry.path();
    }
  }
}

// Replacing a read-only file needs leave to write its folder only; the user
// asked to write the file, which that does not allow. Root may write any
// file, so as root the write is tried as another user, who owns the folder
// and the file.
TEST_F(ExportFileTest, RefusesAFileTheUserMayNotWrite) {
  const fs::path path = dir / "V15060405A.TXT";
  std::ofstream(path) << "old\n";
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  }
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
        const std::optional<std::string> error = write_whole_file(path.string(), "new\n");
        std::_Exit(error && io_error_text(*error) == "Permission denied (erro 13)" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(read(path), "old\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// The temporary file's name is short and is given relative to the folder,
// so any path the system can open can be written.
TEST_F(ExportFileTest, WritesAPathNearTheSystemsLengthLimit) {
  const std::string name = "V15060405A.TXT";
  const std::size_t folder_length = 4088 - 1 - name.size();
  fs::path path = dir;
  // Names of 200 characters, then one of at most 255 (a name's own limit).
  while (folder_length - path.string().size() > 1 + 255) path /= std::string(200, 'd');
  path /= std::string(folder_length - path.string().size() - 1, 'e');
  fs::create_directories(path);
  path /= name;
  ASSERT_EQ(path.string().size(), 4088u);
  EXPECT_EQ(write_whole_file(path.string(), "old\n"), std::nullopt);
  EXPECT_EQ(write_whole_file(path.string(), "new\n"), std::nullopt);
  EXPECT_EQ(read(path), "new\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(ExportFileTest, RefusesAPipeOrADeviceAtOnceWithoutOpeningIt) {
  const fs::path pipe = dir / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Opening a pipe with no reader for writing would block this thread for good.
  for (const std::string& path : {pipe.string(), std::string("/dev/null")}) {
    EXPECT_EQ(write_whole_file(path, "data\n"), "O destino não é um arquivo comum.") << path;
  }
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(ExportFileTest, RefusesTargetsInProcWithTheReasonAndLeavesThemAlone) {
  const std::string comm = read("/proc/self/comm");
  // Files that exist there (one the owner may write), and a new one.
  for (const std::string path : {"/proc/version", "/proc/self/comm", "/proc/zelmor-export-test.txt"}) {
    EXPECT_EQ(write_whole_file(path, "; C(15,6,4,5) 1 jogos\n"), "A pasta não aceita arquivos novos.") << path;
  }
  EXPECT_EQ(read("/proc/self/comm"), comm);
}

// Every kernel file system mounted here: sysfs, control groups, the debug
// and trace switches and their kind take no new file, and their files are
// kernel settings that an export must not write in place.
TEST_F(ExportFileTest, RefusesTargetsInEveryKernelFileSystemAsInProc) {
  const std::set<std::string> kernel = {"proc",    "sysfs",      "cgroup",   "cgroup2", "debugfs",
                                        "tracefs", "securityfs", "configfs", "pstore",  "bpf"};
  std::vector<std::string> folders;
  std::ifstream mounts("/proc/self/mounts");
  for (std::string line; std::getline(mounts, line);) {
    std::istringstream fields(line);
    std::string device, folder, type;
    fields >> device >> folder >> type;
    if (kernel.contains(type)) folders.push_back(folder);
  }
  ASSERT_FALSE(folders.empty());
  const fs::path link = dir / "link.txt";  // followed to the folder it names
  fs::create_symlink("/sys/zelmor-export-test.txt", link);
  std::vector<std::string> paths = {link.string(), "/sys/kernel/uevent_seqnum"};  // the latter exists, read-only
  for (const std::string& folder : folders) paths.push_back(folder + "/zelmor-export-test.txt");
  for (const std::string& path : paths) {
    EXPECT_EQ(write_whole_file(path, "; C(15,6,4,5) 1 jogos\n"), "A pasta não aceita arquivos novos.") << path;
  }
  for (const std::string& folder : folders) EXPECT_FALSE(fs::exists(folder + "/zelmor-export-test.txt")) << folder;
}

}  // namespace
}  // namespace zelmor
