/*
 * Checks tooltip_text against snapshots built by facts, which fills only the fields the texts read
 * and sets the enabled flags by the rules a real snapshot follows. Each id has a fixed
 * description, and when its action is disabled a reason is usually appended: generate a wheel
 * first when there is none, or stop first while a run is on. Ids that are not listed, including a
 * differently cased one, give an empty text.
 */
#include "lib/tooltips.hpp"

#include <gtest/gtest.h>

#include "service/snapshot.hpp"

namespace zelmor {
namespace {

// A snapshot with the enabled flags of the given state, set as the snapshot's
// rules give them.
Snapshot facts(bool running, bool wheel, std::uint64_t marked_len, std::optional<ParamsDto> prev = std::nullopt,
               ParamsDto params = {15, 6, 4, 5}) {
  Snapshot s;
  s.params = params;
  s.prev_params = prev;
  s.running = running;
  // Any non-zero length stands for having a wheel; the texts never show it.
  s.wheel_len = wheel ? 5 : 0;
  s.marked_len = marked_len;
  EnabledActions& e = s.enabled;
  // Changing parameters or options and starting either run are allowed only while idle; stop is
  // allowed only while running.
  e.run_rule = e.run_full = e.params = e.options = !running;
  e.stop = running;
  e.continue_run = !running && wheel;
  // Hits, export and mark need only a wheel, so they stay enabled during a run.
  e.hits = e.export_ = e.mark = wheel;
  e.restore = !running && marked_len > 0;
  e.clear = !running && (wheel || marked_len > 0);
  // Swapping needs previous parameters that differ from the current ones.
  e.swap_params = !running && prev && !(*prev == params);
  return s;
}

// Both reasons start with a space because they are appended directly to a description.
constexpr const char* kGenerate = " Gere um fechamento primeiro (F9 ou F8).";
constexpr const char* kStop = " Pare o cálculo primeiro (F5).";

TEST(Tooltips, IdleWithoutAWheelExplainsWhatToDoFirst) {
  const Snapshot idle = facts(false, false, 0);
  struct Case {
    const char* id;
    std::string text;
  };
  const Case cases[] = {
      {"stop", "Interrompe e fica com o melhor fechamento válido encontrado. Nenhum cálculo rodando."},
      {"hits", std::string("Mostra o melhor acerto garantido para cada formação.") + kGenerate},
      {"mark", std::string("Guarda uma cópia do fechamento atual.") + kGenerate},
      {"export", std::string("Grava os jogos em TXT ou CSV.") + kGenerate},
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
  for (const Case& c : cases) EXPECT_EQ(tooltip_text(c.id, idle), c.text) << c.id;
}

TEST(Tooltips, RunningWithAWheelAndAMarkedWheelAsksToStopFirst) {
  // Running, with a wheel, 3 marked games and previous parameters 16/6/4/5 that differ from the
  // current 15/6/4/5.
  const Snapshot running = facts(true, true, 3, ParamsDto{16, 6, 4, 5});
  struct Case {
    const char* id;
    std::string text;
  };
  const Case cases[] = {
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
  // Hits, mark, export and stop are enabled here, so their texts carry no reason.
  for (const Case& c : cases) EXPECT_EQ(tooltip_text(c.id, running), c.text) << c.id;
}

TEST(Tooltips, SwapAndRestoreTextsFollowTheState) {
  // Disabled because the previous parameters equal the current ones, yet no reason.
  EXPECT_EQ(tooltip_text("swap_params", facts(false, true, 0, ParamsDto{15, 6, 4, 5})), "Volta para 15/6/4/5");
  // Differing previous parameters give the same text, now with swap enabled.
  EXPECT_EQ(tooltip_text("swap_params", facts(false, true, 0, ParamsDto{16, 7, 4, 5})), "Volta para 16/7/4/5");
  EXPECT_EQ(tooltip_text("restore", facts(false, false, 7)), "Volta para o fechamento guardado em Marcar (7 jogos).");
  // The count is written as it is, without a singular form for one game.
  EXPECT_EQ(tooltip_text("restore", facts(false, false, 1)), "Volta para o fechamento guardado em Marcar (1 jogos).");
}

}  // namespace
}  // namespace zelmor
