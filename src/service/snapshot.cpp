/*
 * Turns the run service into the page's snapshot and writes that snapshot as JSON. build_snapshot
 * reads the service without changing it. From whether a worker exists and what the last progress
 * copy holds, it derives the phase label, sizes, completeness flags, remaining time, enabled
 * actions, suggestion and status. write_snapshot then emits the record key by key, splicing in the
 * text from write_params, write_preview and write_options. Its nested objects are ordered JSON, so
 * their keys keep the order in which they are set.
 */
#include "service/snapshot.hpp"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace zelmor {
namespace {

using ojson = nlohmann::ordered_json;

// An absent value becomes JSON null rather than 0, so the page can tell "none" apart from a zero
// count.
ojson optional_number(const std::optional<std::uint64_t>& value) { return value ? ojson(*value) : ojson(nullptr); }

// Converts seconds to milliseconds, clamped at the largest uint64 instead of wrapping: any secs
// above max/1000 yields max, so a huge time limit still compares as far off.
std::uint64_t saturating_ms(std::uint64_t secs) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  return secs > kMax / 1000 ? kMax : secs * 1000;
}

// Each flag follows from two facts only: whether a run exists and which of the two wheels is
// non-empty; table is set in every case.
EnabledActions enabled_actions(const RunService& s, bool running) {
  const bool wheel = !s.wheel.empty();
  const bool marked = !s.marked.empty();
  EnabledActions e;
  e.run_rule = !running;
  e.run_full = !running;
  e.stop = running;
  e.continue_run = !running && wheel;
  e.table = true;
  e.hits = wheel;
  e.export_ = wheel;
  e.mark = wheel;
  e.restore = !running && marked;
  e.clear = !running && (wheel || marked);
  e.params = !running;
  // Off when no previous parameters are saved or when they equal the current ones.
  e.swap_params = !running && s.prev_params && *s.prev_params != s.params;
  e.options = !running;
  return e;
}

enum class Completeness { None, Complete, Incomplete };

// The current wheel's own completeness, kept with it, unless a run has a
// design of its own to show: its validated result not taken yet, or a
// complete design found (validated at the end). A run that has neither, or
// that ended without a result, says nothing about the wheel.
Completeness completeness(const RunService& s, bool running) {
  const Progress& p = s.progress;
  // Checked first: while running, a non-empty best with complete other than 2 decides, with 1
  // giving Complete and any other value Incomplete.
  if (running && p.complete != 2 && !p.best.empty()) {
    return p.complete == 1 ? Completeness::Complete : Completeness::Incomplete;
  }
  // Otherwise a running engine with a nonzero best_total counts as complete. When neither holds,
  // or no run exists, the wheel's own flag decides, and an empty wheel shows neither complete nor
  // invalid.
  if (running && p.best_total != 0) return Completeness::Complete;
  if (s.wheel.empty()) return Completeness::None;
  return s.wheel_complete ? Completeness::Complete : Completeness::Incomplete;
}

}  // namespace

const char* suggestion_name(Suggestion suggestion) {
  switch (suggestion) {
    case Suggestion::RunFull: return "RunFull";
    case Suggestion::Stop: return "Stop";
    case Suggestion::None: return "None";
  }
  // Reached only for a value outside the three enumerators, which then reads as None.
  return "None";
}

Snapshot build_snapshot(const RunService& s) {
  const Progress& p = s.progress;
  const bool running = s.worker.has_value();
  const std::uint64_t wheel_len = s.wheel.size();

  Snapshot snap;
  snap.params = s.params;
  snap.prev_params = s.prev_params;
  snap.preview = build_preview(s.params);
  snap.options = s.options;
  snap.running = running;
  // The Initial phase gets the preparing label only while a run exists; otherwise the phase's own
  // label is used.
  snap.phase = running && p.phase == Phase::Initial ? "Preparando" : phase_label(p.phase);
  snap.mode = s.mode ? mode_label(*s.mode) : "";
  // Before the engine leaves Initial, and whenever no run exists, the current wheel's length is
  // shown instead of the engine's total.
  snap.total = running && p.phase != Phase::Initial ? p.total : wheel_len;
  // Prefers the run's best complete size, then the wheel length; when both are zero, best stays
  // absent and is written as null.
  if (p.best_total != 0) {
    snap.best = p.best_total;
  } else if (wheel_len != 0) {
    snap.best = wheel_len;
  }
  snap.moved = p.moved;
  snap.moves = p.moves;
  snap.deleted = p.deleted;
  // way, target and temperature are set only in the phase that produces them, so they are null in
  // every other phase and once no run exists.
  if (running && p.phase == Phase::Constructing) {
    snap.way = p.way;
  }
  snap.uncovered = running ? p.uncovered : 0;
  if (running && p.phase == Phase::Annealing) {
    // A zero target is left absent.
    if (p.target != 0) {
      snap.target = p.target;
    }
    snap.temperature = p.temperature;
  }
  snap.max_total = p.max_total;
  const Completeness shown = completeness(s, running);
  snap.complete = shown == Completeness::Complete;
  snap.invalid = shown == Completeness::Incomplete;
  snap.elapsed_ms = duration_ms(p.elapsed);
  // An absent mode also passes, since an empty optional never equals Rule. Example: a 60 s limit
  // with 45000 ms elapsed gives 15000 remaining; past the limit the value is 0 rather than a
  // wrapped number.
  if (running && s.mode != RunMode::Rule && s.options.auto_stop) {
    const std::uint64_t limit = saturating_ms(s.options.time_limit_secs);
    snap.remaining_ms = limit > snap.elapsed_ms ? limit - snap.elapsed_ms : 0;
  }
  snap.wheel_len = wheel_len;
  snap.marked_len = s.marked.size();
  snap.exported = s.exported;
  snap.enabled = enabled_actions(s, running);
  // Stop while running, RunFull when there is no wheel, otherwise no suggestion.
  snap.suggested = running ? Suggestion::Stop : (wheel_len == 0 ? Suggestion::RunFull : Suggestion::None);
  // The running status takes precedence; the out-of-memory message can appear only once no run
  // exists, and the instruction line is shown otherwise.
  if (running) {
    snap.status = "Trabalhando... F5 para parar";
  } else if (p.out_of_memory) {
    // The run left nothing behind: the wheel is the one from before it.
    snap.status = "Memória insuficiente: cálculo interrompido";
  } else {
    snap.status = "Ins parâmetros, F9 regra Ostrand, F8 + annealing";
  }
  snap.wheel_replacements = s.wheel_replacements;
  return snap;
}

