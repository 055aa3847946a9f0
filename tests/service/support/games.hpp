#pragma once
// Small wheels for the query tests, built without the engine's combinatorics.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/number_mask.hpp"
#include "support/number_list.hpp"

namespace zelmor::testing {

// Every k-subset of 1..v in lexicographic order of the ascending lists, so
// that the game at 0-based position i has ordinal i + 1.
std::vector<NumberMask> all_games_lex(unsigned v, unsigned k);

}  // namespace zelmor::testing
