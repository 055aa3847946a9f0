/*
 * Drives the tooltip_for, mark, restore, clear and snapshot commands through the real router,
 * setting the service's state under its lock between calls. games builds wheels of distinct games,
 * tooltip unwraps the JSON string answer, and finish_rule_run leaves a run ended but not yet
 * joined, for a later snapshot to take. Tooltips here come from the service's own state, and the
 * marking commands are checked for the copies they keep, their refusals and the wheel replacement
 * count.
 */
#include <gtest/gtest.h>

#include "lib/support/command_call.hpp"

namespace zelmor {
namespace {

using command_testing::call;
using command_testing::err;
using command_testing::ok;
using command_testing::Result;

Wheel games(std::size_t n) {
  Wheel wheel;
  // Game i is 0b111 shifted left by i, so games 0, 1 and 2 are 7, 14 and 28, and no two games in a
  // wheel are equal.
  for (std::size_t i = 0; i < n; ++i) wheel.push_back(0b111 << i);
  return wheel;
}

std::string tooltip(AppState& state, const std::string& id) {
  // The id is dumped as a JSON string, so quotes or backslashes in it still make valid arguments.
  Result r = call(state, "tooltip_for", R"({"id":)" + nlohmann::json(id).dump() + "}");
  EXPECT_TRUE(r.ok) << r.text;
  // A rejection yields an empty text, after the expectation above has already failed.
  return r.ok ? nlohmann::json::parse(r.text).get<std::string>() : "";
}

// A rule run whose engine has published a wheel of n games and ended; no
// snapshot has joined it yet.
void finish_rule_run(AppState& state, std::size_t n) {
  {
    auto service = state.service.lock();
    // start_run answers nullopt on success, so ASSERT_FALSE means the run was accepted; the engine
    // publishes its whole result in one locked step.
    ASSERT_FALSE(start_run(*service, RunMode::Rule, [n](RunRequest request) {
      std::lock_guard guard(request.shared->lock);
      request.shared->progress.best = games(n);
      request.shared->progress.total = n;
      request.shared->progress.phase = Phase::Done;
    }));
  }
  while (!state.service.lock()->worker->finished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

constexpr const char* kGenerate = " Gere um fechamento primeiro (F9 ou F8).";
constexpr const char* kStop = " Pare o cálculo primeiro (F5).";

TEST(TooltipCommand, IdleWithNothingExplainsWhatToDoFirst) {
  AppState state;
  const struct {
    const char* id;
    std::string text;
  } cases[] = {
      {"stop", "Interrompe e fica com o melhor fechamento válido encontrado. Nenhum cálculo rodando."},
      {"hits", std::string("Mostra o melhor acerto garantido para cada formação.") + kGenerate},
      {"restore", "Volta para o fechamento guardado em Marcar (0 jogos). Nada foi marcado ainda (Alt+M)."},
      {"clear", std::string("Apaga o fechamento atual e o fechamento marcado.") + kGenerate},
      {"continue_run", std::string("Roda mais annealing a partir do fechamento atual.") + kGenerate},
      {"run_rule", "Gera o fechamento com a regra original. Rápido, termina sozinho."},
      {"run_full", "Regra do Ostrand e depois annealing para tirar mais jogos, até o limite de tempo."},
      {"params", "Define Dezenas, Por jogo, Garantia e Condição."},
      {"options", "Parada automática, limite de tempo, aviso ao limpar e semente."},
      {"keys", "Lista de atalhos."},
      {"about", "Sobre o Zelmor."},
      {"table", "Mostra os jogos do fechamento."},
      {"swap_params", "Nenhum parâmetro anterior."},
      {"exit", ""},
      {"", ""},
      {"Stop", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(tooltip(state, c.id), c.text) << c.id;
  // A missing id and an id of the wrong type are rejected with the shell's argument error text
  // before any tooltip is looked up.
  EXPECT_EQ(call(state, "tooltip_for", "{}"),
            err("invalid args `id` for command `tooltip_for`: command tooltip_for missing required key id"));
  EXPECT_EQ(call(state, "tooltip_for", R"({"id":5})"),
            err("invalid args `id` for command `tooltip_for`: invalid type: integer `5`, expected a string"));
}

TEST(TooltipCommand, DuringARunTheStateBeforeTheRunStillCounts) {
  AppState state;
  {
    auto service = state.service.lock();
    service->wheel = games(4);
    service->marked = games(3);
    service->prev_params = ParamsDto{16, 6, 4, 5};
  }
  // The idle run publishes nothing, so the wheel, marked copy and previous parameters set before
  // it are the state the texts describe, each disabled action with the stop reason.
  command_testing::start_idle_run(state);
  const struct {
    const char* id;
    std::string text;
  } cases[] = {
      {"params", std::string("Define Dezenas, Por jogo, Garantia e Condição.") + kStop},
      {"options", std::string("Parada automática, limite de tempo, aviso ao limpar e semente.") + kStop},
      {"run_rule", std::string("Gera o fechamento com a regra original. Rápido, termina sozinho.") + kStop},
      {"run_full",
       std::string("Regra do Ostrand e depois annealing para tirar mais jogos, até o limite de tempo.") + kStop},
      {"clear", std::string("Apaga o fechamento atual e o fechamento marcado.") + kStop},
      {"continue_run", std::string("Roda mais annealing a partir do fechamento atual.") + kStop},
      {"restore", std::string("Volta para o fechamento guardado em Marcar (3 jogos).") + kStop},
      {"swap_params", std::string("Volta para 16/6/4/5") + kStop},
      {"hits", "Mostra o melhor acerto garantido para cada formação."},
      {"mark", "Guarda uma cópia do fechamento atual."},
      {"export", "Grava os jogos em TXT ou CSV."},
      {"stop", "Interrompe e fica com o melhor fechamento válido encontrado."},
  };
  for (const auto& c : cases) EXPECT_EQ(tooltip(state, c.id), c.text) << c.id;
}

TEST(TooltipCommand, SwapAndRestoreTextsFollowTheKeptState) {
  AppState state;
  {
    auto service = state.service.lock();
    service->marked = games(7);
    // Equal previous parameters leave swap disabled, yet the text names them without a reason.
    service->prev_params = ParamsDto{15, 6, 4, 5};  // equal to the current ones: disabled
  }
  EXPECT_EQ(tooltip(state, "restore"), "Volta para o fechamento guardado em Marcar (7 jogos).");
  EXPECT_EQ(tooltip(state, "swap_params"), "Volta para 15/6/4/5");
  // Previous parameters changed directly on the service show up in the next tooltip.
  state.service.lock()->prev_params = ParamsDto{9, 3, 2, 3};
  EXPECT_EQ(tooltip(state, "swap_params"), "Volta para 9/3/2/3");
}

TEST(MarkingCommands, MarkRestoreAndClearKeepIndependentCopies) {
  AppState state;
  // With no wheel and no marked copy, each of the three commands is refused with its own text.
  EXPECT_EQ(call(state, "mark"), err("Gere um fechamento primeiro (F9 ou F8)."));
  EXPECT_EQ(call(state, "restore"), err("Nenhum fechamento marcado."));
  EXPECT_EQ(call(state, "clear"), err("Nada para limpar agora."));

  state.service.lock()->wheel = games(10);
  // mark answers the number of games it copied.
  EXPECT_EQ(call(state, "mark"), ok("10"));
  {
    // A run's 8-game result replaces the wheel; the marked copy stays.
    auto service = state.service.lock();
    service->wheel = games(8);
    service->exported = true;
    service->samples.push_back(Sample{5, 8, 8, 0});
  }
  // restore ignores its arguments, puts back a copy of the marked wheel and clears the exported
  // flag, but keeps the samples.
  EXPECT_EQ(call(state, "restore", R"({"ignored":1})"), ok("10"));
  {
    auto service = state.service.lock();
    EXPECT_EQ(service->wheel, games(10));
    EXPECT_EQ(service->marked, games(10));
    EXPECT_FALSE(service->exported);
    EXPECT_EQ(service->samples.size(), 1u);  // the last run's view stays
    // Shortening the wheel leaves the marked copy at 10 games, so the two are separate copies.
    service->wheel.pop_back();
    EXPECT_EQ(service->marked.size(), 10u);
  }

  // clear empties the wheel, the marked copy and the samples, but keeps the parameters.
  EXPECT_EQ(call(state, "clear"), ok("null"));
  EXPECT_EQ(call(state, "restore"), err("Nenhum fechamento marcado."));
  auto service = state.service.lock();
  EXPECT_TRUE(service->wheel.empty());
  EXPECT_TRUE(service->marked.empty());
  EXPECT_TRUE(service->samples.empty());
  EXPECT_EQ((service->params), (ParamsDto{15, 6, 4, 5}));
}

TEST(MarkingCommands, ClearSucceedsWithEitherWheelAlone) {
  AppState state;
  state.service.lock()->wheel = games(2);
  // A wheel alone is enough for clear to succeed.
  EXPECT_EQ(call(state, "clear"), ok("null"));
  {
    auto service = state.service.lock();
    service->marked = games(2);
    service->mode = RunMode::Full;
    service->exported = true;
    service->prev_params = ParamsDto{16, 6, 4, 5};
  }
  // A marked copy alone is also enough; clear resets the mode and the exported flag but keeps the
  // previous parameters.
  EXPECT_EQ(call(state, "clear"), ok("null"));
  auto service = state.service.lock();
  EXPECT_TRUE(service->marked.empty());
  EXPECT_FALSE(service->mode.has_value());
  EXPECT_FALSE(service->exported);
  EXPECT_EQ(service->prev_params, (ParamsDto{16, 6, 4, 5}));
}

TEST(MarkingCommands, DuringARunOnlyMarkIsAllowed) {
  AppState state;
  command_testing::start_idle_run(state);
  // Even during a run, mark is refused while the wheel is empty.
  EXPECT_EQ(call(state, "mark"), err("Gere um fechamento primeiro (F9 ou F8)."));
  {
    auto service = state.service.lock();
    service->wheel = games(5);
    service->marked = games(3);
  }
  // Restore and clear are refused during the run although a marked copy and a wheel exist.
  EXPECT_EQ(call(state, "restore"), err("Nenhum fechamento marcado."));
  EXPECT_EQ(call(state, "clear"), err("Nada para limpar agora."));
  // Mark succeeds during the run once there is a wheel, and copies all 5 games.
  EXPECT_EQ(call(state, "mark"), ok("5"));
  auto service = state.service.lock();
  EXPECT_EQ(service->wheel.size(), 5u);
  EXPECT_EQ(service->marked.size(), 5u);
}

TEST(MarkingCommands, AFinishedRunCountsUntilASnapshotTakesItsResult) {
  AppState state;
  state.service.lock()->marked = games(3);
  finish_rule_run(state, 4);
  // A run that has ended but not been joined still counts as running, so restore and clear are
  // refused.
  EXPECT_EQ(call(state, "restore"), err("Nenhum fechamento marcado."));
  EXPECT_EQ(call(state, "clear"), err("Nada para limpar agora."));

  // The snapshot joins the run and takes its 4-game wheel, after which restore and clear are
  // allowed again.
  ASSERT_TRUE(call(state, "snapshot").ok);
  EXPECT_EQ(state.service.lock()->wheel, games(4));
  EXPECT_EQ(call(state, "restore"), ok("3"));
  EXPECT_EQ(call(state, "clear"), ok("null"));
}

// The page tells a new wheel from the old one by this count alone when both
// have the same length, so every path that puts another wheel in place counts.
TEST(MarkingCommands, EveryReplacementOfTheWheelIsCountedAndMarkingIsNot) {
  AppState state;
  // Each snapshot call also joins any ended run before the counter is read from its JSON.
  auto replacements = [&state] {
    Result r = call(state, "snapshot");
    EXPECT_TRUE(r.ok) << r.text;
    return nlohmann::json::parse(r.text)["wheel_replacements"].get<std::uint64_t>();
  };
  finish_rule_run(state, 4);
  // The first snapshot takes the run's wheel, which counts as one replacement.
  EXPECT_EQ(replacements(), 1u);  // this snapshot joined the run and took its wheel
  EXPECT_EQ(call(state, "mark"), ok("4"));
  // Marking copies the wheel but does not replace it, so the count stays at 1.
  EXPECT_EQ(replacements(), 1u);
  EXPECT_EQ(call(state, "restore"), ok("4"));  // the same length, another wheel for all the page knows
  EXPECT_EQ(replacements(), 2u);
  EXPECT_EQ(call(state, "clear"), ok("null"));
  // Clearing leaves an empty wheel in place, which counts as another replacement.
  EXPECT_EQ(replacements(), 3u);
}

}  // namespace
}  // namespace zelmor
