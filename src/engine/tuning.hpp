#pragma once
// The engine's tuning constants in one place, each with the measurement that
// set it. None of them changes a decision or a draw: they only choose how a
// result is reached. Two live beside what they size, and are named here:
// kMostSlotsSearched, the designs whose reduction keeps byte counts, with
// the table of count layouts (count_layout.hpp), and UnionRanks::kWorth,
// the subsets per base worth ranking as sums (union_ranks.hpp).
#include <cstddef>
#include <cstdint>

namespace zelmor {

// Formations ahead of their count update whose counts are fetched early,
// where a set's counts lie too far apart for the caches: add_game and
// remove_game on large sets, and the reduction's exchanges. The early
// fetches took the construction and validation of (25,15,14,15) from 1.07
// to 0.75 s, and the reduction's Rule (30,6,3,6) from 0.86 to 0.79 s
// (medians of seven); 32 or 64 ahead made no difference, and the distance
// was not swept below.
inline constexpr std::size_t kFetchAhead = 16;

// Slots tied at the top that the greedy memo keeps per formation; a
// formation with more is weighed afresh each time. 28 keeps an entry at 136
// bytes with its key. The entries came with the loss memo and the gain
// sets (goals steps 5 and 6 in bench/HISTORY.md); the count was not swept.
// (Sets of up to 64 slots keep no entries.)
inline constexpr std::uint32_t kGreedyTies = 28;

// Pairs of a move below which its weighing never takes the rejection
// shortcut (its logarithm costs more than the losses it skips), and so a
// move with a single B weighs its gains and losses in one pass. The
// shortcut and the one pass: first round steps 3 and 8 in bench/HISTORY.md;
// the bound itself was not swept. A short
// move's mask states are summed in five bits per kind (kMostSummed), so this
// stays at most 32.
inline constexpr std::size_t kShortPairs = 32;

// Formations that a loss memo entry's fill may rank (a game's A subsets
// times the m - t of the v - k numbers outside it); past it the losses are
// counted per move instead, stopping at a sure rejection. Lowered from
// 65,535 (what 16-bit counts hold); no measured set's fill lies between the
// two (anneal (15,6,4,6) fills 360, (20,10,5,5) 126, (22,6,3,6) 5,600), so
// there is no figure of the bound itself.
inline constexpr std::size_t kMostMemoFill = 4096;

// With one number outside the match, moves of this many pairs or more count
// their losses instead of keeping the loss memo: anneal (21,7,4,5), 260
// pairs, ran 1.7x so, (19,6,4,5), 120 pairs, 0.64x. Both weigh by the
// cover extensions now (up to 25 numbers); the bound serves larger sets.
inline constexpr std::size_t kMostMemoOnePairs = 200;

// With one number outside the match, moves of this many pairs or more
// weigh by the single covers split by the number outside, where AVX-512
// moves their rows, rather than by the cover extensions: anneal (21,7,4,5),
// 260 pairs, and (20,7,4,5), 240, ran 1.13x and 1.05x so (bench-goals
// builds side by side); (19,6,4,5), 120 pairs, 0.95x, and the default set,
// 60 pairs, 0.83x (quick pairs). Not swept between.
inline constexpr std::size_t kLeastSoleOutsidePairs = 200;

// Moves of fewer pairs than this, weighed by counted losses with the mask
// states, count their gains from the states (a load per pair) on every
// move instead of keeping the gain sets, whose rebuilding after each
// accepted move cost more: side by side, anneal (17,8,4,4), 35 pairs, ran
// 1.31x so and (18,8,4,4) 1.10x; (20,10,5,5), 126 pairs, 1.00x; (21,7,4,5)
// and (20,7,4,5), 260 pairs, 0.76x, where the sets stay.
inline constexpr std::size_t kMostPairsGainsByStates = 128;

// The sets whose formation counts outgrow the second-level cache, and whose
// add_game and remove_game therefore fetch the counts ahead (kFetchAhead).
inline constexpr std::size_t kAheadFormations = std::size_t{1} << 16;

// Formations ranked by the byte tables a batch at a time ahead of their
// count updates, where each A subset has too few to be ranked as sums: the
// walk of add_game and remove_game (kBatch), and a reduction's exchange
// (kRankBatch). The same job with two sizes, each set where it was made and
// neither swept; and the most B subsets per A subset ranked together as
// sums (kUnionBatch), the size of the walk's rank list.
inline constexpr std::size_t kBatch = 256;
inline constexpr std::size_t kRankBatch = 128;
inline constexpr std::size_t kUnionBatch = 4096;

// Numbers past which the short moves of t = m = 3 weigh from the triple
// sums (ShortSums) rather than from whole-mask states: by the sums anneal
// (25,6,3,3) took 0.60 -> 0.47 s and (24,6,3,3) 0.52 -> 0.45 s, (22,6,3,3)
// and (21,6,3,3) ran level and (17,6,3,3) 0.18 -> 0.21 s.
inline constexpr unsigned kMostTriplesByMask = 22;

}  // namespace zelmor
