#pragma once
// The numbers of a game and the masks of number lists that the page sends.
#include <cstdint>
#include <vector>

#include "engine/number_mask.hpp"

namespace zelmor {

// The numbers of the game in ascending order, 1..64.
std::vector<std::uint8_t> game_numbers(NumberMask game);

// The set of the listed numbers that lie in 1..64; others are ignored and a
// repeated number counts once.
NumberMask mask_of_numbers(const std::vector<std::uint8_t>& numbers);

// Whether the number lies in 1..64 and the game holds it.
constexpr bool holds(NumberMask game, unsigned number) {
  return number >= 1 && number <= 64 && ((game >> (number - 1)) & 1U) != 0;
}

}  // namespace zelmor
