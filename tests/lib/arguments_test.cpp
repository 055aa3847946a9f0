// How commands read their arguments and word what is wrong with them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/app_state.hpp"
#include "lib/json_read.hpp"
#include "lib/router.hpp"
#include "lib/support/recording_reply.hpp"

namespace zelmor {
namespace {

using testing::invoke;

// One rejected call: the command, its JSON arguments and the full text it must answer.
struct ArgCase {
  const char* command;
  const char* args;
  const char* error;  // the whole rejection text
};

// Parameterised over ArgCase; each case runs on its own fresh AppState.
class ArgumentErrors : public ::testing::TestWithParam<ArgCase> {};

TEST_P(ArgumentErrors, AreAnsweredWithTheReadersDetailAndChangeNothing) {
  const ArgCase& c = GetParam();
  AppState state;
  // The snapshot before the call is the baseline: comparing it afterwards shows that a rejected
  // call changed nothing in the state.
  const std::string before = invoke(state, "snapshot").text;
  const auto out = invoke(state, c.command, c.args);
  // A known command with bad arguments still counts as handled; only ok turns false.
  ASSERT_TRUE(out.handled);
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.text, c.error);
  EXPECT_EQ(invoke(state, "snapshot").text, before);
}

const std::string kParams = R"({"v":15,"k":6,"t":4,"m":5})";

// The table covers missing keys, unknown or malformed variants, arrays of the wrong length, values
// of the wrong type or outside u32 or u64, and keys given twice. Numbers are judged by their JSON
// form: 15.0 and 1e1 are floating point even though whole, while -1 and 4294967296 are integers
// out of range for u32.
INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentErrors,
    ::testing::Values(
        ArgCase{"start", "{}", "invalid args `mode` for command `start`: command start missing required key mode"},
        ArgCase{"start", R"({"mode":"full"})",
                "invalid args `mode` for command `start`: unknown variant `full`, expected one of `Rule`, `Full`, "
                "`Continue`"},
        ArgCase{"start", R"({"mode":{"Full":1}})",
                "invalid args `mode` for command `start`: invalid type: integer `1`, expected unit"},
        ArgCase{"start", R"({"mode":{}})",
                "invalid args `mode` for command `start`: invalid value: map, expected map with a single key"},
        ArgCase{"start", R"({"mode":{"Full":null,"Rule":null}})",
                "invalid args `mode` for command `start`: invalid value: map, expected map with a single key"},
        ArgCase{"start", R"({"mode":3})",
                "invalid args `mode` for command `start`: invalid type: integer `3`, expected string or map"},
        ArgCase{
            "set_params", R"({"p":[15,6,4]})",
            "invalid args `p` for command `set_params`: invalid length 3, expected struct ParamsDto with 4 elements"},
        ArgCase{"set_params", R"({"p":[15,6,4,5,0]})",
                "invalid args `p` for command `set_params`: invalid length 5, expected fewer elements in array"},
        ArgCase{"set_params", R"({"p":[15,6,4.5]})",
                "invalid args `p` for command `set_params`: invalid type: floating point `4.5`, expected u32"},
        ArgCase{"set_params", R"({"p":{"v":15,"k":6,"t":4}})",
                "invalid args `p` for command `set_params`: missing field `m`"},
        ArgCase{"set_params", R"({"p":{"v":15.0,"k":6,"t":4,"m":5}})",
                "invalid args `p` for command `set_params`: invalid type: floating point `15.0`, expected u32"},
        ArgCase{"set_params", R"({"p":{"v":-1,"k":6,"t":4,"m":5}})",
                "invalid args `p` for command `set_params`: invalid value: integer `-1`, expected u32"},
        ArgCase{"set_params", R"({"p":{"v":4294967296,"k":6,"t":4,"m":5}})",
                "invalid args `p` for command `set_params`: invalid value: integer `4294967296`, expected u32"},
        ArgCase{"set_params", R"({"p":{"v":1e1,"k":6,"t":4,"m":5}})",
                "invalid args `p` for command `set_params`: invalid type: floating point `10.0`, expected u32"},
        // A wrong value is reported before a missing field, the first in key order.
        ArgCase{"set_params", R"({"p":{"v":"x","k":true}})",
                "invalid args `p` for command `set_params`: invalid type: boolean `true`, expected u32"},
        // A field given twice is refused, not read as its last value.
        ArgCase{"set_params", R"({"p":{"v":15,"k":6,"t":4,"m":5,"v":16}})",
                "invalid args `p` for command `set_params`: duplicate field `v`"},
        ArgCase{"set_params", R"({"p":{"v":15,"v":"x","k":6,"t":4}})",
                "invalid args `p` for command `set_params`: duplicate field `v`"},
        // So is an argument given twice.
        ArgCase{"set_params", R"({"p":[15,6,4,5],"p":[16,6,4,5]})",
                "invalid args `p` for command `set_params`: duplicate field `p`"},
        ArgCase{"start", R"({"mode":"Rule","mode":"Full"})",
                "invalid args `mode` for command `start`: duplicate field `mode`"},
        ArgCase{"set_params", R"({"p":"15"})",
                "invalid args `p` for command `set_params`: invalid type: string \"15\", expected struct ParamsDto"},
        ArgCase{"set_params", R"({"p":null})",
                "invalid args `p` for command `set_params`: invalid type: null, expected struct ParamsDto"},
        ArgCase{"preview_params", R"({"q":{}})",
                "invalid args `p` for command `preview_params`: command preview_params missing required key p"},
        ArgCase{"set_options", R"({"o":{"auto_stop":1,"time_limit_secs":30,"warn_clear":true,"seed":1}})",
                "invalid args `o` for command `set_options`: invalid type: integer `1`, expected a boolean"},
        ArgCase{"set_options",
                R"({"o":{"auto_stop":true,"time_limit_secs":30,"warn_clear":true,"seed":18446744073709551616}})",
                "invalid args `o` for command `set_options`: invalid type: floating point `1.8446744073709552e19`, "
                "expected u64"},
        ArgCase{"set_options", R"({"o":{"auto_stop":true,"time_limit_secs":30,"warn_clear":true,"seed":1,"seed":2}})",
                "invalid args `o` for command `set_options`: duplicate field `seed`"},
        ArgCase{"start", R"({"mode":{"Full":null,"Full":null}})",
                "invalid args `mode` for command `start`: invalid value: map, expected map with a single key"},
        ArgCase{
            "set_options", R"({"o":[true,30,true]})",
            "invalid args `o` for command `set_options`: invalid length 3, expected struct Options with 4 elements"},
        ArgCase{"set_options", R"({"o":7})",
                "invalid args `o` for command `set_options`: invalid type: integer `7`, expected struct Options"},
        // Keys are read in order: `p` is fine, `o` is missing.
        ArgCase{"restaurar_sessao", R"({"p":[15,6,4,5]})",
                "invalid args `o` for command `restaurar_sessao`: command restaurar_sessao missing required key o"},
        ArgCase{"restaurar_sessao", R"({"o":[true,30,true,1]})",
                "invalid args `p` for command `restaurar_sessao`: command restaurar_sessao missing required key p"}),
    [](const ::testing::TestParamInfo<ArgCase>& param_info) {
      // Names join the command and the case's index, as start_0 or set_params_6; the index keeps
      // them unique where a command has several cases.
      return std::string(param_info.param.command) + "_" + std::to_string(param_info.index);
    });

