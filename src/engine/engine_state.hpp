#pragma once
// The engine's working design: games in slots with exact, incrementally kept
// counts of how every formation is covered, so that "is everything covered",
// "which formations are not", "what does this game cover alone" and "who is
// the only cover of f" are all constant-time questions.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/combinatorics.hpp"
#include "engine/formation_rank.hpp"
#include "engine/large_pages.hpp"
#include "engine/number_mask.hpp"
#include "engine/params.hpp"
#include "engine/run_counters.hpp"

namespace zelmor {

using EngineClock = std::chrono::steady_clock;

inline constexpr std::uint32_t kNoPosition = std::numeric_limits<std::uint32_t>::max();
inline constexpr std::uint64_t kNoBest = std::numeric_limits<std::uint64_t>::max();

// Formations a phase may rank between two publications. A step costs a few
// formations on most sets, but a game of 32 numbers covers about a million,
// and a period of such steps would leave the cancel flag unread for minutes:
// past this much work a phase publishes, and looks at the cancel flag (and
// the time limit where it does), before its period is up: tens of milliseconds.
inline constexpr std::uint64_t kWorkPerPublication = std::uint64_t{1} << 22;

// The run's best complete design: recorded by the working state and carried
// over, with the counters, when the annealing starts from a fresh design.
struct BestWheel {
  Wheel best;                          // smallest complete design so far, in Wheel order
  std::uint64_t best_total = kNoBest;  // size of best; kNoBest while none

  BestWheel& best_wheel() { return *this; }
  const BestWheel& best_wheel() const { return *this; }
};

// With the run's counters (RunCounters) and its best design (BestWheel) as
// parts of their own.
struct EngineState : RunCounters, BestWheel {
  BinomialTable binomial;                  // built at creation
  FormationRanker rank;                    // colex rank of formations, by byte look-ups
  std::vector<NumberMask> games;           // game per slot; stale in free slots
  std::vector<std::uint8_t> present;       // 1 when the slot holds a game
  std::vector<std::uint32_t> free_slots;   // freed slots, reused last-in first-out
  std::vector<std::uint16_t> cover_count;  // per formation: present games meeting it in >= t
  // Per formation: XOR of those games' slots. Empty while the reduction
  // keeps its counts in another layout (count_layout.hpp).
  std::vector<std::uint32_t> cover_xor;
  // The reduction's count layouts (count_layout.hpp), each list empty
  // outside the layout that keeps it. ByteCounts: per formation its count
  // up to kSaturated (cover_count holds the exact count past it, and the
  // slot of a formation's one cover), and the present games side by side,
  // searched for a formation's other cover.
  std::vector<std::uint8_t> cover_bytes;
  std::vector<NumberMask> searched_games;     // the present games, in no order
  std::vector<std::uint32_t> searched_slots;  // the slot of each
  std::vector<std::uint32_t> searched_place;  // per slot: its place in searched_games
  // PackedCovers: each formation's count and XOR side by side in one entry.
  struct [[gnu::packed]] Cover {
    std::uint16_t count;
    std::uint32_t slots;
  };
  std::vector<Cover, LargePageAllocator<Cover>> covers;
  // NarrowCovers: each formation's count and XOR in one 2-byte entry
  // (cover_count holds the exact count past its saturation).
  std::vector<std::uint16_t> narrow_covers;
  // Kept only during the reduction (sole_lists.hpp): per slot, the
  // formations that game alone covers, and per such formation its place in
  // that list. The exchange search then reads a game's few sole formations
  // instead of ranking the thousands through each number it tries; the
  // other phases skip the upkeep.
  std::vector<std::vector<NumberMask>> sole_formations;
  std::vector<std::uint32_t> sole_place;
  std::vector<std::uint32_t> unique_count;   // per slot: formations it alone covers
  std::vector<std::uint32_t> uncovered;      // formations with cover_count 0 (order matters)
  std::vector<std::uint32_t> uncovered_pos;  // per formation: place in uncovered, or kNoPosition
  std::vector<std::uint32_t> redundant;      // slots whose unique_count fell to 0 (may be stale)
  // While set (the construction's walk), add_game keeps only the number of
  // uncovered formations, in uncovered_left, and leaves the list and the
  // places stale: the walk finds the uncovered formations by their counts,
  // and its end leaves none, so the list's order (which the annealing
  // draws by) never shows. Taking each covered formation out of the list
  // cost three scattered writes per formation: 0.06 s of Rule (35,6,3,6).
  bool uncovered_unlisted = false;
  std::uint64_t uncovered_left = 0;
  EngineClock::time_point started_at;                        // the run's elapsed time counts from here
  ParamsDto params;                                          // v, k, t, m
  NumberMask full_mask = 0;                                  // the numbers 1..v
  std::uint64_t game_count = 0;                              // present slots
  SplitMix64 rng;                                            // the run's generator
  std::uint64_t step_count = 0;                              // paces publication
  bool collect_redundant = false;                            // push slots whose unique_count reaches 0
  std::uint64_t work_per_publication = kWorkPerPublication;  // formations ranked that call for a publication
  // The log that keeps recording best cheap, which belongs to this design
  // (a fresh design starts without it). Recording a best design of tens of
  // thousands of games after every removal would sort the whole design each
  // time; instead best is patched with the games that came and went since it
  // was recorded (while that log is short).
  bool best_is_design = false;   // best was recorded from the design and the log is complete
  std::vector<NumberMask> came;  // games the design gained since best was recorded
  std::vector<NumberMask> gone;  // games it lost since then
  // A reduction records a best after every removal, and each patch walks the
  // whole of best: defer_best only marks how much of the log a newer best
  // has taken in, and settle_best patches best once, when it is read.
  bool best_deferred = false;             // best_total is ahead of best, up to the marks below
  std::size_t came_mark = 0;              // entries of came before the deferred best
  std::size_t gone_mark = 0;              // entries of gone before it
  std::vector<std::uint32_t> gain_ranks;  // scratch of swap_number: formations gained
  std::vector<std::uint32_t> loss_ranks;  // scratch of swap_number: formations lost

