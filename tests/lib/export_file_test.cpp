#include "lib/export_file.hpp"

#include <gtest/gtest.h>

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
}

TEST_F(ExportFileTest, APathWithANulCharacterWritesNoFileAtAll) {
  const std::string path = (dir / "a.txt").string() + std::string(1, '\0') + ".evil";
  EXPECT_EQ(write_whole_file(path, "data\n"), "file name contained an unexpected NUL byte");
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(ExportFileTest, AWriteThatCannotFinishIsAnError) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  std::optional<std::string> error = write_whole_file("/dev/full", std::string(100'000, 'x'));
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(io_error_text(*error), "No space left on device (erro 28)");
}

}  // namespace
}  // namespace zelmor