// A value of megabytes would come back as an error of megabytes.
TEST(ArgumentReading, AMessageQuotesOnlyTheStartOfALongValue) {
  // A fresh AppState; all three calls are rejected, so they can share it.
  AppState state;
  std::string euros;
  while (euros.size() < 10'000'000) euros += "\xE2\x82\xAC";
  const std::string start = euros.substr(0, 39);  // 13 whole characters of 3 bytes
  struct Case {
    std::string command, args, error;
  };
  // The long text reaches the messages three ways: as a variant name, as a string where a struct
  // is expected, and as the key of a one-key variant map.
  const Case cases[] = {
      {"start", R"({"mode":")" + euros + R"("})",
       "invalid args `mode` for command `start`: unknown variant `" + start +
           "…`, expected one of `Rule`, `Full`, `Continue`"},
      {"set_params", R"({"p":")" + euros + R"("})",
       "invalid args `p` for command `set_params`: invalid type: string \"" + start + "…\", expected struct ParamsDto"},
      {"export_text", R"({"format":{")" + euros + R"(":null}})",
       "invalid args `format` for command `export_text`: unknown variant `" + start + "…`, expected `Txt` or `Csv`"},
  };
  // Each value is far longer than the quoted 39 bytes, so every message must show the cut start
  // followed by an ellipsis.
  for (const Case& c : cases) {
    const auto out = invoke(state, c.command, c.args);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.text, c.error);
  }
  // The unknown-command message is cut to the same start and ellipsis.
  EXPECT_EQ(command_not_found(euros), "Command " + start + "… not found");
}

