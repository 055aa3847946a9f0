#include "engine/annealing.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/fast_draws.hpp"
#include "engine/publication.hpp"
#include "engine/subset_walk.hpp"

namespace zelmor {

namespace {

// Greedy choice: among the present games sharing the most numbers with the
// formation, each equally likely; a draw is made for every tie (also at 0).
std::uint32_t greedy_slot(EngineState& state, NumberMask formation) {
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
      if (draw_index(state.rng, ties) == 0) choice = static_cast<std::uint32_t>(s);
    }
  }
  return choice;
}

std::uint32_t uniform_slot(EngineState& state) {
  for (;;) {
    const auto s = static_cast<std::uint32_t>(draw_index(state.rng, state.games.size()));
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

// The r-subsets of mask in colex order, into a list sized beforehand.
std::size_t fill_subsets(std::vector<NumberMask>& list, NumberMask mask, unsigned r, std::uint64_t count) {
  if (list.size() < count) list.resize(static_cast<std::size_t>(count));
  NumberMask* out = list.data();
  std::size_t n = 0;
  for_each_subset(mask, r, [&](NumberMask s) {
    out[n++] = s;
    return true;
  });
  return n;
}

// A delta from which the acceptance test, with the next unit draw u, surely
// fails: exp(-d / T) <= u * e^(-1/T) for every d at or above it. The margin
// keeps the shortcut clear of rounding, so decisions match the full sum.
std::int64_t sure_rejection(const SplitMix64& rng, double temperature) {
  constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
  if (!(temperature > 0)) return temperature == 0 ? 1 : kNever;
  const double u = peek_unit(rng);
  if (u <= 0) return kNever;
  const double threshold = -temperature * std::log(u);
  if (!(threshold < 1e15)) return kNever;
  return static_cast<std::int64_t>(threshold * (1 + 1e-9)) + 2;
}

}  // namespace

bool run_annealing(EngineState& state, SharedProgress& shared, const AnnealSettings& settings) {
  const ParamsDto p = state.params;
  const std::uint32_t pass_limit = settings.time_limit ? std::numeric_limits<std::uint32_t>::max() : 3;
  std::vector<NumberMask> a_list;
  std::vector<NumberMask> b_list;
  const std::uint64_t a_size = state.binomial(p.k - 1, p.t - 1);
  const std::uint64_t b_size = p.v - p.k - 1 >= p.m - p.t ? state.binomial(p.v - p.k - 1, p.m - p.t) : 0;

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
      const std::uint32_t pick = state.uncovered[draw_index(state.rng, state.uncovered.size())];
      const NumberMask formation = state.rank.unrank(pick);
      bool greedy = false;
      if (p.t < p.m) greedy = draw_u64(state.rng) >= (std::uint64_t{1} << 61);
      const std::uint32_t slot = greedy ? greedy_slot(state, formation) : uniform_slot(state);
      ++j;
      ++state.moves;
      const NumberMask game = state.games[slot];
      const NumberMask out = draw_member(state.rng, game & ~formation);
      const NumberMask in = draw_member(state.rng, formation & ~game);

      const std::size_t a_count = fill_subsets(a_list, game & ~out, p.t - 1, a_size);
      const std::size_t b_count = fill_subsets(b_list, state.full_mask & ~game & ~in, p.m - p.t, b_size);
      const std::size_t pairs = a_count * b_count;
      if (pairs == 0) {
        apply_swap(state, slot, out, in, nullptr, nullptr, 0);
      } else {
        if (state.gain_ranks.size() < pairs) {
          state.gain_ranks.resize(pairs);
          state.loss_ranks.resize(pairs);
        }
        std::uint32_t* gains = state.gain_ranks.data();
        std::uint32_t* losses = state.loss_ranks.data();
        const std::uint16_t* count = state.cover_count.data();
        const NumberMask* as = a_list.data();
        const NumberMask* bs = b_list.data();
        // Gains first, in full; then losses, which may stop as soon as the
        // acceptance test is sure to fail (the state is not touched then).
        std::int64_t delta = 0;
        std::size_t i = 0;
        for (std::size_t x = 0; x < a_count; ++x) {
          const NumberMask with_in = in | as[x];
          for (std::size_t y = 0; y < b_count; ++y, ++i) {
            const std::uint32_t f = state.rank(with_in | bs[y]);
            gains[i] = f;
            delta -= count[f] == 0;
          }
        }
        std::int64_t reject_from = std::numeric_limits<std::int64_t>::max();
        bool checked = false;
        bool sure_reject = false;
        i = 0;
        for (std::size_t x = 0; x < a_count && !sure_reject; ++x) {
          const NumberMask with_out = out | as[x];
          for (std::size_t y = 0; y < b_count; ++y, ++i) {
            const std::uint32_t f = state.rank(with_out | bs[y]);
            losses[i] = f;
            if (count[f] != 1) continue;
            if (++delta < 1) continue;
            if (!checked) {
              reject_from = sure_rejection(state.rng, temperature);
              checked = true;
            }
            if (delta >= reject_from) {
              sure_reject = true;
              break;
            }
          }
        }
        bool accept = true;
        if (sure_reject) {
          draw_unit(state.rng);
          accept = false;
        } else if (delta > 0) {
          // exp underflows to 0 far below -746, and 0 never beats the draw.
          const double exponent = -static_cast<double>(delta) / temperature;
          const double u = draw_unit(state.rng);
          accept = exponent >= -746.0 && std::exp(exponent) > u;
        }
        if (accept) apply_swap(state, slot, out, in, gains, losses, pairs);
      }
      temperature *= settings.cooling;

      if (++state.step_count % kAnnealingPeriod == 0) {
        publish_progress(state, shared, Phase::Annealing, temperature, target, 0);
        if (shared.cancel.load(std::memory_order_relaxed)) return false;
        if (time_limit_reached(state, settings.time_limit)) return false;
      }
    }
  }
}

}  // namespace zelmor
