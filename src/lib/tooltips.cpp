/*
 * Builds the tooltip for a page action from a fixed table. The help text is either fixed or, for
 * restore and swap_params, built from the snapshot. When the action's enabled flag in the snapshot
 * is false, one reason is appended: the running reason while a run is on, otherwise the idle one.
 * tooltip_for builds a fresh snapshot from the service before each lookup.
 */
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
  std::string_view id;            // page action id
  const char* help;               // null for the texts built from the state
  bool EnabledActions::*enabled;  // its flag; null when never disabled
  Reason reason;
};

// Fifteen actions, searched linearly by id. Actions whose enabled pointer is null (keys, about,
// table) never get a reason appended.
constexpr std::array<Action, 15> kActions{{
    {"keys", "Lista de atalhos.", nullptr, {nullptr, nullptr}},
    {"about", "Sobre o Zelmor.", nullptr, {nullptr, nullptr}},
    {"table", "Mostra os jogos do fechamento.", nullptr, {nullptr, nullptr}},
    {"stop",
     "Interrompe e fica com o melhor fechamento válido encontrado.",
     &EnabledActions::stop,
     {"Nenhum cálculo rodando.", nullptr}},
    {"hits", "Mostra o melhor acerto garantido para cada formação.", &EnabledActions::hits, {kGenerateFirst, nullptr}},
    {"mark", "Guarda uma cópia do fechamento atual.", &EnabledActions::mark, {kGenerateFirst, nullptr}},
    {"clear", "Apaga o fechamento atual e o fechamento marcado.", &EnabledActions::clear, {kGenerateFirst, kStopFirst}},
    {"export", "Grava os jogos em TXT ou CSV.", &EnabledActions::export_, {kGenerateFirst, nullptr}},
    {"params", "Define Dezenas, Por jogo, Garantia e Condição.", &EnabledActions::params, {kStopFirst, nullptr}},
    {"restore", nullptr, &EnabledActions::restore, {"Nada foi marcado ainda (Alt+M).", kStopFirst}},
    {"options",
     "Parada automática, limite de tempo, aviso ao limpar e semente.",
     &EnabledActions::options,
     {kStopFirst, nullptr}},
    {"run_rule",
     "Gera o fechamento com a regra original. Rápido, termina sozinho.",
     &EnabledActions::run_rule,
     {kStopFirst, nullptr}},
    {"run_full",
     "Regra do Ostrand e depois annealing para tirar mais jogos, até o limite de tempo.",
     &EnabledActions::run_full,
     {kStopFirst, nullptr}},
    {"swap_params", nullptr, &EnabledActions::swap_params, {nullptr, kStopFirst}},
    {"continue_run",
     "Roda mais annealing a partir do fechamento atual.",
     &EnabledActions::continue_run,
     {kGenerateFirst, kStopFirst}},
}};

std::string help_text(const Action& action, const Snapshot& snapshot) {
  // In the table only restore and swap_params have null help, so the code after the restore branch
  // builds swap_params' text.
  if (action.help != nullptr) return action.help;
  if (action.id == "restore") {
    // Always the plural, as the page's status bar has always shown it.
    return "Volta para o fechamento guardado em Marcar (" + std::to_string(snapshot.marked_len) + " jogos).";
  }
  // The same text as kNoPreviousParams.
  if (!snapshot.prev_params) return "Nenhum parâmetro anterior.";
  const ParamsDto& p = *snapshot.prev_params;
  // Parameters 25/15/14/15 read "Volta para 25/15/14/15".
  return "Volta para " + std::to_string(p.v) + "/" + std::to_string(p.k) + "/" + std::to_string(p.t) + "/" +
         std::to_string(p.m);
}

}  // namespace

std::string tooltip_text(std::string_view id, const Snapshot& snapshot) {
  for (const Action& action : kActions) {
    if (action.id != id) continue;
    std::string text = help_text(action, snapshot);
    // The pointer to member picks the action's own flag out of snapshot.enabled.
    if (action.enabled == nullptr || snapshot.enabled.*action.enabled) return text;
    const char* reason =
        snapshot.running && action.reason.running != nullptr ? action.reason.running : action.reason.idle;
    if (reason != nullptr) {
      text += ' ';
      text += reason;
    }
    return text;
  }
  // An unknown id gives an empty tooltip.
  return {};
}

std::string tooltip_for(const RunService& service, std::string_view id) {
  // Builds a whole snapshot for a single tooltip.
  return tooltip_text(id, build_snapshot(service));
}

}  // namespace zelmor
