#include "engine/sole_lists.hpp"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/count_layout.hpp"
#include "engine/covered_walk.hpp"

namespace zelmor {

template <class Layout>
void cover_listed_apart(EngineState& state, std::uint32_t f, NumberMask formation, std::uint32_t s) {
  cover_listed<Layout>(state, f, formation, s);
}

template <class Layout>
void uncover_listed_apart(EngineState& state, std::uint32_t f, NumberMask formation, std::uint32_t s) {
  uncover_listed<Layout>(state, f, formation, s);
}

template <class Layout>
void keep_sole_lists(EngineState& state) {
  const std::size_t n = state.formation_count();
  state.sole_formations.assign(state.games.size(), {});
  // Each list as long as its game's sole count, without the slack of growing.
  for (std::size_t slot = 0; slot < state.games.size(); ++slot) {
    if (state.present[slot] != 0) state.sole_formations[slot].reserve(state.unique_count[slot]);
  }
  // Nothing is uncovered during a reduction: the places then borrow the
  // empty uncovered list's storage, allocated for every formation, and the
  // lists cost only their entries.
  if (state.uncovered.empty()) state.sole_place.swap(state.uncovered);
  state.sole_place.resize(n);
  const ParamsDto& p = state.params;
  std::uint32_t f = 0;
  // The i-th m-subset of the colex walk is formation i.
  for (u128 x = (u128{1} << p.m) - 1; (x >> p.v) == 0; x = next_combination(x), ++f) {
    if (state.cover_count[f] != 1) continue;
    const std::uint32_t slot = state.cover_xor[f];
    state.sole_place[f] = static_cast<std::uint32_t>(state.sole_formations[slot].size());
    state.sole_formations[slot].push_back(static_cast<NumberMask>(x));
  }
  Layout::take(state);
}

template <class Layout>
void drop_sole_lists(EngineState& state, CountsAfterSoleLists counts) {
  release_list(state.sole_formations);
  if (state.uncovered.empty()) {
    state.sole_place.clear();
    state.sole_place.swap(state.uncovered);
  }
  release_list(state.sole_place);
  ByteCounts::release_searched(state);
  if (counts == CountsAfterSoleLists::kDropped) {
    release_list(state.covers);
    release_list(state.cover_bytes);
    release_list(state.narrow_covers);
    release_list(state.cover_count);
    release_list(state.cover_xor);
    return;
  }
#ifdef __GLIBC__
  // The lists' many small blocks would stay with the process, and the
  // XORs coming back take fresh pages: the pages go back first.
  malloc_trim(0);
#endif
  Layout::give_back(state);
  if constexpr (Layout::kKeepsXors) return;
  // The XORs, let go while the sole lists were kept, counted afresh from
  // the games: each present game's slot into every formation it covers.
  state.cover_xor.assign(state.formation_count(), 0);
  for (std::size_t slot = 0; slot < state.games.size(); ++slot) {
    if (state.present[slot] == 0) continue;
    const auto s = static_cast<std::uint32_t>(slot);
    for_each_covered_index_ahead(state, state.games[slot],
                                 [&](std::uint32_t f, NumberMask) { state.cover_xor[f] ^= s; });
  }
}

template <class Layout>
std::uint32_t add_listed_game(EngineState& state, NumberMask game) {
  const std::uint32_t slot = claim_slot(state, game);
  if (slot == state.sole_formations.size()) state.sole_formations.emplace_back();
  Layout::joined(state, slot);
  for_each_covered_index_ahead<Layout>(
      state, game, [&](std::uint32_t f, NumberMask formation) { cover_listed<Layout>(state, f, formation, slot); });
  finish_add(state, slot, game);
  return slot;
}

template <class Layout>
void remove_listed_game(EngineState& state, std::uint32_t slot) {
  const typename Layout::Entries entries = Layout::entries(state);
  for_each_covered_index_ahead<Layout>(state, state.games[slot], [&](std::uint32_t f, NumberMask formation) {
    count_listed<Layout, false>(
        state, entries, f, [formation] { return formation; }, slot);
  });
  Layout::left(state, slot);
  finish_remove(state, slot);
}

template <class Layout>
void swap_listed_number(EngineState& state, std::uint32_t slot, NumberMask out, NumberMask in) {
  std::vector<NumberMask> gained;
  std::vector<NumberMask> lost;
  for_each_swapped(state, slot, out, in, [&](NumberMask gain, NumberMask loss) {
    gained.push_back(gain);
    lost.push_back(loss);
  });
  // Gains before losses: a formation is never counted uncovered in between.
  for (const NumberMask g : gained) cover_listed<Layout>(state, state.rank(g), g, slot);
  for (const NumberMask l : lost) uncover_listed<Layout>(state, state.rank(l), l, slot);
  finish_listed_swap<Layout>(state, slot, out, in);
}

#define ZELMOR_SOLE_LISTS_WITH(Layout)                                                                \
  template void cover_listed_apart<Layout>(EngineState&, std::uint32_t, NumberMask, std::uint32_t);   \
  template void uncover_listed_apart<Layout>(EngineState&, std::uint32_t, NumberMask, std::uint32_t); \
  template void keep_sole_lists<Layout>(EngineState&);                                                \
  template void drop_sole_lists<Layout>(EngineState&, CountsAfterSoleLists);                          \
  template std::uint32_t add_listed_game<Layout>(EngineState&, NumberMask);                           \
  template void remove_listed_game<Layout>(EngineState&, std::uint32_t);                              \
  template void swap_listed_number<Layout>(EngineState&, std::uint32_t, NumberMask, NumberMask);

ZELMOR_SOLE_LISTS_WITH(ByteCounts)
ZELMOR_SOLE_LISTS_WITH(PackedCovers)
ZELMOR_SOLE_LISTS_WITH(NarrowCovers)
ZELMOR_SOLE_LISTS_WITH(CountsAndXors)

#undef ZELMOR_SOLE_LISTS_WITH

}  // namespace zelmor
