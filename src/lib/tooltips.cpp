#include "lib/tooltips.hpp"

#include <array>

namespace zelmor {

namespace {

constexpr const char* kGenerateFirst = "Gere um fechamento primeiro (F9 ou F8).";
constexpr const char* kStopFirst = "Pare o cálculo primeiro (F5).";

// Why each action may be disabled; the running rule applies before the other.
struct Reason {
  const char* idle;     // when not running; null for no reason
  const char* running;  // when running; null to use `idle`
};

struct Action {
  std::string_view id;  // page action id, which is also its enabled flag's name
  const char* help;     // null for the texts built from the state
  bool always;          // never disabled
  Reason reason;
};

constexpr std::array<Action, 15> kActions{{
    {"keys", "Lista de atalhos.", true, {nullptr, nullptr}},
    {"about", "Sobre o Zelmor.", true, {nullptr, nullptr}},
    {"table", "Mostra os jogos do fechamento.", true, {nullptr, nullptr}},
    {"stop", "Interrompe e fica com o melhor fechamento válido encontrado.", false,
     {"Nenhum cálculo rodando.", nullptr}},
    {"hits", "Mostra o melhor acerto garantido para cada formação.", false,
     {kGenerateFirst, nullptr}},
    {"mark", "Guarda uma cópia do fechamento atual.", false, {kGenerateFirst, nullptr}},
    {"clear", "Apaga o fechamento atual e o fechamento marcado.", false,
     {kGenerateFirst, kStopFirst}},
    {"export", "Grava os jogos em TXT ou CSV.", false, {kGenerateFirst, nullptr}},
    {"params", "Define Dezenas, Por jogo, Garantia e Condição.", false, {kStopFirst, nullptr}},
    {"restore", nullptr, false, {"Nada foi marcado ainda (Alt+M).", kStopFirst}},
    {"options", "Parada automática, limite de tempo, aviso ao limpar e semente.", false,
     {kStopFirst, nullptr}},
    {"run_rule", "Gera o fechamento com a regra original. Rápido, termina sozinho.", false,
     {kStopFirst, nullptr}},
    {"run_full",
     "Regra do Ostrand e depois annealing para tirar mais jogos, até o limite de tempo.", false,
     {kStopFirst, nullptr}},
    {"swap_params", nullptr, false, {nullptr, kStopFirst}},
    {"continue_run", "Roda mais annealing a partir do fechamento atual.", false,
     {kGenerateFirst, kStopFirst}},
}};

std::string help_text(const Action& action, const TooltipFacts& facts) {
  if (action.help != nullptr) return action.help;
  if (action.id == "restore") {
    // Always the plural, as the page's status bar has always shown it.
    return "Volta para o fechamento guardado em Marcar (" + std::to_string(facts.marked_len) +
           " jogos).";
  }
  if (!facts.prev_params) return "Nenhum parâmetro anterior.";
  const ParamsDto& p = *facts.prev_params;
  return "Volta para " + std::to_string(p.v) + "/" + std::to_string(p.k) + "/" +
         std::to_string(p.t) + "/" + std::to_string(p.m);
}

}  // namespace

std::string tooltip_text(std::string_view id, const TooltipFacts& facts) {
  for (const Action& action : kActions) {
    if (action.id != id) continue;
    std::string text = help_text(action, facts);
    if (action.always || facts.enabled(action.id)) return text;
    const char* reason =
        facts.running && action.reason.running != nullptr ? action.reason.running : action.reason.idle;
    if (reason != nullptr) {
      text += ' ';
      text += reason;
    }
    return text;
  }
  return {};
}

}  // namespace zelmor
