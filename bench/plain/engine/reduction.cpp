/*
 * Shrinks a complete design. It deletes games that no formation needs as its only cover. Between
 * deletions it exchanges one number of a random game for another while every formation stays
 * covered. Because collect_redundant is set, games that an exchange leaves without a unique
 * formation land in state.redundant and are deleted on the next pass. The loop ends on an attempt
 * budget, on a run of failed exchanges, or early on cancel or time limit.
 */
#include <vector>

#include "engine/engine_phases.hpp"
#include "engine/publication.hpp"
#include "engine/subset_walk.hpp"

namespace zelmor {

namespace {

// Tries each number L of the slot's game (drawn in turn) for an exchange
// that keeps every formation covered; true when one was made.
bool try_exchange(EngineState& state, std::uint32_t slot, std::vector<NumberMask>& b_list) {
  const ParamsDto& p = state.params;
  const NumberMask game = state.games[slot];
  const NumberMask outside = state.full_mask & ~game;
  b_list.clear();
  // b_list holds every (m-t)-subset of the numbers outside the game. Each formation the game meets
  // at exactly t numbers through `leave` is some a | leave | b.
  for_each_subset(outside, p.m - p.t, [&](NumberMask b) {
    b_list.push_back(b);
    return true;
  });
  const std::uint16_t* count = state.cover_count.data();
  for (NumberMask rest = game; rest != 0;) {
    // leave is drawn at random and then dropped from rest, so each number of the game is tried at
    // most once per call.
    const NumberMask leave = state.rng.pick_member(rest);
    ++state.moves;
    // Every formation this game alone covers through `leave` at exactly t
    // numbers must keep a cover: the incoming number has to lie in all of them.
    NumberMask candidates = outside;
    for_each_subset(game & ~leave, p.t - 1, [&](NumberMask a) {
      const NumberMask with_leave = a | leave;
      for (const NumberMask b : b_list) {
        const NumberMask f = with_leave | b;
        // A count of 1 means this game is that formation's only cover. After the swap the game
        // still meets it at t numbers only when the incoming number lies in it.
        if (count[state.rank(f)] == 1) {
          candidates &= f;
          if (candidates == 0) return false;
        }
      }
      return true;
    });
    if (candidates != 0) {
      swap_number(state, slot, leave, state.rng.pick_member(candidates));
      return true;
    }
    rest &= ~leave;
  }
  return false;
}

}  // namespace

bool reduce_wheel(EngineState& state, SharedProgress& shared, const RunRequest& request) {
  state.collect_redundant = true;
  // Seeds the list with present games that are the only cover of no formation.
  for (std::size_t s = 0; s < state.games.size(); ++s) {
    if (state.present[s] != 0 && state.unique_count[s] == 0) state.redundant.push_back(static_cast<std::uint32_t>(s));
  }
  std::vector<NumberMask> b_list;
  std::uint64_t attempts = 0;
  std::uint64_t fails = 0;
  for (;;) {
    while (!state.redundant.empty()) {
      const std::uint32_t s = state.redundant.back();
      state.redundant.pop_back();
      // Rechecked on pop, since an earlier deletion or exchange can make a listed game needed
      // again or remove it first.
      if (state.present[s] != 0 && state.unique_count[s] == 0) {
        remove_game(state, s);
        // A deletion resets both counters, so the budget starts over for the smaller design.
        attempts = fails = 0;
      }
    }
    record_best(state);
    // With 100 games, effort 40 and k = 6, the budget is 24,000 attempts since the last deletion.
    // With 100 games, the failure limit is 416 exchanges in a row.
    const u128 budget = u128{state.game_count} * request.effort * state.params.k;
    if (u128{attempts} > budget || state.game_count == 0 || fails > 4 * state.game_count + 16) break;

    std::uint32_t slot;
    do {
      // Redraws until it finds a present slot. games.size() counts removed slots too. game_count >
      // 0 was checked just above.
      slot = static_cast<std::uint32_t>(state.rng.next_index(state.games.size()));
    } while (state.present[slot] == 0);
    if (try_exchange(state, slot, b_list)) {
      fails = 0;
    } else {
      ++fails;
    }
    ++attempts;

    if (++state.step_count % kReductionPeriod == 0) {
      publish_progress(state, shared, Phase::Reducing, 0.0, 0, 0);
      // Cancel and the time limit are seen only once every kReductionPeriod steps.
      if (shared.cancel.load(std::memory_order_relaxed)) return false;
      if (time_limit_reached(state, request.time_limit)) return false;
    }
  }
  state.collect_redundant = false;
  state.redundant.clear();
  publish_progress(state, shared, Phase::Reducing, 0.0, 0, 0);
  return true;
}

}  // namespace zelmor
