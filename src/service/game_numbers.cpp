/*
 * Converts between a game's bitmask, where bit i stands for number i + 1, and a list of numbers.
 */
#include "service/game_numbers.hpp"

#include <bit>

namespace zelmor {

std::vector<std::uint8_t> game_numbers(NumberMask game) {
  std::vector<std::uint8_t> numbers;
  numbers.reserve(static_cast<std::size_t>(std::popcount(game)));
  // Each step takes the lowest set bit and clears it; mask 0b1010 yields 2, then 4.
  for (NumberMask rest = game; rest != 0; rest &= rest - 1) {
    numbers.push_back(static_cast<std::uint8_t>(std::countr_zero(rest) + 1));
  }
  return numbers;
}

NumberMask mask_of_numbers(const std::vector<std::uint8_t>& numbers) {
  NumberMask mask = 0;
  for (std::uint8_t number : numbers) {
    if (number >= 1 && number <= 64) mask |= NumberMask{1} << (number - 1);
  }
  return mask;
}

}  // namespace zelmor
