/*
 * Creates the engine state and changes its games while keeping every per-formation count exact.
 * add_game, remove_game and apply_swap route each affected formation index through cover_formation
 * or uncover_formation. Those two keep cover_count, cover_xor, unique_count and the uncovered list
 * in step. swap_number ranks the affected formations itself and hands them to apply_swap.
 * record_best snapshots a complete design in Wheel order.
 */
#include "engine/engine_state.hpp"

#include <algorithm>
#include <new>
#include <numeric>

#include "engine/subset_walk.hpp"

namespace zelmor {

namespace {

// Visits the index of every formation meeting the game in at least t numbers,
// in the order of covered_formations: j = t..min(m, k), then the j-subsets of
// the game (outer), then the (m-j)-subsets of the other numbers (inner).
template <class Visit>
void for_each_covered_index(const EngineState& state, NumberMask game, Visit&& visit) {
  const ParamsDto& p = state.params;
  const NumberMask outside = state.full_mask & ~game;
  const unsigned top = std::min(p.m, p.k);
  for (unsigned j = p.t; j <= top; ++j) {
    // Skips overlaps j that need more outside numbers than the v-k left by a k-number game.
    if (p.m - j > p.v - p.k) continue;
    for_each_subset(game, j, [&](NumberMask a) {
      return for_each_subset(outside, p.m - j, [&](NumberMask b) {
        visit(state.rank(a | b));
        return true;
      });
    });
  }
}

}  // namespace

std::uint64_t engine_state_bytes(const ParamsDto& params) {
  const BinomialTable binomial;
  // Fourteen bytes per formation: cover_count 2, cover_xor 4, uncovered 4 and uncovered_pos 4. For
  // v=49, m=6 that is 13,983,816 x 14 = 195,773,424 bytes.
  return binomial(params.v, params.m) * 14;
}

EngineState new_engine_state(const ParamsDto& params, std::uint64_t seed, std::uint64_t memory_limit) {
  EngineState state;
  const std::uint64_t n = state.binomial(params.v, params.m);
  // Formation indices and list positions are 32-bit (kNoPosition excluded).
  if (n >= kNoPosition || n * 14 > memory_limit) throw std::bad_alloc();
  const std::size_t count = static_cast<std::size_t>(n);
  state.params = params;
  state.rank = FormationRanker(state.binomial, params.v, params.m);
  state.cover_count.assign(count, 0);
  state.cover_xor.assign(count, 0);
  state.uncovered.resize(count);
  // Every formation starts uncovered, at the list position equal to its own index.
  std::iota(state.uncovered.begin(), state.uncovered.end(), std::uint32_t{0});
  state.uncovered_pos.resize(count);
  std::iota(state.uncovered_pos.begin(), state.uncovered_pos.end(), std::uint32_t{0});
  state.started_at = EngineClock::now();
  state.full_mask = full_mask(params.v);
  state.rng.state = seed ^ SplitMix64::kIncrement;
  return state;
}

std::uint32_t add_game(EngineState& state, NumberMask game) {
  std::uint32_t slot;
  if (!state.free_slots.empty()) {
    slot = state.free_slots.back();
    state.free_slots.pop_back();
    state.games[slot] = game;
    state.present[slot] = 1;
    // unique_count is reset before covering because cover_formation raises it for each formation
    // this slot is first to cover.
    state.unique_count[slot] = 0;
  } else {
    slot = static_cast<std::uint32_t>(state.games.size());
    state.games.push_back(game);
    state.present.push_back(1);
    state.unique_count.push_back(0);
  }
  for_each_covered_index(state, game, [&](std::uint32_t f) { cover_formation(state, f, slot); });
  ++state.game_count;
  state.max_total = std::max(state.max_total, state.game_count);
  // A game that covers nothing alone is redundant from the start. cover_formation only reports
  // slots whose count falls to 0, so this case is pushed here.
  if (state.unique_count[slot] == 0 && state.collect_redundant) state.redundant.push_back(slot);
  return slot;
}

void remove_game(EngineState& state, std::uint32_t slot) {
  // Coverage is withdrawn while the slot is still marked present. The mask stays in games as a
  // stale entry.
  for_each_covered_index(state, state.games[slot], [&](std::uint32_t f) { uncover_formation(state, f, slot); });
  state.present[slot] = 0;
  state.free_slots.push_back(slot);
  --state.game_count;
  ++state.deleted;
}

void apply_swap(EngineState& state, std::uint32_t slot, NumberMask out, NumberMask in, const std::uint32_t* gains,
                const std::uint32_t* losses, std::size_t pairs) {
  // Gains before losses: a formation is never counted uncovered in between.
  for (std::size_t i = 0; i < pairs; ++i) cover_formation(state, gains[i], slot);
  for (std::size_t i = 0; i < pairs; ++i) uncover_formation(state, losses[i], slot);
  // The mask changes only after the counts. cover_xor works on slot numbers, so this order leaves
  // it unaffected.
  state.games[slot] = (state.games[slot] & ~out) | in;
  ++state.moved;
}

void swap_number(EngineState& state, std::uint32_t slot, NumberMask out, NumberMask in) {
  const ParamsDto& p = state.params;
  const NumberMask game = state.games[slot];
  const NumberMask others = state.full_mask & ~game & ~in;
  // Both lists are built in a-outer, b-inner order, so gains[i] and losses[i] come from the same
  // pair, as apply_swap expects.
  state.gain_ranks.clear();
  state.loss_ranks.clear();
  for_each_subset(game & ~out, p.t - 1, [&](NumberMask a) {
    return for_each_subset(others, p.m - p.t, [&](NumberMask b) {
      state.gain_ranks.push_back(state.rank(in | a | b));
      state.loss_ranks.push_back(state.rank(out | a | b));
      return true;
    });
  });
  apply_swap(state, slot, out, in, state.gain_ranks.data(), state.loss_ranks.data(), state.gain_ranks.size());
}

Wheel sorted_games(const EngineState& state) {
  Wheel wheel;
  wheel.reserve(static_cast<std::size_t>(state.game_count));
  for (std::size_t s = 0; s < state.games.size(); ++s) {
    if (state.present[s] != 0) wheel.push_back(state.games[s]);
  }
  sort_games(wheel);
  return wheel;
}

void record_best(EngineState& state) {
  // Only a complete design strictly smaller than the best replaces it; an equal size keeps the
  // earlier design.
  if (!state.uncovered.empty() || state.game_count >= state.best_total) return;
  state.best_total = state.game_count;
  state.best = sorted_games(state);
}

}  // namespace zelmor