  std::size_t formation_count() const { return uncovered_pos.size(); }
};

// Gives a list's storage back: assigning {} to a vector keeps its capacity.
template <class List>
void release_list(List& list) {
  List().swap(list);
}

// Bytes of the per-formation lists per formation: cover_count, cover_xor,
// uncovered and uncovered_pos. The reduction holds fewer (cover_count, the
// places in the empty uncovered list's storage, uncovered_pos), and its sole
// lists 8 more per formation with one cover.
inline constexpr std::uint64_t kBytesPerFormation = 14;
// What a run holds per formation at its peak, the figure its memory check
// uses: the reduction's lists with a sole entry for every formation (fewer
// have one, and 20 is the peak while the counts move). A run of 15,890,700
// formations was measured at 331 MiB, 21.8 bytes each.
inline constexpr std::uint64_t kPeakBytesPerFormation = 22;

// Throws std::bad_alloc when the run's per-formation lists at their peak
// would take more than memory_limit bytes (or cannot be allocated at all).
EngineState new_engine_state(const ParamsDto& params, std::uint64_t seed,
                             std::uint64_t memory_limit = std::numeric_limits<std::uint64_t>::max());
// The same, seeing the cancel flag while it fills the lists (a gigabyte of
// them takes seconds); nothing when the flag was found set.
std::optional<EngineState> new_engine_state(const ParamsDto& params, std::uint64_t seed, std::uint64_t memory_limit,
                                            const std::atomic<bool>& cancel);

// How many formations are uncovered, listed or not.
inline std::uint64_t uncovered_count(const EngineState& state) {
  return state.uncovered_unlisted ? state.uncovered_left : state.uncovered.size();
}

// Stops keeping the uncovered list (only its length), and lists the
// uncovered formations again, in ascending order, for the phases that draw
// from the list. While unlisted, add_game and remove_game keep the length
// (uncovered_count) exact; nothing may read the list or the places.
void unlist_uncovered(EngineState& state);
void list_uncovered(EngineState& state);

// Adds a game of k numbers of 1..v; returns its slot.
std::uint32_t add_game(EngineState& state, NumberMask game);
void remove_game(EngineState& state, std::uint32_t slot);
// Exchanges the number `out` (inside the slot's game) for `in` (outside it).
void swap_number(EngineState& state, std::uint32_t slot, NumberMask out, NumberMask in);
// swap_number with the formations already ranked, in its order: gains[i]
// and losses[i] are in|a|b and out|a|b of the i-th pair (a outer, b inner).
void apply_swap(EngineState& state, std::uint32_t slot, NumberMask out, NumberMask in, const std::uint32_t* gains,
                const std::uint32_t* losses, std::size_t pairs);
// What add_game does before its count updates (the slot it fills, its
// entries set) and after them, and what remove_game does after its own: for
// the reduction's forms of them, which update the counts their own way.
std::uint32_t claim_slot(EngineState& state, NumberMask game);
void finish_add(EngineState& state, std::uint32_t slot, NumberMask game);
void finish_remove(EngineState& state, std::uint32_t slot);
// What swap_number does after the counts: the new game, moved and the log
// that patches best. For callers that apply the counts themselves.
void finish_swap(EngineState& state, std::uint32_t slot, NumberMask out, NumberMask in);
// unique_count counted afresh from the counts, for a phase that let it lag.
void recount_unique(EngineState& state);
// The present games in Wheel order.
Wheel sorted_games(const EngineState& state);
// Records the design as best when it is complete and smaller than the best.
void record_best(EngineState& state);
// record_best, with best itself brought up to date only by settle_best (or
// the next record_best); best_total is up to date at once. Whoever reads
// best after deferring settles it first.
void defer_best(EngineState& state);
void settle_best(EngineState& state);

// Formation f, covered now, leaves the uncovered list: the list's last
// formation takes its place. That order is part of a run (the annealing
// draws from the list by position), so every update keeps to it.
[[gnu::always_inline]] inline void leave_uncovered(EngineState& state, std::uint32_t f) {
  const std::uint32_t pos = state.uncovered_pos[f];
  const std::uint32_t last = state.uncovered.back();
  state.uncovered.pop_back();
  if (last != f) {
    state.uncovered[pos] = last;
    state.uncovered_pos[last] = pos;
  }
  state.uncovered_pos[f] = kNoPosition;
}

// Formation f, uncovered now, is appended to the uncovered list unless it
// is there already.
[[gnu::always_inline]] inline void join_uncovered(EngineState& state, std::uint32_t f) {
  if (state.uncovered_pos[f] != kNoPosition) return;
  state.uncovered_pos[f] = static_cast<std::uint32_t>(state.uncovered.size());
  state.uncovered.push_back(f);
}

// How an update keeps the uncovered formations: in the list, or only
// counted (while uncovered_unlisted is set).
enum class Uncovered { kListed, kCounted };

// One more cover of formation f, by slot s.
template <Uncovered Kept = Uncovered::kListed>
[[gnu::always_inline]] inline void cover_formation(EngineState& state, std::uint32_t f, std::uint32_t s) {
  const std::uint16_t count = state.cover_count[f];
  if (count == 0) {
    ++state.unique_count[s];
    if constexpr (Kept == Uncovered::kListed) {
      leave_uncovered(state, f);
    } else {
      --state.uncovered_left;
    }
  } else if (count == 1) {
    const std::uint32_t sole = state.cover_xor[f];
    if (--state.unique_count[sole] == 0 && state.collect_redundant) state.redundant.push_back(sole);
  }
  state.cover_count[f] = static_cast<std::uint16_t>(count + 1);
  state.cover_xor[f] ^= s;
}

// One cover fewer of formation f, by slot s; an emptied formation is
// appended to uncovered.
template <Uncovered Kept = Uncovered::kListed>
[[gnu::always_inline]] inline void uncover_formation(EngineState& state, std::uint32_t f, std::uint32_t s) {
  const std::uint16_t count = static_cast<std::uint16_t>(state.cover_count[f] - 1);
  state.cover_count[f] = count;
  state.cover_xor[f] ^= s;
  if (count == 1) {
    ++state.unique_count[state.cover_xor[f]];
  } else if (count == 0) {
    --state.unique_count[s];
    if constexpr (Kept == Uncovered::kListed) {
      join_uncovered(state, f);
    } else {
      ++state.uncovered_left;
    }
  }
}

}  // namespace zelmor
