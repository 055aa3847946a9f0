/*
 * Picks how a reduction lays out its counts from the design's slot and formation numbers; a layout
 * forced for tests overrides the choice.
 */
#include "engine/count_layout.hpp"

namespace zelmor {

namespace {
std::optional<CountLayout> forced_layout;
}  // namespace

CountLayout choose_count_layout(std::size_t slots, std::size_t formations) {
  if (NarrowCovers::fits(slots) && formations <= kMostNarrowFormations) return CountLayout::NarrowCovers;
  return slots <= kMostSlotsSearched ? CountLayout::ByteCounts : CountLayout::PackedCovers;
}

CountLayout reduction_count_layout(const EngineState& state) {
  const std::size_t slots = state.games.size();
  // A forced layout that cannot hold this many slots is silently ignored rather than used.
  if (forced_layout && with_count_layout(*forced_layout, [&](auto layout) { return decltype(layout)::fits(slots); }))
    return *forced_layout;
  return choose_count_layout(slots, state.formation_count());
}

void force_count_layout(std::optional<CountLayout> layout) { forced_layout = layout; }

}  // namespace zelmor
