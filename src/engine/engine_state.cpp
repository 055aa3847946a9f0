#include "engine/engine_state.hpp"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <new>
#include <numeric>

#include "engine/covered_walk.hpp"
#include "engine/subset_walk.hpp"

namespace zelmor {

namespace {

bool before(NumberMask a, NumberMask b) { return wheel_before(a, b); }

void settle_deferred(EngineState& state);

// Notes a change of the design for the patching of best; a log longer than a
// fraction of the design costs more than a fresh sort and is dropped (after
// a deferred best has taken in its part).
void note_change(EngineState& state, std::vector<NumberMask>& log, NumberMask game) {
  log.push_back(game);
  const auto too_long = [&] { return state.came.size() + state.gone.size() > 32 + state.game_count / 8; };
  if (!too_long()) return;
  if (state.best_deferred) settle_deferred(state);
  if (!too_long()) return;
  state.best_is_design = false;
  state.came.clear();
  state.gone.clear();
}

// base with the games of came added and those of gone taken out, in Wheel
// order (came and gone are sorted in place); false when gone does not fit
// base.
bool patch(const Wheel& base, std::vector<NumberMask>& came, std::vector<NumberMask>& gone, Wheel& out) {
  std::sort(came.begin(), came.end(), before);
  std::sort(gone.begin(), gone.end(), before);
  // A game that came and went again cancels out.
  std::size_t c = 0, g = 0, kept_came = 0, kept_gone = 0;
  while (c < came.size() || g < gone.size()) {
    if (c < came.size() && g < gone.size() && came[c] == gone[g]) {
      ++c;
      ++g;
    } else if (g == gone.size() || (c < came.size() && before(came[c], gone[g]))) {
      came[kept_came++] = came[c++];
    } else {
      gone[kept_gone++] = gone[g++];
    }
  }
  came.resize(kept_came);
  gone.resize(kept_gone);
  out.clear();
  out.reserve(base.size() + came.size());
  // The log is short and base long: the runs of base between the changes
  // are found by binary search and copied whole.
  auto from = base.begin();
  c = 0;
  g = 0;
  while (c < came.size() || g < gone.size()) {
    if (g < gone.size()) {
      const auto at = std::lower_bound(from, base.end(), gone[g], before);
      if (at == base.end() || *at != gone[g]) return false;
      if (c == came.size() || !before(came[c], *at)) {
        out.insert(out.end(), from, at);
        from = at + 1;
        ++g;
        continue;
      }
    }
    const auto at = std::upper_bound(from, base.end(), came[c], before);
    out.insert(out.end(), from, at);
    out.push_back(came[c++]);
    from = at;
  }
  out.insert(out.end(), from, base.end());
  return true;
}

// best with the logged changes applied; false when the log does not fit best
// (then the caller sorts the design afresh).
bool patch_best(EngineState& state, Wheel& out) {
  return patch(state.best, state.came, state.gone, out) && out.size() == state.game_count;
}

// Brings best up to the deferred record: the log's entries before the marks
// go into best, those after them stay as the log since.
void settle_deferred(EngineState& state) {
  state.best_deferred = false;
  std::vector<NumberMask> came_since(state.came.begin() + static_cast<std::ptrdiff_t>(state.came_mark),
                                     state.came.end());
  std::vector<NumberMask> gone_since(state.gone.begin() + static_cast<std::ptrdiff_t>(state.gone_mark),
                                     state.gone.end());
  state.came.resize(state.came_mark);
  state.gone.resize(state.gone_mark);
  Wheel patched;
  if (!patch(state.best, state.came, state.gone, patched) || patched.size() != state.best_total) {
    // The design of that moment is today's without what came since and with what went.
    Wheel today = sorted_games(state);
    std::vector<NumberMask> came_back = gone_since;
    std::vector<NumberMask> gone_again = came_since;
    patch(today, came_back, gone_again, patched);
  }
  state.best = std::move(patched);
  state.came = std::move(came_since);
  state.gone = std::move(gone_since);
}

}  // namespace

namespace {

// Entries filled between two looks at the cancel flag: a few milliseconds.
constexpr std::size_t kFillChunk = std::size_t{1} << 20;

// Fills the per-formation lists a chunk at a time; false when `cancel` was
// found set between two chunks (a set of one chunk never looks).
bool fill_formation_lists(EngineState& state, std::size_t count, const std::atomic<bool>* cancel) {
  state.cover_count.reserve(count);
  state.cover_xor.reserve(count);
  state.uncovered.reserve(count);
  state.uncovered_pos.reserve(count);
  for (std::size_t done = 0; done < count;) {
    if (done != 0 && cancel != nullptr && cancel->load(std::memory_order_relaxed)) return false;
    const std::size_t end = std::min(count, done + kFillChunk);
    state.cover_count.resize(end, 0);
    state.cover_xor.resize(end, 0);
    state.uncovered.resize(end);
    std::iota(state.uncovered.begin() + static_cast<std::ptrdiff_t>(done), state.uncovered.end(),
              static_cast<std::uint32_t>(done));
    state.uncovered_pos.resize(end);
    std::iota(state.uncovered_pos.begin() + static_cast<std::ptrdiff_t>(done), state.uncovered_pos.end(),
              static_cast<std::uint32_t>(done));
    done = end;
  }
  return true;
}

std::optional<EngineState> build_engine_state(const ParamsDto& params, std::uint64_t seed, std::uint64_t memory_limit,
                                              const std::atomic<bool>* cancel) {
  EngineState state;
  // The run's time counts its set-up, which can take seconds.
  state.started_at = EngineClock::now();
  const std::uint64_t n = state.binomial(params.v, params.m);
  // Formation indices and list positions are 32-bit (kNoPosition excluded).
  if (n >= kNoPosition || n * kPeakBytesPerFormation > memory_limit) throw std::bad_alloc();
  state.params = params;
  state.rank = FormationRanker(state.binomial, params.v, params.m);
  if (!fill_formation_lists(state, static_cast<std::size_t>(n), cancel)) return std::nullopt;
  state.full_mask = full_mask(params.v);
  state.rng.state = seed ^ SplitMix64::kIncrement;
  return state;
}

}  // namespace

EngineState new_engine_state(const ParamsDto& params, std::uint64_t seed, std::uint64_t memory_limit) {
  return *build_engine_state(params, seed, memory_limit, nullptr);
}

std::optional<EngineState> new_engine_state(const ParamsDto& params, std::uint64_t seed, std::uint64_t memory_limit,
                                            const std::atomic<bool>& cancel) {
  return build_engine_state(params, seed, memory_limit, &cancel);
}

std::uint32_t claim_slot(EngineState& state, NumberMask game) {
  if (!state.free_slots.empty()) {
    const std::uint32_t slot = state.free_slots.back();
    state.free_slots.pop_back();
    state.games[slot] = game;
    state.present[slot] = 1;
    state.unique_count[slot] = 0;
    return slot;
  }
  state.games.push_back(game);
  state.present.push_back(1);
  state.unique_count.push_back(0);
  return static_cast<std::uint32_t>(state.games.size() - 1);
}

void finish_add(EngineState& state, std::uint32_t slot, NumberMask game) {
  ++state.game_count;
  state.max_total = std::max(state.max_total, state.game_count);
  if (state.best_is_design) note_change(state, state.came, game);
  if (state.unique_count[slot] == 0 && state.collect_redundant) state.redundant.push_back(slot);
}

std::uint32_t add_game(EngineState& state, NumberMask game) {
  const std::uint32_t slot = claim_slot(state, game);
  if (state.uncovered_unlisted) {
    for_each_covered_index_ahead(
        state, game, [&](std::uint32_t f, NumberMask) { cover_formation<Uncovered::kCounted>(state, f, slot); });
  } else {
    for_each_covered_index_ahead(state, game, [&](std::uint32_t f, NumberMask) { cover_formation(state, f, slot); });
  }
  finish_add(state, slot, game);
  return slot;
}

void remove_game(EngineState& state, std::uint32_t slot) {
  if (state.uncovered_unlisted) {
    for_each_covered_index_ahead(state, state.games[slot], [&](std::uint32_t f, NumberMask) {
      uncover_formation<Uncovered::kCounted>(state, f, slot);
    });
  } else {
    for_each_covered_index_ahead(state, state.games[slot],
                                 [&](std::uint32_t f, NumberMask) { uncover_formation(state, f, slot); });
  }
  finish_remove(state, slot);
}

void finish_remove(EngineState& state, std::uint32_t slot) {
  state.present[slot] = 0;
  state.free_slots.push_back(slot);
  --state.game_count;
  ++state.deleted;
  if (state.best_is_design) note_change(state, state.gone, state.games[slot]);
}

void apply_swap(EngineState& state, std::uint32_t slot, NumberMask out, NumberMask in, const std::uint32_t* gains,
                const std::uint32_t* losses, std::size_t pairs) {
  // Gains before losses: a formation is never counted uncovered in between.
  for (std::size_t i = 0; i < pairs; ++i) cover_formation(state, gains[i], slot);
  for (std::size_t i = 0; i < pairs; ++i) uncover_formation(state, losses[i], slot);
  finish_swap(state, slot, out, in);
}

void finish_swap(EngineState& state, std::uint32_t slot, NumberMask out, NumberMask in) {
  const NumberMask old_game = state.games[slot];
  state.games[slot] = (old_game & ~out) | in;
  ++state.moved;
  if (state.best_is_design) {
    note_change(state, state.gone, old_game);
    if (state.best_is_design) note_change(state, state.came, state.games[slot]);
  }
}

void recount_unique(EngineState& state) {
  std::fill(state.unique_count.begin(), state.unique_count.end(), std::uint32_t{0});
  for (std::size_t f = 0; f < state.cover_count.size(); ++f) {
    if (state.cover_count[f] == 1) ++state.unique_count[state.cover_xor[f]];
  }
}

void swap_number(EngineState& state, std::uint32_t slot, NumberMask out, NumberMask in) {
  state.gain_ranks.clear();
  state.loss_ranks.clear();
  for_each_swapped(state, slot, out, in, [&](NumberMask gained, NumberMask lost) {
    state.gain_ranks.push_back(state.rank(gained));
    state.loss_ranks.push_back(state.rank(lost));
  });
  apply_swap(state, slot, out, in, state.gain_ranks.data(), state.loss_ranks.data(), state.gain_ranks.size());
}

void unlist_uncovered(EngineState& state) {
  if (state.uncovered_unlisted) return;
  state.uncovered_left = state.uncovered.size();
  state.uncovered_unlisted = true;
}

void list_uncovered(EngineState& state) {
  if (!state.uncovered_unlisted) return;
  state.uncovered_unlisted = false;
  state.uncovered.clear();
  const std::size_t n = state.formation_count();
  for (std::size_t f = 0; f < n; ++f) {
    std::uint32_t place = kNoPosition;
    if (state.cover_count[f] == 0) {
      place = static_cast<std::uint32_t>(state.uncovered.size());
      state.uncovered.push_back(static_cast<std::uint32_t>(f));
    }
    state.uncovered_pos[f] = place;
  }
}

Wheel sorted_games(const EngineState& state) {
  Wheel wheel;
  wheel.reserve(static_cast<std::size_t>(state.game_count));
  for (std::size_t s = 0; s < state.games.size(); ++s) {
    if (state.present[s] != 0) wheel.push_back(state.games[s]);
  }
  // Wheel order.
  std::sort(wheel.begin(), wheel.end(), before);
  return wheel;
}

void settle_best(EngineState& state) {
  if (state.best_deferred) settle_deferred(state);
}

void defer_best(EngineState& state) {
  if (!state.uncovered.empty() || state.game_count >= state.best_total) return;
  if (!state.best_is_design) return record_best(state);
  state.best_total = state.game_count;
  state.best_deferred = true;
  state.came_mark = state.came.size();
  state.gone_mark = state.gone.size();
}

void record_best(EngineState& state) {
  settle_best(state);
  if (!state.uncovered.empty() || state.game_count >= state.best_total) return;
  state.best_total = state.game_count;
  Wheel patched;
  if (state.best_is_design && patch_best(state, patched)) {
    state.best = std::move(patched);
  } else {
    state.best = sorted_games(state);
  }
  state.best_is_design = true;
  state.came.clear();
  state.gone.clear();
}

}  // namespace zelmor
