#pragma once
// The reduction's bookkeeping: the working design's counts in one of the
// count layouts (count_layout.hpp) with, per slot, the formations that game
// alone covers. Every operation here is a template of the layout, which the
// reduction chooses once; the design's other phases use the plain
// operations of engine_state.hpp.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/engine_state.hpp"

namespace zelmor {

// The sole lists' upkeep: formation f (index and mask) joins or leaves the
// list of the one game that covers it. A leaving formation's place is taken
// by the list's last one, as the order of a list does not matter.
[[gnu::always_inline]] inline void list_sole(EngineState& state, std::uint32_t f, NumberMask formation,
                                             std::uint32_t slot) {
  std::vector<NumberMask>& list = state.sole_formations[slot];
  state.sole_place[f] = static_cast<std::uint32_t>(list.size());
  list.push_back(formation);
}

[[gnu::always_inline]] inline void unlist_sole(EngineState& state, std::uint32_t f, std::uint32_t slot) {
  std::vector<NumberMask>& list = state.sole_formations[slot];
  const std::uint32_t place = state.sole_place[f];
  const NumberMask last = list.back();
  list.pop_back();
  if (place != list.size()) {
    list[place] = last;
    state.sole_place[state.rank(last)] = place;
  }
}

// cover_formation and uncover_formation with the sole lists kept.
template <class Layout>
[[gnu::always_inline]] inline void cover_listed(EngineState& state, std::uint32_t f, NumberMask formation,
                                                std::uint32_t s) {
  const std::uint32_t count = Layout::count(state, f);
  if (count == 0) {
    list_sole(state, f, formation, s);
    Layout::became_sole(state, f, s);
    ++state.unique_count[s];
    leave_uncovered(state, f);
  } else if (count == 1) {
    const std::uint32_t sole = Layout::sole_before_gain(state, f, formation, s);
    unlist_sole(state, f, sole);
    if (--state.unique_count[sole] == 0 && state.collect_redundant) state.redundant.push_back(sole);
  }
  Layout::set(state, f, count + 1, s);
}

template <class Layout>
[[gnu::always_inline]] inline void uncover_listed(EngineState& state, std::uint32_t f, NumberMask formation,
                                                  std::uint32_t s) {
  const std::uint32_t count = Layout::count(state, f);
  if (count == 1) {
    unlist_sole(state, f, s);
    --state.unique_count[s];
    join_uncovered(state, f);
  } else if (count == 2) {
    const std::uint32_t sole = Layout::other_before_loss(state, f, formation, s);
    Layout::became_sole(state, f, sole);
    ++state.unique_count[sole];
    list_sole(state, f, formation, sole);
  }
  Layout::set(state, f, count - 1, s);
}

// cover_listed and uncover_listed out of line, for the few formations of a
// reduction's update that change a sole list or a game's sole count: a gain
// where the formation has at most one cover, a loss where it has at most two.
template <class Layout>
void cover_listed_apart(EngineState& state, std::uint32_t f, NumberMask formation, std::uint32_t s);
template <class Layout>
void uncover_listed_apart(EngineState& state, std::uint32_t f, NumberMask formation, std::uint32_t s);

// One gain (or loss) of a cover by the slot on the layout's entries, with
// only the common case inline: a formation that keeps more than one cover.
// The mask is made (by formation_of()) only for the rest.
template <class Layout, bool Gain, class FormationOf>
[[gnu::always_inline]] inline void count_listed(EngineState& state, const typename Layout::Entries& entries,
                                                std::uint32_t f, FormationOf&& formation_of, std::uint32_t s) {
  if constexpr (Gain) {
    if (!entries.gain(f, s)) cover_listed_apart<Layout>(state, f, formation_of(), s);
  } else {
    if (!entries.lose(f, s)) uncover_listed_apart<Layout>(state, f, formation_of(), s);
  }
}

// Lists the formations of one cover under their games from the counts and
// moves the counts into the layout; from now on the design changes only by
// the operations below, until drop_sole_lists.
template <class Layout>
void keep_sole_lists(EngineState& state);
// Stops keeping them and gives their storage back. kRestored brings back the
// counts and XORs of the other phases; kDropped lets every per-formation
// count go as well, for a design that is only read for its games from then
// on (its uncovered list, empty, stays).
enum class CountsAfterSoleLists { kRestored, kDropped };
template <class Layout>
void drop_sole_lists(EngineState& state, CountsAfterSoleLists counts = CountsAfterSoleLists::kRestored);

// add_game, remove_game and swap_number with the sole lists kept.
template <class Layout>
std::uint32_t add_listed_game(EngineState& state, NumberMask game);
template <class Layout>
void remove_listed_game(EngineState& state, std::uint32_t slot);
template <class Layout>
void swap_listed_number(EngineState& state, std::uint32_t slot, NumberMask out, NumberMask in);
// What swap_listed_number does after the counts: finish_swap, and the
// layout told of the changed game.
template <class Layout>
void finish_listed_swap(EngineState& state, std::uint32_t slot, NumberMask out, NumberMask in) {
  finish_swap(state, slot, out, in);
  Layout::changed(state, slot);
}

}  // namespace zelmor
