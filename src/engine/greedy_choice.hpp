#pragma once
// The annealing's greedy choice of a game: among the present games sharing
// the most numbers with a formation, each equally likely, by a draw for every
// tie met in slot order (also at 0 common numbers).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/combinatorics.hpp"
#include "engine/number_mask.hpp"

namespace zelmor {

// Scratch of the greedy choice, grown with the slots.
struct GreedyScratch {
  std::vector<std::int8_t> common;  // per slot: numbers in common, -1 when free
  std::vector<std::uint64_t> ties;  // per 64 slots: those at the most in common
};

// The slot the scan in slot order would choose, with the generator advanced
// exactly as by that scan. The scan keeps the best count so far and the
// number of slots tied at it: a larger count takes the slot and resets the
// ties to 1, an equal one counts one more tie n and takes the slot when
// next_index(n) is 0.
std::uint32_t greedy_slot(const NumberMask* games, const std::uint8_t* present, std::size_t slots,
                          NumberMask formation, GreedyScratch& scratch, SplitMix64& rng);

}  // namespace zelmor
