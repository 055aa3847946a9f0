/*
 * Anneals a covering by single-number exchanges and shrinks it at each completion. A move takes a
 * random uncovered formation and a game, chosen greedily or uniformly. It swaps a game number
 * outside the formation for one inside, and the Metropolis rule on the change in uncovered
 * formations decides whether the swap is kept. A complete design goes to record_best and then
 * loses the game that covers least alone. The run ends when its passes run out, when fewer than
 * two games remain, or when cancel or the time limit stops it.
 */
#include "engine/annealing.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/publication.hpp"
#include "engine/subset_walk.hpp"

namespace zelmor {

namespace {

// Greedy choice: among the present games sharing the most numbers with the
// formation, each equally likely; a draw is made for every tie (also at 0).
std::uint32_t greedy_slot(EngineState& state, NumberMask formation) {
  // Reservoir choice: the n-th slot found at the current best count replaces the choice with
  // chance 1/n, so every tied slot ends up equally likely.
  std::uint32_t choice = 0;
  unsigned best_common = 0;
  std::uint64_t ties = 0;
  const std::size_t slots = state.games.size();
  for (std::size_t s = 0; s < slots; ++s) {
    if (state.present[s] == 0) continue;
    const unsigned common = bit_count(state.games[s] & formation);
    if (common > best_common) {
      best_common = common;
      ties = 1;
      choice = static_cast<std::uint32_t>(s);
    } else if (common == best_common) {
      ++ties;
      if (state.rng.next_index(ties) == 0) choice = static_cast<std::uint32_t>(s);
    }
  }
  return choice;
}

// Rejection sampling over all slots, free ones included: draws repeat until a present slot comes
// up.
std::uint32_t uniform_slot(EngineState& state) {
  for (;;) {
    const auto s = static_cast<std::uint32_t>(state.rng.next_index(state.games.size()));
    if (state.present[s] != 0) return s;
  }
}

// The present game with the strictly smallest unique_count, first in slot order.
std::uint32_t least_unique_slot(const EngineState& state) {
  std::uint32_t choice = 0;
  std::uint32_t least = std::numeric_limits<std::uint32_t>::max();
  for (std::size_t s = 0; s < state.games.size(); ++s) {
    if (state.present[s] != 0 && state.unique_count[s] < least) {
      least = state.unique_count[s];
      choice = static_cast<std::uint32_t>(s);
    }
  }
  return choice;
}

void collect_subsets(std::vector<NumberMask>& list, NumberMask mask, unsigned r) {
  list.clear();
  for_each_subset(mask, r, [&](NumberMask s) {
    list.push_back(s);
    return true;
  });
}

}  // namespace

bool run_annealing(EngineState& state, SharedProgress& shared, const AnnealSettings& settings) {
  const ParamsDto p = state.params;
  // Without a time limit, each completion gets three passes; with one, passes are unbounded and
  // the time check ends the run.
  const std::uint32_t pass_limit = settings.time_limit ? std::numeric_limits<std::uint32_t>::max() : 3;
  std::vector<NumberMask> a_list;
  std::vector<NumberMask> b_list;

  record_best(state);
  std::uint64_t target = state.game_count;
  std::uint32_t passes = 0;
  for (;;) {
    if (state.uncovered.empty()) {
      // Completion: record, then shrink by the game that covers least alone.
      record_best(state);
      if (state.game_count < 2) return true;
      remove_game(state, least_unique_slot(state));
      state.redundant.clear();
      target = state.game_count;
      passes = 0;
      continue;
    }
    if (passes >= pass_limit) return true;
    ++passes;
    double temperature = settings.start_temperature;
    for (std::uint64_t j = 0; j < settings.iterations && !state.uncovered.empty();) {
      const std::uint32_t pick = state.uncovered[state.rng.next_index(state.uncovered.size())];
      const NumberMask formation = unrank_colex(state.binomial, pick, p.m);
      bool greedy = false;
      // next_u64() >= 2^61 holds for 7 of every 8 outputs. When t equals m, every pick is uniform.
      if (p.t < p.m) greedy = state.rng.next_u64() >= (std::uint64_t{1} << 61);
      const std::uint32_t slot = greedy ? greedy_slot(state, formation) : uniform_slot(state);
      ++j;
      ++state.moves;
      const NumberMask game = state.games[slot];
      const NumberMask out = state.rng.pick_member(game & ~formation);
      const NumberMask in = state.rng.pick_member(formation & ~game);

      // Only formations holding out or in, t-1 other game numbers and m-t outside numbers cross
      // the overlap t. The out|a|b formations lose this game's cover and the in|a|b formations
      // gain it.
      collect_subsets(a_list, game & ~out, p.t - 1);
      collect_subsets(b_list, state.full_mask & ~game & ~in, p.m - p.t);
      const std::size_t pairs = a_list.size() * b_list.size();
      bool accept = true;
      if (pairs != 0) {
        state.gain_ranks.resize(pairs);
        state.loss_ranks.resize(pairs);
        std::uint32_t* gains = state.gain_ranks.data();
        std::uint32_t* losses = state.loss_ranks.data();
        const std::uint16_t* count = state.cover_count.data();
        std::int64_t delta = 0;
        std::size_t i = 0;
        for (const NumberMask a : a_list) {
          const NumberMask with_out = out | a;
          const NumberMask with_in = in | a;
          for (const NumberMask b : b_list) {
            const std::uint32_t lost = state.rank(with_out | b);
            const std::uint32_t gained = state.rank(with_in | b);
            losses[i] = lost;
            gains[i] = gained;
            ++i;
            // delta is sole covers lost minus formations newly covered. For example, 3 lost and 1
            // gained give delta 2, which is accepted at temperature 1 with chance exp(-2), about
            // 0.135.
            delta += (count[lost] == 1) - (count[gained] == 0);
          }
        }
        if (delta > 0) accept = std::exp(-static_cast<double>(delta) / temperature) > state.rng.next_unit();
        if (accept) apply_swap(state, slot, out, in, gains, losses, pairs);
      } else {
        // When no formation is affected, the exchange is taken without a draw.
        apply_swap(state, slot, out, in, nullptr, nullptr, 0);
      }
      temperature *= settings.cooling;

      // Every kAnnealingPeriod moves, progress is published, and then cancel or the time limit can
      // end the run with false.
      if (++state.step_count % kAnnealingPeriod == 0) {
        publish_progress(state, shared, Phase::Annealing, temperature, target, 0);
        if (shared.cancel.load(std::memory_order_relaxed)) return false;
        if (time_limit_reached(state, settings.time_limit)) return false;
      }
    }
  }
}

}  // namespace zelmor
