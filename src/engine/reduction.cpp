#include <vector>

#include "engine/engine_phases.hpp"
#include "engine/fast_draws.hpp"
#include "engine/publication.hpp"
#include "engine/subset_lister.hpp"
#include "engine/subset_walk.hpp"

namespace zelmor {

namespace {

// The subset lists an exchange attempt walks, sized once per reduction.
struct ExchangeLists {
  SubsetLister a_lister;            // t-1 of the game's other k-1 numbers
  SubsetLister b_lister;            // m-t of the v-k numbers outside the game
  std::vector<NumberMask> b_list;   // filled per attempt
};

// The numbers that may replace `leave`: every formation this game alone
// covers through `leave` at exactly t numbers must keep a cover, so the
// incoming number has to lie in all of them. The intersection does not
// depend on the order the formations are met, only its cost does.
template <unsigned Chunks>
NumberMask exchange_candidates(const EngineState& state, NumberMask leave, NumberMask outside,
                               const ExchangeLists& lists) {
  const FormationRanker::View rank = state.rank.view();
  const std::uint16_t* count = state.cover_count.data();
  const NumberMask* bs = lists.b_list.data();
  const std::size_t b_count = lists.b_lister.count();
  NumberMask candidates = outside;
  // The A subsets are expanded one at a time: most tries end at the first
  // few formations, when the intersection empties.
  const NumberMask game = state.full_mask & ~outside;
  lists.a_lister.visit(game & ~leave, [&](NumberMask a) {
    const NumberMask with_leave = a | leave;
    for (std::size_t y = 0; y < b_count; ++y) {
      const NumberMask f = with_leave | bs[y];
      if (count[rank.rank<Chunks>(f)] == 1) {
        candidates &= f;
        if (candidates == 0) return false;
      }
    }
    return true;
  });
  return candidates;
}

NumberMask candidates_for(const EngineState& state, NumberMask leave, NumberMask outside, const ExchangeLists& lists) {
  switch (state.rank.chunks()) {
    case 1: return exchange_candidates<1>(state, leave, outside, lists);
    case 2: return exchange_candidates<2>(state, leave, outside, lists);
    case 3: return exchange_candidates<3>(state, leave, outside, lists);
    case 4: return exchange_candidates<4>(state, leave, outside, lists);
    case 5: return exchange_candidates<5>(state, leave, outside, lists);
    case 6: return exchange_candidates<6>(state, leave, outside, lists);
    case 7: return exchange_candidates<7>(state, leave, outside, lists);
    default: return exchange_candidates<8>(state, leave, outside, lists);
  }
}

// Tries each number L of the slot's game (drawn in turn) for an exchange
// that keeps every formation covered; true when one was made.
bool try_exchange(EngineState& state, std::uint32_t slot, ExchangeLists& lists) {
  const NumberMask game = state.games[slot];
  const NumberMask outside = state.full_mask & ~game;
  if (lists.b_lister.count() == 0 || lists.a_lister.count() == 0) {
    // No formation passes through an exchange: any outside number will do.
    const NumberMask leave = draw_member(state.rng, game);
    ++state.moves;
    swap_number(state, slot, leave, draw_member(state.rng, outside));
    return true;
  }
  lists.b_lister.list(outside, lists.b_list.data());
  for (NumberMask rest = game; rest != 0;) {
    const NumberMask leave = draw_member(state.rng, rest);
    ++state.moves;
    const NumberMask candidates = candidates_for(state, leave, outside, lists);
    if (candidates != 0) {
      swap_number(state, slot, leave, draw_member(state.rng, candidates));
      return true;
    }
    rest &= ~leave;
  }
  return false;
}

}  // namespace

bool reduce_wheel(EngineState& state, SharedProgress& shared, const RunRequest& request) {
  state.collect_redundant = true;
  for (std::size_t s = 0; s < state.games.size(); ++s) {
    if (state.present[s] != 0 && state.unique_count[s] == 0) state.redundant.push_back(static_cast<std::uint32_t>(s));
  }
  const ParamsDto& p = state.params;
  ExchangeLists lists{SubsetLister(p.k - 1, p.t - 1), SubsetLister(p.v - p.k, p.m - p.t), {}};
  lists.b_list.resize(lists.b_lister.count());
  std::uint64_t attempts = 0;
  std::uint64_t fails = 0;
  for (;;) {
    while (!state.redundant.empty()) {
      const std::uint32_t s = state.redundant.back();
      state.redundant.pop_back();
      if (state.present[s] != 0 && state.unique_count[s] == 0) {
        remove_game(state, s);
        attempts = fails = 0;
      }
    }
    record_best(state);
    const u128 budget = u128{state.game_count} * request.effort * state.params.k;
    if (u128{attempts} > budget || state.game_count == 0 || fails > 4 * state.game_count + 16) break;

    std::uint32_t slot;
    do {
      slot = static_cast<std::uint32_t>(draw_index(state.rng, state.games.size()));
    } while (state.present[slot] == 0);
    if (try_exchange(state, slot, lists)) {
      fails = 0;
    } else {
      ++fails;
    }
    ++attempts;

    if (++state.step_count % kReductionPeriod == 0) {
      publish_progress(state, shared, Phase::Reducing, 0.0, 0, 0);
      if (shared.cancel.load(std::memory_order_relaxed)) return false;
      if (time_limit_reached(state, request.time_limit)) return false;
    }
  }
  state.collect_redundant = false;
  state.redundant.clear();
  publish_progress(state, shared, Phase::Reducing, 0.0, 0, 0);
  return true;
}

}  // namespace zelmor
