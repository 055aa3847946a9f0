#pragma once
// An index of the formations of three numbers that packs them densely and
// still adds up: each number has a weight, and no two sets of three numbers
// have the same sum of weights, so a formation's index is the sum of its
// numbers' weights and out|a's is out's weight plus a's. The weights are the
// greedy sequence (each the least that keeps every sum of one, two and three
// of them apart), so a set of v numbers takes the first v: the formations of
// (25,6,3,3) lie in 43,004 indices, 11 pages, where their masks spread over
// 378 pages of a 32 MB table and each move's twenty loads missed the
// first-level TLB.
#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/number_mask.hpp"

namespace zelmor {

inline constexpr unsigned kMostTripleNumbers = 32;
inline constexpr std::uint32_t kTripleWeights[kMostTripleNumbers] = {
    0,    1,    2,    4,    7,    13,   24,    44,    81,    139,   234,   387,   558,   838,   1285,  1581,
    2220, 3143, 4070, 5794, 6871, 9203, 11523, 13795, 17685, 21488, 26018, 31079, 37741, 45066, 53143, 58364};

// The weight of a single number (mask of one bit).
inline std::uint32_t number_weight(NumberMask number) { return kTripleWeights[std::countr_zero(number)]; }

// The index of a formation: its numbers' weights summed.
inline std::uint32_t triple_index(NumberMask formation) {
  std::uint32_t sum = 0;
  for (; formation != 0; formation &= formation - 1) sum += kTripleWeights[std::countr_zero(formation)];
  return sum;
}

// How many indices the formations of three of v numbers take (3 <= v <= kMostTripleNumbers).
inline std::size_t triple_index_count(unsigned v) {
  return std::size_t{kTripleWeights[v - 1]} + kTripleWeights[v - 2] + kTripleWeights[v - 3] + 1;
}

}  // namespace zelmor
