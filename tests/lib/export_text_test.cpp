/*
 * Tests for the export text of a wheel. The TXT form is a "; C(...) N jogos" header followed by
 * space-separated two-digit numbers, and the CSV form is a d1..dm heading followed by
 * semicolon-separated numbers; both end every line with "\n". The tests also cover the
 * line-limited preview, the JSON form, default file names, picking rows by index, and rewriting
 * system error codes in I/O messages.
 */
#include "lib/export_text.hpp"

#include <gtest/gtest.h>

#include "platform/json_text.hpp"
#include "support/number_list.hpp"

namespace zelmor {
namespace {

using testing::mask_of;

// These four values appear as C(15,6,4,5) in the TXT header and as 15060405 in the default file
// name.
const ParamsDto kParams{15, 6, 4, 5};
// Both games share 1, 2 and 3, so their rows differ only in the last three columns.
const Wheel kTwoGames{mask_of({1, 2, 3, 4, 5, 6}), mask_of({1, 2, 3, 7, 8, 9})};

TEST(ExportText, WritesTheTxtAndCsvFormatsByteForByte) {
  EXPECT_EQ(export_text_of(kParams, kTwoGames, ExportFormat::Txt),
            "; C(15,6,4,5) 2 jogos\n01 02 03 04 05 06\n01 02 03 07 08 09\n");
  EXPECT_EQ(export_text_of(kParams, kTwoGames, ExportFormat::Csv),
            "d1;d2;d3;d4;d5;d6\n01;02;03;04;05;06\n01;02;03;07;08;09\n");
}

// Even with no games, the CSV heading has six columns. The column count comes from the parameters'
// 6, not from the games.
TEST(ExportText, AnEmptyListIsTheHeaderAlone) {
  EXPECT_EQ(export_text_of(kParams, {}, ExportFormat::Txt), "; C(15,6,4,5) 0 jogos\n");
  EXPECT_EQ(export_text_of(kParams, {}, ExportFormat::Csv), "d1;d2;d3;d4;d5;d6\n");
}

// 64 is the highest number tested, and it still prints as exactly two digits, with no third digit
// or separator change.
TEST(ExportText, WideGamesUseTwoDigitsUpToSixtyFour) {
  const ParamsDto wide{64, 10, 5, 6};
  const Wheel games{mask_of({1, 9, 10, 20, 33, 40, 50, 60, 63, 64})};
  EXPECT_EQ(export_text_of(wide, games, ExportFormat::Csv),
            "d1;d2;d3;d4;d5;d6;d7;d8;d9;d10\n01;09;10;20;33;40;50;60;63;64\n");
  EXPECT_EQ(export_text_of(wide, games, ExportFormat::Txt), "; C(64,10,5,6) 1 jogos\n01 09 10 20 33 40 50 60 63 64\n");
  // Each parameter is padded to two digits: 64, 10, 05, 06 gives V64100506A.
  EXPECT_EQ(default_export_name(wide, ExportFormat::Txt), "V64100506A.TXT");
}

TEST(ExportText, DefaultNamesPadEachParameterToTwoDigits) {
  EXPECT_EQ(default_export_name(kParams, ExportFormat::Txt), "V15060405A.TXT");
  EXPECT_EQ(default_export_name(kParams, ExportFormat::Csv), "V15060405A.CSV");
  // Single-digit parameters gain a leading zero: 3, 1, 1, 2 gives 03010102.
  EXPECT_EQ(default_export_name({3, 1, 1, 2}, ExportFormat::Csv), "V03010102A.CSV");
}

// The header counts as a line, so 1 keeps the heading alone. Asking for more lines than exist,
// including UINT64_MAX, returns the whole text minus its final "\n", with no overflow.
TEST(ExportText, PreviewKeepsTheFirstLinesWithoutAFinalLineEnd) {
  struct Case {
    std::uint64_t lines;
    std::string expected;
  };
  const Case cases[] = {
      {0, ""},
      {1, "d1;d2;d3;d4;d5;d6"},
      {2, "d1;d2;d3;d4;d5;d6\n01;02;03;04;05;06"},
      {3, "d1;d2;d3;d4;d5;d6\n01;02;03;04;05;06\n01;02;03;07;08;09"},
      {5, "d1;d2;d3;d4;d5;d6\n01;02;03;04;05;06\n01;02;03;07;08;09"},
      {UINT64_MAX, "d1;d2;d3;d4;d5;d6\n01;02;03;04;05;06\n01;02;03;07;08;09"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(export_preview_of(kParams, kTwoGames, ExportFormat::Csv, c.lines), c.expected) << c.lines;
  }
  // The header counts the whole wheel, not the games shown.
  EXPECT_EQ(export_preview_of(kParams, kTwoGames, ExportFormat::Txt, 2), "; C(15,6,4,5) 2 jogos\n01 02 03 04 05 06");
}

// Covers an empty wheel and a one-number game so that every newline and edge case passes through
// the same escaping.
TEST(ExportText, TheJsonFormIsTheTextAsTheJsonWriterEscapesIt) {
  const Wheel wide{mask_of({1, 9, 10, 20, 33, 40, 50, 60, 63, 64}), mask_of({64})};
  struct Case {
    ParamsDto params;
    Wheel games;
  };
  const Case cases[] = {{kParams, kTwoGames}, {kParams, {}}, {{64, 10, 5, 6}, wide}};
  for (const Case& c : cases) {
    for (const ExportFormat format : {ExportFormat::Txt, ExportFormat::Csv}) {
      EXPECT_EQ(export_text_json(c.params, c.games, format),
                platform::json_text(export_text_of(c.params, c.games, format)))
          << c.games.size() << export_format_name(format);
    }
  }
}

// Indices start at 1, and a repeated index repeats its row. Zero, past-the-end and UINT64_MAX
// indices are dropped rather than rejected.
TEST(ExportText, RowsAreChosenByOneBasedIndexInTheGivenOrder) {
  EXPECT_EQ(select_rows(kTwoGames, {2, 1}), (Wheel{kTwoGames[1], kTwoGames[0]}));
  EXPECT_EQ(select_rows(kTwoGames, {2, 2}), (Wheel{kTwoGames[1], kTwoGames[1]}));
  EXPECT_TRUE(select_rows(kTwoGames, {0, 3, UINT64_MAX}).empty());
  EXPECT_TRUE(select_rows({}, {1}).empty());

  // rows_text_of joins rows with "\r\n" and adds no final line end, unlike the export text's "\n".
  EXPECT_EQ(rows_text_of(select_rows(kTwoGames, {2, 1})), "01 02 03 07 08 09\r\n01 02 03 04 05 06");
  EXPECT_EQ(rows_text_of(select_rows(kTwoGames, {0, 3})), "");
  EXPECT_EQ(rows_text_of({kTwoGames[0]}), "01 02 03 04 05 06");
  EXPECT_EQ(export_text_of(kParams, select_rows(kTwoGames, {2, 2}), ExportFormat::Txt),
            "; C(15,6,4,5) 2 jogos\n01 02 03 07 08 09\n01 02 03 07 08 09\n");
}

// Only the last "(os error N)" becomes "(erro N)". Dots just before it and anything after it are
// removed, so "Falhou... (os error 112))" becomes "Falhou (erro 112)". Text with no marker, or an
// empty string, is returned unchanged.
TEST(IoErrorText, RewritesOnlyTheLastSystemCode) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"Acesso negado. (os error 5)", "Acesso negado (erro 5)"},
      {"No such file or directory (os error 2)", "No such file or directory (erro 2)"},
      {"Falhou... (os error 112))", "Falhou (erro 112)"},
      {"a (os error 1) b (os error 2)", "a (os error 1) b (erro 2)"},
      {"failed to write whole buffer", "failed to write whole buffer"},
      {"", ""},
      {" (os error 3)", " (erro 3)"},
  };
  for (const Case& c : cases) EXPECT_EQ(io_error_text(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace zelmor