// ordered_json emits the keys in the order they are set: v, k, t, m.
std::string write_params(const ParamsDto& params) {
  ojson o;
  o["v"] = params.v;
  o["k"] = params.k;
  o["t"] = params.t;
  o["m"] = params.m;
  return o.dump();
}

std::string write_options(const Options& options) {
  ojson o;
  o["auto_stop"] = options.auto_stop;
  o["time_limit_secs"] = options.time_limit_secs;
  o["warn_clear"] = options.warn_clear;
  o["seed"] = options.seed;
  return o.dump();
}

std::string write_snapshot(const Snapshot& s) {
  // Written key by key so that the preview's own text (with its 128-bit
  // numbers) is spliced in as it stands.
  std::string out = "{";
  // Writes a comma before every field after the first, detected by the buffer holding more than
  // the opening brace; names are inserted raw, without JSON escaping.
  auto field = [&out](const char* name, const std::string& json_text) {
    if (out.size() > 1) {
      out += ',';
    }
    out += '"';
    out += name;
    out += "\":";
    out += json_text;
  };
  auto value = [](const ojson& v) { return v.dump(); };

  field("params", write_params(s.params));
  // A missing previous record is written as the literal null.
  field("prev_params", s.prev_params ? write_params(*s.prev_params) : "null");
  field("preview", write_preview(s.preview));
  field("options", write_options(s.options));
  field("running", value(s.running));
  field("phase", value(s.phase));
  field("mode", value(s.mode));
  field("total", value(s.total));
  field("best", value(optional_number(s.best)));
  field("moved", value(s.moved));
  field("moves", value(s.moves));
  field("deleted", value(s.deleted));
  field("way", value(optional_number(s.way)));
  field("uncovered", value(s.uncovered));
  field("target", value(optional_number(s.target)));
  // A non-finite temperature is written as null, just as an absent one is.
  field("temperature", value(s.temperature && std::isfinite(*s.temperature) ? ojson(*s.temperature) : ojson(nullptr)));
  field("max_total", value(s.max_total));
  field("complete", value(s.complete));
  field("invalid", value(s.invalid));
  field("elapsed_ms", value(s.elapsed_ms));
  field("remaining_ms", value(optional_number(s.remaining_ms)));
  field("wheel_len", value(s.wheel_len));
  field("marked_len", value(s.marked_len));
  field("exported", value(s.exported));

  const EnabledActions& e = s.enabled;
  // ordered_json keeps these keys in insertion order; the member export_ is written under the key
  // export.
  ojson enabled;
  enabled["run_rule"] = e.run_rule;
  enabled["run_full"] = e.run_full;
  enabled["stop"] = e.stop;
  enabled["continue_run"] = e.continue_run;
  enabled["table"] = e.table;
  enabled["hits"] = e.hits;
  enabled["export"] = e.export_;
  enabled["mark"] = e.mark;
  enabled["restore"] = e.restore;
  enabled["clear"] = e.clear;
  enabled["params"] = e.params;
  enabled["swap_params"] = e.swap_params;
  enabled["options"] = e.options;
  field("enabled", value(enabled));
  field("suggested", value(suggestion_name(s.suggested)));
  field("status", value(s.status));
  field("wheel_replacements", value(s.wheel_replacements));
  out += '}';
  return out;
}

}  // namespace zelmor