TEST(ArgumentReading, AcceptsTheArrayFormAndIgnoresUnknownKeys) {
  AppState state;
  EXPECT_TRUE(invoke(state, "set_params", R"({"p":[16,6,4,5]})").ok);
  // The object form is read too; the unknown key x inside p and the top-level extra are passed
  // over, not refused.
  EXPECT_TRUE(invoke(state, "set_params", R"({"p":{"v":17,"k":6,"t":4,"m":5,"x":"ignored"},"extra":1})").ok);
  // Each accepted set_params keeps the parameters it replaced: the snapshot shows 17 now and 16 as
  // prev_params.
  const auto snap = nlohmann::json::parse(invoke(state, "snapshot").text);
  EXPECT_EQ(snap["params"]["v"], 17);
  EXPECT_EQ(snap["prev_params"]["v"], 16);
  // Options as an array in field order; the seed is the largest u64, 18446744073709551615, which
  // reads as an integer, unlike 18446744073709551616 in the table, which only fits as a float.
  EXPECT_TRUE(invoke(state, "set_options", R"({"o":[false,0,false,18446744073709551615]})").ok);
  EXPECT_NE(
      invoke(state, "snapshot")
          .text.find(
              R"("options":{"auto_stop":false,"time_limit_secs":0,"warn_clear":false,"seed":18446744073709551615})"),
      std::string::npos);
}

TEST(ArgumentReading, RunModeAsOneKeyObjectWithNullWorksLikeTheName) {
  // The result is the variant's index in the name list: Full is 1, Continue 2.
  EXPECT_EQ(
      read_unit_variant(Json::parse(R"({"Full":null})"), std::vector<std::string_view>{"Rule", "Full", "Continue"}),
      1u);
  EXPECT_EQ(read_unit_variant(Json::parse(R"("Continue")"), std::vector<std::string_view>{"Rule", "Full", "Continue"}),
            2u);
  // FAIL is reached only if no JsonReadError is thrown.
  try {
    read_unit_variant(Json::parse(R"("Pdf")"), std::vector<std::string_view>{"Txt", "Csv"});
    FAIL();
  } catch (const JsonReadError& e) {
    // Two names are joined by `or`; the table shows three listed as one of.
    EXPECT_STREQ(e.what(), "unknown variant `Pdf`, expected `Txt` or `Csv`");
  }
}

TEST(ArgumentReading, ListsAndSmallIntegersCheckEveryElement) {
  // read_unsigned<std::uint8_t> is applied to each element, so one value past 255 rejects the
  // whole list.
  auto read_u8s = [](const char* text) { return read_list(Json::parse(text), read_unsigned<std::uint8_t>); };
  EXPECT_EQ(read_u8s("[1,64,255]"), (std::vector<std::uint8_t>{1, 64, 255}));
  // 256 does not fit uint8_t; the call must throw rather than keep a wrapped value.
  EXPECT_THROW(read_u8s("[1,256]"), JsonReadError);
  try {
    // A map where a list is expected is named by its kind.
    read_u8s("{\"a\":1}");
    FAIL();
  } catch (const JsonReadError& e) {
    EXPECT_STREQ(e.what(), "invalid type: map, expected a sequence");
  }
  try {
    // The integer 5 is quoted in the message as it was given.
    read_text(Json(5));
    FAIL();
  } catch (const JsonReadError& e) {
    EXPECT_STREQ(e.what(), "invalid type: integer `5`, expected a string");
  }
}

TEST(FloatFormat, MatchesTheReadersShortestForm) {
  // Whole values keep a .0 up to 1e15 and 1e16 switches to exponent form; small values stay
  // decimal down to 0.00001 and 1e-6 takes an exponent, with no plus sign or leading zeros in it.
  const std::vector<std::pair<double, const char*>> cases{
      {2.5, "2.5"},
      {15.0, "15.0"},
      {-1.5, "-1.5"},
      {0.0, "0.0"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e16"},
      {1.8446744073709552e19, "1.8446744073709552e19"},
      {0.0001, "0.0001"},
      {0.00001, "0.00001"},
      {1e-6, "1e-6"},
      {1.25e-7, "1.25e-7"},
      {123.456, "123.456"},
  };
  // Streaming the value names the failing case.
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(format_float(value), text) << value;
  }
}

}  // namespace
}  // namespace zelmor
