// Runs driven through the real router as the page drives them: start, poll
// snapshot until the run is joined, read the result; stops in each phase; and
// a runner that ends during a run.
#include <gtest/gtest.h>

#include <chrono>

#include "invoker.hpp"

namespace zelmor::testing {
namespace {

using nlohmann::json;

json options(bool auto_stop, std::uint64_t limit) {
  return json{{"o", {{"auto_stop", auto_stop}, {"time_limit_secs", limit}, {"warn_clear", true}, {"seed", 59087}}}};
}

json params(unsigned v, unsigned k, unsigned t, unsigned m) { return json{{"p", {v, k, t, m}}}; }

void expect_finished(const json& snap, const char* phase, const char* mode) {
  EXPECT_EQ(snap["running"], false);
  EXPECT_EQ(snap["phase"], phase);
  EXPECT_EQ(snap["mode"], mode);
  EXPECT_GT(snap["wheel_len"].get<std::uint64_t>(), 0u);
  EXPECT_EQ(snap["total"], snap["wheel_len"]);
  EXPECT_TRUE(snap["way"].is_null());
  EXPECT_TRUE(snap["temperature"].is_null());
  EXPECT_TRUE(snap["remaining_ms"].is_null());
  EXPECT_EQ(snap["uncovered"], 0);
  EXPECT_EQ(snap["suggested"], "None");
}

TEST(InvokeRunner, AnswersInOrderAndGoesOnAfterABadLine) {
  Invoker run;
  EXPECT_EQ(run.line(R"({"cmd":"app_version","args":{}})"), R"({"ok":"0.1.1"})");
  EXPECT_EQ(run.line("not json").rfind(R"({"err":)", 0), 0u);
  EXPECT_EQ(run.line(R"({"cmd":"set_params","args":{"p":[1e400,6,4,5]}})").rfind(R"({"err":)", 0), 0u);
  run.send(R"({"sleep_ms":5})");
  EXPECT_EQ(run.line(R"({"cmd":"Start","args":{}})"), R"({"err":"Command Start not found"})");
  EXPECT_EQ(run.line(R"({"cmd":"start"})"),
            R"({"err":"invalid args `mode` for command `start`: command start missing required key mode"})");
  EXPECT_EQ(run.line(R"({"cmd":"samples","args":{}})"), R"({"ok":[]})");
  EXPECT_EQ(run.close(), 0);
}

// Lines a fuzzer found: syntax errors next to bytes of a UTF-8 sequence (the
// reader's message quoted half of one, and writing it threw), and arguments
// nested so deep that copying them overflowed the stack.
TEST(InvokeRunner, AnswersLinesThatAreNoRequestWithAnErrorAndGoesOn) {
  std::string deep = R"({"cmd":"snapshot","args":)";
  for (int i = 0; i < 100'000; ++i) deep += R"({"a":)";
  deep += "0";
  deep += std::string(100'000, '}') + "}";
  const std::string lines[] = {"\xc3\xa9", "[\xf0\x9f\x98\x80]", "{\"cmd\":\"snap\xc3shot\"}", "\xff{", deep};
  Invoker run;
  for (const std::string& line : lines) {
    const std::string answer = run.line(line);
    const json parsed = json::parse(answer);  // whole UTF-8 JSON
    ASSERT_TRUE(parsed.contains("err")) << answer;
    EXPECT_EQ(run.line(R"({"cmd":"app_version","args":{}})"), R"({"ok":"0.1.1"})");
  }
  EXPECT_NE(run.line(deep).find("nested deeper than 64 levels"), std::string::npos);
  // What the reader last read is quoted by its start only.
  const std::string bad_string = R"({"cmd":")" + std::string(500'000, 'x') + "\x01";
  const std::string answer = run.line(bad_string);
  EXPECT_LT(answer.size(), 400u) << answer.substr(0, 400);
  EXPECT_NE(answer.find("last read: '\\\"" + std::string(39, 'x') + "…'"), std::string::npos) << answer.substr(0, 400);
  // A line of any length was read whole into memory.
  const std::string huge = R"({"cmd":"app_version","args":{"pad":")" + std::string(3 << 20, 'x') + R"("}})";
  EXPECT_EQ(run.line(huge), R"({"err":"line longer than 1048576 bytes"})");
  EXPECT_EQ(run.line(R"({"cmd":"app_version","args":{}})"), R"({"ok":"0.1.1"})");
  EXPECT_EQ(run.close(), 0);
}

TEST(InvokeRunner, ReadsRequestsAsTheHostDoesSoAKeyGivenTwiceIsRefused) {
  Invoker run;
  EXPECT_EQ(run.line(R"({"cmd":"rows","args":{"offset":0,"limit":5,"query":{"dezena":1,"dezena":2}}})"),
            R"({"err":"invalid args `query` for command `rows`: duplicate field `dezena`"})");
  EXPECT_EQ(run.line(R"({"cmd":"rows","args":{"offset":0,"limit":5,"query":{"dezena":1}}})").rfind(R"({"ok":)", 0), 0u);
  EXPECT_EQ(run.line(R"({"cmd":"set_params","args":{"p":{"v":16,"k":6,"t":4,"m":5,"v":17}}})"),
            R"({"err":"invalid args `p` for command `set_params`: duplicate field `v`"})");
  EXPECT_EQ(run.line(R"({"cmd":"set_params","args":{"p":[16,6,4,5],"p":[17,6,4,5]}})"),
            R"({"err":"invalid args `p` for command `set_params`: duplicate field `p`"})");
  EXPECT_EQ(run.ok("snapshot")["params"]["v"], 15);
  EXPECT_EQ(run.close(), 0);
}

TEST(Runs, ARuleRunIsFollowedToItsJoinedResult) {
  Invoker run;
  EXPECT_EQ(run.call("start", {{"mode", "Rule"}}), json({{"ok", nullptr}}));
  json first = run.ok("snapshot");
  EXPECT_EQ(first["running"], true);
  EXPECT_EQ(first["mode"], "Regra do Ostrand");
  EXPECT_TRUE(first["remaining_ms"].is_null());
  EXPECT_EQ(run.call("start", {{"mode", "Rule"}})["err"], "Ação indisponível agora.");

  const json done = run.wait_idle();
  expect_finished(done, "Concluído", "Regra do Ostrand");
  EXPECT_EQ(done["complete"], true);
  EXPECT_EQ(done["invalid"], false);
  EXPECT_EQ(done["best"], done["wheel_len"]);
  EXPECT_GE(done["wheel_len"].get<std::uint64_t>(), done["preview"]["lower_bound"].get<std::uint64_t>());
  const json samples = run.ok("samples");
  ASSERT_FALSE(samples.empty());
  EXPECT_EQ(samples.back()["total"], done["wheel_len"]);

  // The asynchronous hits scan is awaited before the next line; the rule's
  // wheel keeps its guarantee over every formation.
  const json hits = run.ok("hits");
  EXPECT_EQ(hits["guarantee_ok"], true);
  EXPECT_EQ(hits["games"], done["wheel_len"]);
  EXPECT_EQ(hits["formations"], done["preview"]["formations"]);

  // The same seed and parameters give the same wheel again.
  run.ok("start", {{"mode", "Rule"}});
  EXPECT_EQ(run.wait_idle()["wheel_len"], done["wheel_len"]);
  EXPECT_EQ(run.close(), 0);
}

// A page loaded again pushes its saved session once more; by then the host's
// wheel, marked wheel and settings are this life's, and they stay.
TEST(Runs, ALaterSessionPushChangesNothingOfTheWheelOrTheSettings) {
  Invoker run;
  run.ok("restaurar_sessao", {{"p", {14, 6, 4, 5}}, {"o", options(false, 0)["o"]}});
  run.ok("start", {{"mode", "Rule"}});
  const json done = run.wait_idle();
  ASSERT_GT(done["wheel_len"].get<std::uint64_t>(), 0u);
  run.ok("mark");
  const json before = run.ok("snapshot");
  EXPECT_EQ(before["params"], json({{"v", 14}, {"k", 6}, {"t", 4}, {"m", 5}}));
  EXPECT_EQ(before["marked_len"], done["wheel_len"]);
  const json rows = run.ok("rows", {{"offset", 0}, {"limit", 200}, {"query", json::object()}});

  run.ok("restaurar_sessao", {{"p", {20, 7, 5, 6}}, {"o", options(true, 9)["o"]}});
  EXPECT_EQ(run.ok("snapshot"), before);
  EXPECT_EQ(run.ok("rows", {{"offset", 0}, {"limit", 200}, {"query", json::object()}}), rows);
  EXPECT_EQ(run.close(), 0);
}

TEST(Runs, AFullRunWithATimeLimitEndsDoneNearTheLimit) {
  Invoker run;
  run.ok("set_options", options(true, 1));
  run.ok("start", {{"mode", "Full"}});
  const json snap = run.ok("snapshot");
  EXPECT_LE(snap["remaining_ms"].get<std::uint64_t>(), 1000u);
  const json done = run.wait_idle();
  expect_finished(done, "Concluído", "Regra + annealing");
  EXPECT_EQ(done["complete"], true);
  EXPECT_GE(done["elapsed_ms"].get<std::uint64_t>(), 1000u);
  EXPECT_LT(done["elapsed_ms"].get<std::uint64_t>(), 10000u);
  EXPECT_EQ(run.close(), 0);
}

TEST(Runs, ContinueAnnealsFromTheCurrentWheelAndNeverGrowsIt) {
  Invoker run;
  run.ok("set_options", options(true, 1));
  EXPECT_EQ(run.call("start", {{"mode", "Continue"}})["err"], "Ação indisponível agora.");
  run.ok("start", {{"mode", "Rule"}});
  const auto rule_size = run.wait_idle()["wheel_len"].get<std::uint64_t>();
  run.ok("start", {{"mode", "Continue"}});
  EXPECT_EQ(run.ok("snapshot")["mode"], "Continuar");
  const json done = run.wait_idle();
  expect_finished(done, "Concluído", "Continuar");
  EXPECT_LE(done["wheel_len"].get<std::uint64_t>(), rule_size);
  EXPECT_EQ(run.close(), 0);
}

TEST(Stops, DuringTheConstructionEndWithTheIncompleteDesign) {
  Invoker run;
  // Two million formations: a construction long enough for polls to see.
  run.ok("set_params", params(30, 7, 3, 7));
  run.ok("start", {{"mode", "Full"}});
  ASSERT_TRUE(run.wait_phase("Construindo"));
  run.ok("stop");
  const json done = run.wait_idle(5);
  EXPECT_EQ(done["phase"], "Interrompido");
  EXPECT_EQ(done["complete"], false);
  EXPECT_EQ(done["invalid"], true);
  EXPECT_GT(done["wheel_len"].get<std::uint64_t>(), 0u);
  EXPECT_EQ(run.close(), 0);
}

TEST(Stops, DuringTheAnnealingEndWithAValidatedWheel) {
  Invoker run;
  run.ok("set_options", options(false, 30));
  run.ok("start", {{"mode", "Full"}});
  ASSERT_TRUE(run.wait_phase("Annealing"));
  const json annealing = run.ok("snapshot");
  EXPECT_TRUE(annealing["temperature"].is_number());
  EXPECT_TRUE(annealing["remaining_ms"].is_null());  // no automatic stop
  run.ok("stop");
  const json done = run.wait_idle(5);
  EXPECT_EQ(done["phase"], "Interrompido");
  EXPECT_EQ(done["complete"], true);
  EXPECT_EQ(done["invalid"], false);
  EXPECT_GT(done["wheel_len"].get<std::uint64_t>(), 0u);
  EXPECT_EQ(run.close(), 0);
}

TEST(Stops, DuringTheReductionEndWithTheBestCompleteDesign) {
  Invoker run;
  run.ok("set_params", params(22, 8, 3, 7));
  run.ok("set_options", options(false, 30));  // a slow machine must not reach a time limit first
  // In Full mode a stop that comes just after the reduction's last
  // publication is still seen, by the annealing's first one.
  run.ok("start", {{"mode", "Full"}});
  if (!run.wait_phase("Reduzindo")) {
    GTEST_SKIP() << "the reduction ended before a poll saw it";
  }
  run.ok("stop");
  const json done = run.wait_idle(5);
  EXPECT_EQ(done["phase"], "Interrompido");
  EXPECT_EQ(done["complete"], true);
  EXPECT_EQ(run.close(), 0);
}

// Sets whose games cover about a million formations each: a stop once waited
// for thousands of games of the construction and then for a validation of
// half a minute or more.
TEST(Stops, OfRunsOfWideGamesEndThemWithinSeconds) {
  for (const json& p : {params(40, 12, 5, 7), params(64, 32, 6, 6)}) {
    Invoker run;
    run.ok("set_params", p);
    run.ok("set_options", options(false, 30));
    run.ok("start", {{"mode", "Full"}});
    ASSERT_TRUE(run.wait_phase("Construindo")) << p;
    const auto stopped_at = std::chrono::steady_clock::now();
    run.ok("stop");
    const json done = run.wait_idle(5);
    // Well under a second on an idle machine; a loaded one gets room, still
    // short of the half minute a stop once took.
    EXPECT_LT(std::chrono::steady_clock::now() - stopped_at, std::chrono::seconds(20)) << p;
    EXPECT_EQ(done["phase"], "Interrompido");
    EXPECT_EQ(done["complete"], false);
    EXPECT_GT(done["wheel_len"].get<std::uint64_t>(), 0u);
    EXPECT_EQ(run.close(), 0);
  }
}

TEST(Teardown, ARunnerEndingDuringARunStopsTheEngineAndExitsCleanly) {
  Invoker run;
  run.ok("set_options", options(false, 30));
  run.ok("start", {{"mode", "Full"}});
  ASSERT_TRUE(run.wait_phase("Annealing"));
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(run.close(), 0);
  // Without the cancel the annealing would run for its rounds; the teardown
  // stops it at its next publication.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(20));
}

}  // namespace
}  // namespace zelmor::testing
