#pragma once
// The walk over the formations a game covers, for the updates of add_game
// and remove_game (and their forms with the sole lists kept): the same
// order as covered_formations, ranked ahead of the visits, with a large
// set's scattered count entries fetched early.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/counts_and_xors.hpp"
#include "engine/engine_state.hpp"
#include "engine/fetch_ahead.hpp"
#include "engine/formation_rank.hpp"
#include "engine/subset_walk.hpp"
#include "engine/tuning.hpp"
#include "engine/union_ranks.hpp"

namespace zelmor {

// Visits the index of every formation meeting the game in at least t numbers,
// in the order of for_each_covered_formation: j = t..min(m, k), then the
// j-subsets of the game (outer), then the (m-j)-subsets of the other numbers
// (inner). Its own copy of that walk: built on the shared one, add_game and
// remove_game ran 1-2 % more instructions.
template <class Visit>
void for_each_covered_mask(const EngineState& state, NumberMask game, Visit&& visit) {
  const ParamsDto& p = state.params;
  const NumberMask outside = state.full_mask & ~game;
  const unsigned top = std::min(p.m, p.k);
  for (unsigned j = p.t; j <= top; ++j) {
    if (p.m - j > p.v - p.k) continue;
    for_each_subset(game, j, [&](NumberMask a) {
      return for_each_subset(outside, p.m - j, [&](NumberMask b) {
        visit(a | b);
        return true;
      });
    });
  }
}

template <class Visit>
void for_each_covered_index(const EngineState& state, NumberMask game, Visit&& visit) {
  for_each_covered_mask(state, game, [&](NumberMask f) { visit(state.rank(f), f); });
}

// Calls visit(ranks[i], formation_of(i)) for i < n, fetching the entries
// of Counts (a count layout) a few ahead where the set is large enough for
// it. The lists are read into locals once per call: chosen per formation,
// the fetch took more instructions than the update. Outside a reduction
// (CountsAndXors) the fetch leaves out the places in the uncovered list,
// which only the few updates that cover or uncover a formation write.
template <bool Ahead, class Counts, class FormationOf, class Visit>
[[gnu::always_inline]] inline void visit_counted(EngineState& state, const std::uint32_t* ranks, std::size_t n,
                                                 FormationOf&& formation_of, Visit&& visit) {
  const typename Counts::Entries entries = Counts::entries(state);
  visit_ranked<Ahead>(
      n, [&](std::size_t i) { return entries.fetch(ranks[i]); },
      [&](std::size_t i) { visit(ranks[i], formation_of(i)); });
}

// for_each_covered_index in the same order, ranked ahead of the visits: each
// A subset's formations together as sums (UnionRanks) where it has enough of
// them, with j = m (each A subset one formation) all the game's at once,
// and otherwise a batch at a time by the byte tables.
template <bool Ahead, class Counts, unsigned Chunks, class Visit>
void for_each_covered_ranked(EngineState& state, NumberMask game, Visit&& visit) {
  const ParamsDto& p = state.params;
  const unsigned top = std::min(p.m, p.k);
  const NumberMask outside = state.full_mask & ~game;
  const FormationRanker::View rank = state.rank.view();
  std::uint32_t ranks[kUnionBatch + UnionRanks::kSlack];
  NumberMask others[kUnionBatch];
  NumberMask formations[kBatch];
  std::size_t n = 0;
  const auto flush = [&] {
    visit_counted<Ahead, Counts>(
        state, ranks, n, [&](std::size_t i) { return formations[i]; }, visit);
    n = 0;
  };
  const auto sums = [](std::uint64_t count) { return count >= UnionRanks::kWorth && count <= kUnionBatch; };
  for (unsigned j = p.t; j <= top; ++j) {
    if (p.m - j > p.v - p.k) continue;
    if (j == p.m && sums(state.binomial(p.k, p.m))) {
      flush();
      const UnionRanks unions(state.binomial, 0, game, p.m);
      const std::size_t inside = unions.write<true>(ranks, 0, others);
      visit_counted<Ahead, Counts>(
          state, ranks, inside, [&](std::size_t i) { return others[i]; }, visit);
    } else if (sums(state.binomial(p.v - p.k, p.m - j))) {
      flush();
      std::size_t listed = 0;
      for_each_subset(outside, p.m - j, [&](NumberMask b) {
        others[listed++] = b;
        return true;
      });
      for_each_subset(game, j, [&](NumberMask a) {
        const UnionRanks unions(state.binomial, a, outside, p.m - j);
        const std::size_t per_a = unions.write<false>(ranks, a, nullptr);
        visit_counted<Ahead, Counts>(
            state, ranks, per_a, [&](std::size_t i) { return a | others[i]; }, visit);
        return true;
      });
    } else {
      for_each_subset(game, j, [&](NumberMask a) {
        return for_each_subset(outside, p.m - j, [&](NumberMask b) {
          formations[n] = a | b;
          ranks[n] = rank.rank<Chunks>(a | b);
          if (++n == kBatch) flush();
          return true;
        });
      });
    }
  }
  flush();
}

// for_each_covered_index in the same order, for the updates of add_game and
// remove_game: ranked ahead, and on a large set with the scattered entries
// of Counts fetched early. Small sets of whole-mask ranks rank as they walk.
template <class Counts = CountsAndXors, class Visit>
void for_each_covered_index_ahead(EngineState& state, NumberMask game, Visit&& visit) {
  const bool large = state.formation_count() > kAheadFormations;
  if (!large && state.rank.direct()) return for_each_covered_index(state, game, visit);
  with_rank_chunks(state.rank, [&](auto chunks) {
    constexpr unsigned kChunks = decltype(chunks)::value;
    if (large) {
      for_each_covered_ranked<true, Counts, kChunks>(state, game, visit);
    } else {
      for_each_covered_ranked<false, Counts, kChunks>(state, game, visit);
    }
  });
}

// Visits the formations of swap_number(slot, out, in) in its order, each
// pair's gain in|a|b with its loss out|a|b (a outer, b inner).
template <class Visit>
void for_each_swapped(const EngineState& state, std::uint32_t slot, NumberMask out, NumberMask in, Visit&& visit) {
  const ParamsDto& p = state.params;
  const NumberMask game = state.games[slot];
  const NumberMask others = state.full_mask & ~game & ~in;
  // Without B subsets no formation changes; walking the A subsets for nothing
  // would cost C(k-1, t-1) steps, up to C(62, 31) (about 2^59).
  if (!(p.m - p.t <= p.v - p.k - 1)) return;
  for_each_subset(game & ~out, p.t - 1, [&](NumberMask a) {
    return for_each_subset(others, p.m - p.t, [&](NumberMask b) {
      visit(in | a | b, out | a | b);
      return true;
    });
  });
}

}  // namespace zelmor
