#pragma once
// The engine's working design: games in slots with exact, incrementally kept
// counts of how every formation is covered, so that "is everything covered",
// "which formations are not", "what does this game cover alone" and "who is
// the only cover of f" are all constant-time questions.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/combinatorics.hpp"
#include "engine/formation_rank.hpp"
#include "engine/number_mask.hpp"
#include "engine/params.hpp"

namespace zelmor {

using EngineClock = std::chrono::steady_clock;

inline constexpr std::uint32_t kNoPosition = std::numeric_limits<std::uint32_t>::max();
inline constexpr std::uint64_t kNoBest = std::numeric_limits<std::uint64_t>::max();

struct EngineState {
  BinomialTable binomial;                    // built at creation
  FormationRanker rank;                      // colex rank of formations, by byte look-ups
  std::vector<NumberMask> games;             // game per slot; stale in free slots
  std::vector<std::uint8_t> present;         // 1 when the slot holds a game
  std::vector<std::uint32_t> free_slots;     // freed slots, reused last-in first-out
  std::vector<std::uint16_t> cover_count;    // per formation: present games meeting it in >= t
  std::vector<std::uint32_t> cover_xor;      // per formation: XOR of those games' slots
  std::vector<std::uint32_t> unique_count;   // per slot: formations it alone covers
  std::vector<std::uint32_t> uncovered;      // formations with cover_count 0 (order matters)
  std::vector<std::uint32_t> uncovered_pos;  // per formation: place in uncovered, or kNoPosition
  std::vector<std::uint32_t> redundant;      // slots whose unique_count fell to 0 (may be stale)
  Wheel best;                                // smallest complete design so far, in Wheel order
  EngineClock::time_point started_at;        // the run's elapsed time counts from here
  ParamsDto params;                          // v, k, t, m
  NumberMask full_mask = 0;                  // the numbers 1..v
  std::uint64_t game_count = 0;              // present slots
  SplitMix64 rng;                            // the run's generator
  std::uint64_t moves = 0;                   // local moves tried
  std::uint64_t moved = 0;                   // swap_number calls
  std::uint64_t deleted = 0;                 // remove_game calls
  std::uint64_t max_total = 0;               // largest game_count reached
  std::uint64_t best_total = kNoBest;        // size of best; kNoBest while none
  std::uint64_t step_count = 0;              // paces publication
  bool collect_redundant = false;            // push slots whose unique_count reaches 0
  std::vector<std::uint32_t> gain_ranks;     // scratch of swap_number: formations gained
  std::vector<std::uint32_t> loss_ranks;     // scratch of swap_number: formations lost

  std::size_t formation_count() const { return cover_count.size(); }
};

// Bytes the per-formation lists of a state for these parameters take.
std::uint64_t engine_state_bytes(const ParamsDto& params);

// Throws std::bad_alloc when the per-formation lists would take more than
// memory_limit bytes (or cannot be allocated at all).
EngineState new_engine_state(const ParamsDto& params, std::uint64_t seed,
                             std::uint64_t memory_limit = std::numeric_limits<std::uint64_t>::max());

// Adds a game of k numbers of 1..v; returns its slot.
std::uint32_t add_game(EngineState& state, NumberMask game);
void remove_game(EngineState& state, std::uint32_t slot);
// Exchanges the number `out` (inside the slot's game) for `in` (outside it).
void swap_number(EngineState& state, std::uint32_t slot, NumberMask out, NumberMask in);
// swap_number with the formations already ranked, in its order: gains[i]
// and losses[i] are in|a|b and out|a|b of the i-th pair (a outer, b inner).
void apply_swap(EngineState& state, std::uint32_t slot, NumberMask out, NumberMask in, const std::uint32_t* gains,
                const std::uint32_t* losses, std::size_t pairs);
// The present games in Wheel order.
Wheel sorted_games(const EngineState& state);
// Records the design as best when it is complete and smaller than the best.
void record_best(EngineState& state);

// One more cover of formation f, by slot s.
inline void cover_formation(EngineState& state, std::uint32_t f, std::uint32_t s) {
  const std::uint16_t count = state.cover_count[f];
  if (count == 0) {
    ++state.unique_count[s];
    const std::uint32_t pos = state.uncovered_pos[f];
    const std::uint32_t last = state.uncovered.back();
    state.uncovered.pop_back();
    if (last != f) {
      state.uncovered[pos] = last;
      state.uncovered_pos[last] = pos;
    }
    state.uncovered_pos[f] = kNoPosition;
  } else if (count == 1) {
    const std::uint32_t sole = state.cover_xor[f];
    if (--state.unique_count[sole] == 0 && state.collect_redundant) state.redundant.push_back(sole);
  }
  state.cover_count[f] = static_cast<std::uint16_t>(count + 1);
  state.cover_xor[f] ^= s;
}

// One cover fewer of formation f, by slot s; an emptied formation is
// appended to uncovered.
inline void uncover_formation(EngineState& state, std::uint32_t f, std::uint32_t s) {
  const std::uint16_t count = static_cast<std::uint16_t>(state.cover_count[f] - 1);
  state.cover_count[f] = count;
  state.cover_xor[f] ^= s;
  if (count == 1) {
    ++state.unique_count[state.cover_xor[f]];
  } else if (count == 0) {
    --state.unique_count[s];
    if (state.uncovered_pos[f] == kNoPosition) {
      state.uncovered_pos[f] = static_cast<std::uint32_t>(state.uncovered.size());
      state.uncovered.push_back(f);
    }
  }
}

}  // namespace zelmor
