#pragma once
// The engine's tuning constants in one place, each with the measurement that
// set it ("goals step n" is the numbered log in bench/goals_bench.cpp,
// "engine step n" the one in bench/engine_bench.cpp). None of them changes a
// decision or a draw: they only choose how a result is reached.
#include <cstddef>
#include <cstdint>

namespace zelmor {

// Formations ahead of their count update whose counts are fetched early,
// where a set's counts lie too far apart for the caches: add_game and
// remove_game on large sets, and the reduction's exchanges. Set with goals
// step 11 (the construction and validation of (25,15,14,15) 1.07 -> 0.75 s)
// and kept for step 12 (Rule (30,6,3,6) 0.86 -> 0.79 s, medians of seven);
// the distance itself was not swept.
inline constexpr std::size_t kFetchAhead = 16;

// Slots tied at the top that the greedy memo keeps per formation; a
// formation with more is weighed afresh each time. 28 keeps an entry at 136
// bytes with its key (goals step 6, 29 before it, in step 5's entries of the
// same size): step 5 with the loss memo and the gain sets, anneal (15,6,4,5)
// 0.688 -> 0.360 s; step 6 0.360 -> 0.291 s. The count was not swept.
inline constexpr std::uint32_t kGreedyTies = 28;

// Pairs of a move below which its weighing never takes the rejection
// shortcut (its logarithm costs more than the losses it skips), and so a
// move with a single B weighs its gains and losses in one pass: engine step 3
// (the shortcut, with the step's inlined draws: (15,6,4,6) 0.80 -> 1.05 M
// moves/s) and step 8 (the one pass: (12,6,4,4), 200,000 iterations, 608 M ->
// 536 M instructions); the bound itself was not swept. A short
// move's mask states are summed in five bits per kind (kMostSummed), so this
// stays at most 32.
inline constexpr std::size_t kShortPairs = 32;

// Formations that a loss memo entry's fill may rank (a game's A subsets
// times the m - t of the v - k numbers outside it); past it the losses are
// counted per move instead, stopping at a sure rejection. Lowered from
// 65,535 (what 16-bit counts hold) in goals step 7; no goal set's fill lies
// between the two (anneal (15,6,4,5) fills 90, (15,6,4,6) 360), so the log
// has no figure of the bound itself.
inline constexpr std::size_t kMostMemoFill = 4096;

}  // namespace zelmor
