#include "engine/count_layout.hpp"

namespace zelmor {

namespace {
std::optional<CountLayout> forced_layout;
}  // namespace

CountLayout choose_count_layout(std::size_t slots) {
  return slots <= kMostSlotsSearched ? CountLayout::ByteCounts : CountLayout::PackedCovers;
}

CountLayout reduction_count_layout(const EngineState& state) {
  return forced_layout ? *forced_layout : choose_count_layout(state.games.size());
}

void force_count_layout(std::optional<CountLayout> layout) { forced_layout = layout; }

}  // namespace zelmor
