#pragma once
// An independent check of coverings for the engine's tests: it walks every
// m-subset by plain recursion and counts common numbers bit by bit, knowing
// nothing of ranks, cover counts or the engine's order of formations.
#include <cstdint>
#include <vector>

#include "engine/number_mask.hpp"
#include "engine/params.hpp"

namespace zelmor::testing {

// Formations of 1..v (m numbers) that no game meets in at least t numbers.
std::uint64_t count_uncovered(const ParamsDto& params, const std::vector<NumberMask>& games);

// Whether the games are in Wheel order: ascending number lists, lexicographic.
bool in_wheel_order(const std::vector<NumberMask>& games);

}  // namespace zelmor::testing
