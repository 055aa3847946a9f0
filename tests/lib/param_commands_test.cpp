// preview_params, set_params, swap_params, set_options, new_seed, restaurar_sessao.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "lib/app_state.hpp"
#include "lib/param_commands.hpp"
#include "lib/support/fake_engine.hpp"
#include "lib/support/recording_reply.hpp"

namespace zelmor {
namespace {

using testing::FakeEngine;
using testing::invoke;
using testing::wait_joined;

// Fills every result field that a change of parameters is expected to clear, so each test can tell
// a kept service from a reset one. The parameters stay at 15/6/4/5, the set the tests treat as the
// one in force.
void give_results(RunService& s) {
  s.wheel = {1, 2};
  s.marked = {3};
  s.samples = {Sample{1, 1, 1, 1}};
  s.progress.total = 7;
  s.exported = true;
  s.mode = RunMode::Full;
}

TEST(SetParams, WithTheParametersInForceKeepsEverything) {
  AppState state;
  give_results(*state.service.lock());
  // "p" is accepted as an object with v, k, t and m here, and as an array in v, k, t, m order
  // below. Sending the set already in force answers "null" and clears nothing.
  EXPECT_EQ(invoke(state, "set_params", R"({"p":{"v":15,"k":6,"t":4,"m":5}})").text, "null");
  auto s = state.service.lock();
  EXPECT_EQ(s->wheel.size(), 2u);
  EXPECT_EQ(s->marked.size(), 1u);
  EXPECT_EQ(s->samples.size(), 1u);
  EXPECT_FALSE(s->prev_params.has_value());
}

TEST(SetParams, AChangeRemembersThePreviousSetAndSwapGoesBackAndForth) {
  AppState state;
  give_results(*state.service.lock());
  EXPECT_EQ(invoke(state, "swap_params").text, "Nenhum parâmetro anterior.");
  EXPECT_TRUE(invoke(state, "set_params", R"({"p":[16,6,4,5]})").ok);
  {
    auto s = state.service.lock();
    EXPECT_EQ(s->params, (ParamsDto{16, 6, 4, 5}));
    // A real change keeps the old set in prev_params and clears the wheel, marks, samples,
    // progress total, exported flag and mode.
    EXPECT_EQ(s->prev_params, (ParamsDto{15, 6, 4, 5}));
    EXPECT_TRUE(s->wheel.empty() && s->marked.empty() && s->samples.empty());
    EXPECT_EQ(s->progress.total, 0u);
    EXPECT_FALSE(s->exported);
    EXPECT_FALSE(s->mode.has_value());
    give_results(*s);
  }
  // swap exchanges params and prev_params and clears the results again, so two swaps return to
  // 16/6/4/5.
  EXPECT_EQ(invoke(state, "swap_params").text, "null");
  {
    auto s = state.service.lock();
    EXPECT_EQ(s->params, (ParamsDto{15, 6, 4, 5}));
    EXPECT_EQ(s->prev_params, (ParamsDto{16, 6, 4, 5}));
    EXPECT_TRUE(s->wheel.empty() && s->marked.empty());
  }
  EXPECT_EQ(invoke(state, "swap_params").text, "null");
  EXPECT_EQ(state.service.lock()->params, (ParamsDto{16, 6, 4, 5}));
}

TEST(SetParams, RefusesWithTheFirstBrokenRuleAndChangesNothing) {
  struct Case {
    const char* p;
    const char* error;
  };
  // Each case breaks the first rule that is checked. [2,0,0,0] breaks every rule but reports only
  // the range of Dezenas. C(64,32) is far above 120 million.
  for (const Case& c : {
           Case{"[65,6,4,5]", "Dezenas deve ficar entre 3 e 64"},
           Case{"[2,0,0,0]", "Dezenas deve ficar entre 3 e 64"},
           Case{"[15,15,4,5]", "Por jogo deve ficar entre 1 e Dezenas-1"},
           Case{"[15,6,7,7]", "Garantia deve ficar entre 1 e Por jogo"},
           Case{"[15,6,4,15]", "Condição deve ficar entre Garantia e Dezenas-1"},
           Case{"[64,6,4,32]", "C(Dezenas,Condição) acima de 120 milhões de formações"},
       }) {
    AppState state;
    give_results(*state.service.lock());
    const auto out = invoke(state, "set_params", std::string(R"({"p":)") + c.p + "}");
    EXPECT_FALSE(out.ok) << c.p;
    EXPECT_EQ(out.text, c.error) << c.p;
    auto s = state.service.lock();
    // A refusal leaves both the parameters and the wheel as they were.
    EXPECT_EQ(s->params, (ParamsDto{15, 6, 4, 5}));
    EXPECT_EQ(s->wheel.size(), 2u);
  }
}

TEST(ParamCommands, DuringARunRefuseOrDoNothing) {
  AppState state;
  FakeEngine engine;
  {
    auto s = state.service.lock();
    // A previous set exists before the run, yet swap_params below still answers as though there
    // were none.
    s->prev_params = ParamsDto{16, 6, 4, 5};
    ASSERT_EQ(start_run(*s, RunMode::Full, engine.main()), std::nullopt);
  }
  // Invalid parameters get the run's refusal, not a validation text.
  EXPECT_EQ(invoke(state, "set_params", R"({"p":[65,6,4,5]})").text, "Pare o cálculo antes de mudar os parâmetros.");
  EXPECT_EQ(invoke(state, "swap_params").text, "Nenhum parâmetro anterior.");
  // Both commands answer "null" during the run. The checks below show the parameters untouched and
  // the options from set_options in force.
  EXPECT_EQ(invoke(state, "restaurar_sessao", R"({"p":[20,6,4,5],"o":[false,5,false,1]})").text, "null");
  EXPECT_EQ(invoke(state, "set_options", R"({"o":[true,60,false,8]})").text, "null");
  engine.release = true;
  auto s = state.service.lock();
  // The engine ended, but until a refresh joins it the run still exists.
  while (!s->worker->finished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(set_params(*s, {17, 6, 4, 5}), kStopBeforeParams);
  EXPECT_EQ(s->params, (ParamsDto{15, 6, 4, 5}));
  EXPECT_EQ(s->options, (Options{true, 60, false, 8}));
  // The request's 30 s time limit comes from the options in force at start; the 60 set during the
  // run does not reach it.
  EXPECT_EQ(engine.next_request().time_limit, std::chrono::seconds(30));  // the run keeps its own copy
  wait_joined(*s);
}

TEST(RestaurarSessao, TheSettingsTheServiceHoldsAlreadyKeepItsResults) {
  AppState state;
  give_results(*state.service.lock());
  const auto wheel = state.service.lock()->wheel;
  // These are the parameters and options the service already holds, so the wheel survives.
  EXPECT_EQ(invoke(state, "restaurar_sessao", R"({"p":[15,6,4,5],"o":[true,30,true,59087]})").text, "null");
  EXPECT_EQ(state.service.lock()->wheel, wheel);
  EXPECT_FALSE(wheel.empty());
}

TEST(RestaurarSessao, WhenIdleBuildsAFreshServiceFromTheSavedSettings) {
  AppState state;
  {
    auto s = state.service.lock();
    give_results(*s);
    s->prev_params = ParamsDto{16, 6, 4, 5};
  }
  // The old shared state is captured to show it is replaced, and that its cancel flag is set so
  // anything still holding it stops.
  const auto old_shared = state.service.lock()->shared;
  EXPECT_EQ(invoke(state, "restaurar_sessao", R"({"p":[20,7,5,6],"o":[false,5,false,1]})").text, "null");
  auto s = state.service.lock();
  EXPECT_EQ(s->params, (ParamsDto{20, 7, 5, 6}));
  EXPECT_EQ(s->options, (Options{false, 5, false, 1}));
  EXPECT_FALSE(s->prev_params.has_value());
  EXPECT_TRUE(s->wheel.empty() && s->marked.empty() && s->samples.empty());
  EXPECT_NE(s->shared, old_shared);
  EXPECT_TRUE(old_shared->cancel.load());
}

TEST(RestaurarSessao, InvalidSavedParametersFallBackToTheCurrentOnesWhileTheOptionsApply) {
  AppState state;
  // 99 is outside 3 to 64, so the parameters stay at 15/6/4/5 while the saved options still apply.
  EXPECT_EQ(invoke(state, "restaurar_sessao", R"({"p":[99,6,4,5],"o":[true,7,true,2]})").text, "null");
  auto s = state.service.lock();
  EXPECT_EQ(s->params, (ParamsDto{15, 6, 4, 5}));
  EXPECT_EQ(s->options, (Options{true, 7, true, 2}));
}

// A page loaded again pushes its saved session once more, which another
// window of the program may have changed meanwhile; the wheel must survive.
TEST(RestaurarSessao, IsTakenOnceInTheProgramsLifeAndNotAfterASnapshotWentOut) {
  // other differs from the first push in both parameters and options, so any effect it has would
  // show in every check below.
  const char* other = R"({"p":[20,7,5,6],"o":[false,5,false,1]})";
  struct Case {
    const char* name;
    std::vector<std::string> before;  // the commands that come first
  };
  const Case cases[] = {
      {"after an earlier push", {"restaurar_sessao"}},
      {"after a push during a run", {"start", "restaurar_sessao", "stop"}},
      {"after a snapshot, with no push before it", {"snapshot"}},
  };
  for (const Case& c : cases) {
    AppState state;
    FakeEngine engine;
    // start and stop go straight through start_run and wait_joined, while the other commands go
    // through invoke.
    for (const std::string& cmd : c.before) {
      if (cmd == "restaurar_sessao") {
        ASSERT_EQ(invoke(state, cmd, R"({"p":[15,6,4,5],"o":[true,30,true,59087]})").text, "null") << c.name;
      } else if (cmd == "start") {
        ASSERT_EQ(start_run(*state.service.lock(), RunMode::Full, engine.main()), std::nullopt) << c.name;
      } else if (cmd == "stop") {
        engine.release = true;
        wait_joined(*state.service.lock());
      } else {
        ASSERT_TRUE(invoke(state, cmd).ok) << c.name;
      }
    }
    // The results are given after the earlier steps, so a rebuilt service would show an empty
    // wheel.
    give_results(*state.service.lock());
    EXPECT_EQ(invoke(state, "restaurar_sessao", other).text, "null") << c.name;
    auto s = state.service.lock();
    EXPECT_EQ(s->params, (ParamsDto{15, 6, 4, 5})) << c.name;
    EXPECT_EQ(s->options, (Options{true, 30, true, 59087})) << c.name;
    EXPECT_EQ(s->wheel.size(), 2u) << c.name;
    EXPECT_EQ(s->marked.size(), 1u) << c.name;
  }
}

TEST(NewSeed, IsBelowAMillionAndStoredAloneInTheOptions) {
  AppState state;
  state.service.lock()->options = Options{false, 9, false, 123456789};
  const auto out = invoke(state, "new_seed");
  ASSERT_TRUE(out.ok);
  const auto seed = std::stoull(out.text);
  EXPECT_LT(seed, 1'000'000u);
  // Only the seed field changes; the other options keep their values.
  EXPECT_EQ(state.service.lock()->options, (Options{false, 9, false, seed}));
}

TEST(NewSeed, FollowsTheFileTimeFormula) {
  constexpr std::int64_t kEpoch = 116'444'736'000'000'000;
  // Any time before kEpoch gives 1 and kEpoch itself gives 0. After it, n = (t - kEpoch) * 100 and
  // the seed is (n ^ (n >> 17)) % 1,000,000.
  EXPECT_EQ(seed_from_file_time(0), 1u);
  EXPECT_EQ(seed_from_file_time(kEpoch - 1), 1u);
  EXPECT_EQ(seed_from_file_time(kEpoch), 0u);
  const std::uint64_t n = 12'345'678'901ULL * 100;
  EXPECT_EQ(seed_from_file_time(kEpoch + 12'345'678'901), (n ^ (n >> 17)) % 1'000'000);
  EXPECT_GE(file_time_now(), kEpoch);
}

// This thread holds the service lock for the whole test, so preview_params and app_version must
// answer without taking it, or invoke would block. 70 numbers is out of range, yet the answer is
// ok, with valid set to false.
TEST(PreviewParams, AnswersWhileAnotherThreadHoldsTheMainLock) {
  AppState state;
  auto held = state.service.lock();
  const auto out = invoke(state, "preview_params", R"({"p":[70,6,4,5]})");
  EXPECT_TRUE(out.ok);
  EXPECT_EQ(nlohmann::json::parse(out.text)["valid"], false);
  EXPECT_EQ(invoke(state, "app_version").text, "\"0.1.1\"");
}

}  // namespace
}  // namespace zelmor
