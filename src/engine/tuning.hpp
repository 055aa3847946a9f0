#pragma once
// The engine's tuning constants in one place, each with the measurement that
// set it. None of them changes a decision or a draw: they only choose how a
// result is reached.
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
// bytes with its key. The kept entries, with the loss memo and the gain
// sets, took anneal (15,6,4,5) from 0.688 to 0.291 s; the count was not
// swept. (Sets of up to 64 slots keep no entries.)
inline constexpr std::uint32_t kGreedyTies = 28;

// Pairs of a move below which its weighing never takes the rejection
// shortcut (its logarithm costs more than the losses it skips), and so a
// move with a single B weighs its gains and losses in one pass. The
// shortcut took (15,6,4,6) from 0.80 to 1.05 M moves/s, the one pass
// (12,6,4,4) from 608 M to 536 M instructions (200,000 iterations, when it
// ranked by bytes); the bound itself was not swept. A short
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

}  // namespace zelmor
