/*
 * Unranks each formation of state.uncovered into masks at the same place, resizing masks to match
 * its length.
 */
#include "engine/annealing_memos.hpp"

namespace zelmor {

void list_uncovered(const EngineState& state, std::vector<NumberMask>& masks) {
  masks.resize(state.uncovered.size());
  for (std::size_t i = 0; i < masks.size(); ++i) masks[i] = state.rank.unrank(state.uncovered[i]);
}

}  // namespace zelmor
