/*
 * Drives the export commands through command_testing::call against an AppState whose wheel holds
 * two games, checking the answers and the files written. Each test gets its own empty temporary
 * folder named after it, made in SetUp and removed in TearDown, so file checks see only what that
 * test wrote. The exported flag, read through service.lock() after the calls, tells whether a
 * command counted as a full export.
 */
#include <gtest/gtest.h>

#include "support/number_list.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lib/support/command_call.hpp"

namespace zelmor {
namespace {

namespace fs = std::filesystem;
using command_testing::call;
using command_testing::err;
using command_testing::ok;
using command_testing::Result;

using testing::mask_of;

// Reads in binary so the exact bytes, line ends included, can be compared.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A JSON string holding the text.
std::string quoted(const std::string& text) { return nlohmann::json(text).dump(); }

// Parameters 15/6/4/5 and the wheel {1..6}, {1,2,3,7,8,9}.
class ExportCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the wheel is set; the 15/6/4/5 that the texts' headers show are the state's own
    // parameters.
    state.service.lock()->wheel = {mask_of({1, 2, 3, 4, 5, 6}), mask_of({1, 2, 3, 7, 8, 9})};
    // A folder per test, named after it, so tests never see each other's files.
    dir = fs::temp_directory_path() /
          (std::string("zelmor-export-commands-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears a folder left by an earlier run that stopped before TearDown.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  bool exported() { return state.service.lock()->exported; }
  // rest must begin with a comma: path_args(dir / "a.txt", R"(,"format":"Txt")") yields
  // {"path":"<dir>/a.txt","format":"Txt"}, the path quoted as a JSON string.
  std::string path_args(const fs::path& path, const char* rest) {
    return R"({"path":)" + quoted(path.string()) + rest + "}";
  }

  AppState state;
  fs::path dir;
};

TEST_F(ExportCommandsTest, TextsFollowTheExportFormatsByteForByte) {
  const struct {
    const char* command;
    const char* args;
    std::string text;
  } cases[] = {
      {"export_text", R"({"format":"Txt"})", "; C(15,6,4,5) 2 jogos\n01 02 03 04 05 06\n01 02 03 07 08 09\n"},
      {"export_text", R"({"format":{"Csv":null}})", "d1;d2;d3;d4;d5;d6\n01;02;03;04;05;06\n01;02;03;07;08;09\n"},
      {"export_preview", R"({"format":"Txt","lines":1})", "; C(15,6,4,5) 2 jogos"},
      {"export_preview", R"({"format":"Csv","lines":5})", "d1;d2;d3;d4;d5;d6\n01;02;03;04;05;06\n01;02;03;07;08;09"},
      {"export_preview", R"({"format":"Csv","lines":0})", ""},
      {"export_preview", R"({"format":"Txt","lines":0})", ""},
      {"rows_text", R"({"indices":[2,1]})", "01 02 03 07 08 09\r\n01 02 03 04 05 06"},
      {"rows_text", R"({"indices":[0,3]})", ""},
      {"default_export_name", R"({"format":"Csv"})", "V15060405A.CSV"},
      {"default_export_name", R"({"format":"Txt"})", "V15060405A.TXT"},
  };
  // Text commands answer their text as a JSON string, hence quoted; rows_text joins with \r\n
  // where the exports use \n, and neither rows_text nor export_preview ends with a line break.
  for (const auto& c : cases) EXPECT_EQ(call(state, c.command, c.args), ok(quoted(c.text))) << c.command << c.args;

  const fs::path rows = dir / "rows.txt";
  // Indices count from 1 and a repeated one writes its game twice; the answer is the number of
  // rows written, and export_rows leaves exported unset.
  EXPECT_EQ(call(state, "export_rows", path_args(rows, R"(,"format":"Txt","indices":[2,2])")), ok("2"));
  EXPECT_EQ(read_file(rows), "; C(15,6,4,5) 2 jogos\n01 02 03 07 08 09\n01 02 03 07 08 09\n");
  EXPECT_FALSE(exported());
}

TEST_F(ExportCommandsTest, FormatsAreReadAsTheirNamesOnly) {
  const std::string prefix = "invalid args `format` for command `export_text`: ";
  const struct {
    const char* args;
    std::string error;
  } cases[] = {
      {R"({"format":"txt"})", prefix + "unknown variant `txt`, expected `Txt` or `Csv`"},
      {R"({"format":{}})", prefix + "invalid value: map, expected map with a single key"},
      {R"({"format":{"Txt":null,"Csv":null}})", prefix + "invalid value: map, expected map with a single key"},
      {R"({"format":{"Txt":1}})", prefix + "invalid type: integer `1`, expected unit"},
      {R"({"format":1})", prefix + "invalid type: integer `1`, expected string or map"},
      {R"({})", prefix + "command export_text missing required key format"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(state, "export_text", c.args), err(c.error)) << c.args;
}

TEST_F(ExportCommandsTest, AnEmptyWheelExportsOnlyHeadersAndWritesNoFile) {
  state.service.lock()->wheel.clear();
  // Texts of an empty wheel keep their header, with 0 jogos in Txt.
  EXPECT_EQ(call(state, "export_text", R"({"format":"Txt"})"), ok(quoted("; C(15,6,4,5) 0 jogos\n")));
  EXPECT_EQ(call(state, "export_text", R"({"format":"Csv"})"), ok(quoted("d1;d2;d3;d4;d5;d6\n")));
  const fs::path path = dir / "none.txt";
  // Writing commands refuse an empty wheel before touching the path.
  EXPECT_EQ(call(state, "export", path_args(path, R"(,"format":"Txt")")), err("Não há fechamento para exportar."));
  EXPECT_EQ(call(state, "export_rows", path_args(path, R"(,"format":"Txt","indices":[1])")),
            err("Nenhum jogo selecionado."));
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(ExportCommandsTest, ExportWritesTheWholeWheelOverALongerFileAndMarksItExported) {
  const fs::path path = dir / "V15060405A.CSV";
  // A longer old file: the exact text read back shows it was truncated, not overwritten in front.
  std::ofstream(path) << std::string(1000, 'x');
  EXPECT_EQ(call(state, "export", path_args(path, R"(,"format":"Csv")")), ok("2"));
  EXPECT_EQ(read_file(path), "d1;d2;d3;d4;d5;d6\n01;02;03;04;05;06\n01;02;03;07;08;09\n");
  EXPECT_TRUE(exported());
}

TEST_F(ExportCommandsTest, ExportRowsChoosesNothingFromIndicesOutsideTheWheel) {
  const fs::path path = dir / "rows.txt";
  // 0, 3 and 99 all fall outside 1..2, so nothing is chosen and the call is refused as for an
  // empty wheel.
  EXPECT_EQ(call(state, "export_rows", path_args(path, R"(,"format":"Txt","indices":[0,3,99])")),
            err("Nenhum jogo selecionado."));
  EXPECT_EQ(call(state, "export_rows", path_args(path, R"(,"format":"Txt")")),
            err("invalid args `indices` for command `export_rows`: command export_rows missing required key indices"));
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(ExportCommandsTest, FailedWritesAnswerTheRewrittenSystemTextAndLeaveExportedAlone) {
  std::ofstream(dir / "plain") << "x";
  const struct {
    fs::path path;
    std::string error;
  } cases[] = {
      {dir / "missing" / "a.txt", "No such file or directory (erro 2)"},
      {dir, "Is a directory (erro 21)"},
      {dir / "plain" / "a.txt", "Not a directory (erro 20)"},
      // A kernel folder, which refuses new files also to root.
      {"/sys/zelmor-export.txt", "A pasta não aceita arquivos novos."},
      // A device is refused before it is opened (a write cut short by a
      // full disk or a size limit is the file writer's test).
      {"/dev/full", "O destino não é um arquivo comum."},
  };
  // Both starting values of exported are tried, so a failed write is seen neither to set nor to
  // clear it.
  for (bool was_exported : {false, true}) {
    state.service.lock()->exported = was_exported;
    for (const auto& c : cases) {
      EXPECT_EQ(call(state, "export", path_args(c.path, R"(,"format":"Txt")")), err(c.error)) << c.path;
      EXPECT_EQ(call(state, "export_rows", path_args(c.path, R"(,"format":"Csv","indices":[1])")), err(c.error))
          << c.path;
      EXPECT_EQ(exported(), was_exported);
    }
  }
  // The failed write did not create the missing folder.
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(ExportCommandsTest, ExportDuringARunWritesTheWheelFromBeforeTheRun) {
  // With a run started, export still writes the two games set in SetUp and marks them exported.
  command_testing::start_idle_run(state);
  const fs::path path = dir / "run.txt";
  EXPECT_EQ(call(state, "export", path_args(path, R"(,"format":"Txt")")), ok("2"));
  EXPECT_EQ(read_file(path), "; C(15,6,4,5) 2 jogos\n01 02 03 04 05 06\n01 02 03 07 08 09\n");
  EXPECT_TRUE(exported());
}

}  // namespace
}  // namespace zelmor
