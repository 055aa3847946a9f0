#include "lib/export_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>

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
  struct Case {
    std::string path;
    std::string rewritten;
  };
  const Case cases[] = {
      {(dir / "missing" / "a.txt").string(), "No such file or directory (erro 2)"},
      {dir.string(), "Is a directory (erro 21)"},
      {(dir / "plain" / "a.txt").string(), "Not a directory (erro 20)"},
      // A read-only folder that refuses new files also to root, whom
      // permission bits do not stop.
      {"/sys/zelmor-export-test.txt", "Permission denied (erro 13)"},
      {"", "No such file or directory (erro 2)"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> error = write_whole_file(c.path, "data\n");
    ASSERT_TRUE(error.has_value()) << c.path;
    EXPECT_EQ(io_error_text(*error), c.rewritten) << c.path;
  }
  EXPECT_EQ(read(dir / "plain"), "x");
  // Nothing is left behind by the failed writes.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(ExportFileTest, APathWithANulCharacterWritesNoFileAtAll) {
  const std::string path = (dir / "a.txt").string() + std::string(1, '\0') + ".evil";
  EXPECT_EQ(write_whole_file(path, "data\n"), "file name contained an unexpected NUL byte");
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(ExportFileTest, AWriteCutShortByAFileSizeLimitIsAnErrorAndKeepsTheOldFile) {
  const fs::path path = dir / "V15060405A.TXT";
  const std::string good = "; C(15,6,4,5) 1 jogos\n01 02 03 04 05 06\n";
  ASSERT_EQ(write_whole_file(path.string(), good), std::nullopt);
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
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(read(path), good);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(ExportFileTest, ReplacesTheFileALinkNamesAndKeepsItsPermissions) {
  const fs::path file = dir / "real.txt";
  const fs::path link = dir / "link.txt";
  ASSERT_EQ(write_whole_file(file.string(), "old\n"), std::nullopt);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(file, link);
  EXPECT_EQ(write_whole_file(link.string(), "new\n"), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read(file), "new\n");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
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

}  // namespace
}  // namespace zelmor
