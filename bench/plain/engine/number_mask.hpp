#pragma once
// Sets of lottery numbers and the wheels made of them.
#include <cstdint>
#include <vector>

namespace zelmor {

// Bit d-1 set means number d (1..64) is in the set: games, formations, draws.
using NumberMask = std::uint64_t;

// Games in Wheel order (see sort_games).
using Wheel = std::vector<NumberMask>;

// __extension__ keeps -Wpedantic quiet about the GCC/Clang 128-bit type.
__extension__ using u128 = unsigned __int128;

// The numbers 1..v; v = 64 gives all 64 bits.
constexpr NumberMask full_mask(unsigned v) { return v >= 64 ? ~NumberMask{0} : (NumberMask{1} << v) - 1; }

}  // namespace zelmor
