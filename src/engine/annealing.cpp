#include "engine/annealing.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/fast_draws.hpp"
#include "engine/greedy_choice.hpp"
#include "engine/publication.hpp"
#include "engine/subset_lister.hpp"
#include "engine/subset_walk.hpp"

namespace zelmor {

namespace {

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

// The change in uncovered formations the exchange would make (gains in
// gain_ranks, losses in loss_ranks, pair by pair). Gains are counted in full;
// losses stop as soon as the acceptance test is sure to fail, which sets
// sure_reject (the count is then partial and the state is not to be touched).
template <unsigned Chunks>
std::int64_t weigh_pairs(EngineState& state, NumberMask out, NumberMask in, const NumberMask* as, std::size_t a_count,
                         const NumberMask* bs, std::size_t b_count, double temperature, bool& sure_reject) {
  const FormationRanker::View rank = state.rank.view();
  std::uint32_t* gains = state.gain_ranks.data();
  std::uint32_t* losses = state.loss_ranks.data();
  const std::uint16_t* count = state.cover_count.data();
  const std::size_t pairs = a_count * b_count;
  std::int64_t delta = 0;
  // With a single B (m = t, or one number outside) the pairs are the A list
  // itself; a nested loop of one inner step costs a fifth of such a move.
  if (b_count == 1) {
    const NumberMask b = bs[0];
    for (std::size_t x = 0; x < a_count; ++x) {
      const std::uint32_t f = rank.rank<Chunks>(in | as[x] | b);
      gains[x] = f;
      delta -= count[f] == 0;
    }
  } else {
    std::size_t i = 0;
    for (std::size_t x = 0; x < a_count; ++x) {
      const NumberMask with_in = in | as[x];
      for (std::size_t y = 0; y < b_count; ++y, ++i) {
        const std::uint32_t f = rank.rank<Chunks>(with_in | bs[y]);
        gains[i] = f;
        delta -= count[f] == 0;
      }
    }
  }
  // The shortcut's logarithm costs more than it saves on short lists.
  constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
  std::int64_t reject_from = kNever;
  bool checked = pairs < 32;
  auto lose = [&](std::uint32_t f) {
    if (count[f] != 1 || ++delta < 1) return false;
    if (!checked) {
      reject_from = sure_rejection(state.rng, temperature);
      checked = true;
    }
    return delta >= reject_from;
  };
  if (b_count == 1) {
    const NumberMask b = bs[0];
    for (std::size_t x = 0; x < a_count; ++x) {
      const std::uint32_t f = rank.rank<Chunks>(out | as[x] | b);
      losses[x] = f;
      if (lose(f)) {
        sure_reject = true;
        return delta;
      }
    }
  } else {
    std::size_t i = 0;
    for (std::size_t x = 0; x < a_count; ++x) {
      const NumberMask with_out = out | as[x];
      for (std::size_t y = 0; y < b_count; ++y, ++i) {
        const std::uint32_t f = rank.rank<Chunks>(with_out | bs[y]);
        losses[i] = f;
        if (lose(f)) {
          sure_reject = true;
          return delta;
        }
      }
    }
  }
  return delta;
}

// weigh_pairs for short lists with a single B, where no shortcut is taken:
// gains and losses of each A subset are ranked together, and the A subsets
// are expanded from the lister's stored combinations as they are needed
// instead of being written to a list first.
template <unsigned Chunks, unsigned R>
std::int64_t weigh_short(EngineState& state, NumberMask out, NumberMask in, NumberMask a_source,
                         const SubsetLister& a_lister, NumberMask b) {
  const FormationRanker::View rank = state.rank.view();
  std::uint32_t* gains = state.gain_ranks.data();
  std::uint32_t* losses = state.loss_ranks.data();
  const std::uint16_t* count = state.cover_count.data();
  NumberMask member[64];
  split_members(a_source, member);
  const std::uint8_t* index = a_lister.indices();
  const unsigned r = R == 0 ? a_lister.r() : R;
  const NumberMask in_b = in | b;
  const NumberMask out_b = out | b;
  std::int64_t delta = 0;
  for (std::size_t x = 0, a_count = a_lister.count(); x < a_count; ++x) {
    NumberMask a = 0;
    for (unsigned j = 0; j < r; ++j) a |= member[index[j]];
    index += r;
    const std::uint32_t gain = rank.rank<Chunks>(in_b | a);
    const std::uint32_t loss = rank.rank<Chunks>(out_b | a);
    gains[x] = gain;
    losses[x] = loss;
    delta += static_cast<std::int64_t>(count[loss] == 1) - static_cast<std::int64_t>(count[gain] == 0);
  }
  return delta;
}

template <unsigned Chunks>
std::int64_t weigh_short_r(EngineState& state, NumberMask out, NumberMask in, NumberMask a_source,
                           const SubsetLister& a_lister, NumberMask b) {
  switch (a_lister.r()) {
    case 1: return weigh_short<Chunks, 1>(state, out, in, a_source, a_lister, b);
    case 2: return weigh_short<Chunks, 2>(state, out, in, a_source, a_lister, b);
    case 3: return weigh_short<Chunks, 3>(state, out, in, a_source, a_lister, b);
    default: return weigh_short<Chunks, 0>(state, out, in, a_source, a_lister, b);
  }
}

std::int64_t weigh_short_exchange(EngineState& state, NumberMask out, NumberMask in, NumberMask a_source,
                                  const SubsetLister& a_lister, NumberMask b) {
  return with_rank_chunks(state.rank, [&](auto chunks) {
    return weigh_short_r<decltype(chunks)::value>(state, out, in, a_source, a_lister, b);
  });
}

std::int64_t weigh_exchange(EngineState& state, NumberMask out, NumberMask in, const NumberMask* as,
                            std::size_t a_count, const NumberMask* bs, std::size_t b_count, double temperature,
                            bool& sure_reject) {
  return with_rank_chunks(state.rank, [&](auto chunks) {
    return weigh_pairs<decltype(chunks)::value>(state, out, in, as, a_count, bs, b_count, temperature, sure_reject);
  });
}

}  // namespace

bool run_annealing(EngineState& state, SharedProgress& shared, const AnnealSettings& settings) {
  const ParamsDto p = state.params;
  const std::uint32_t pass_limit = settings.time_limit ? std::numeric_limits<std::uint32_t>::max() : 3;
  // A: the t-1 others of the game's k-1 kept numbers; B: the m-t numbers
  // among the v-k-1 that are neither in the game nor coming in.
  const SubsetLister a_lister(p.k - 1, p.t - 1);
  const SubsetLister b_lister(p.v - p.k - 1, p.m - p.t);
  const std::size_t a_count = a_lister.count();
  const std::size_t b_count = b_lister.count();
  // Without B subsets a move changes no formation and lists no A subsets, of
  // which there can then be far too many to hold.
  std::vector<NumberMask> a_list(b_count != 0 ? a_count : 0);
  std::vector<NumberMask> b_list(b_count);
  NumberMask a_listed = ~NumberMask{0};  // the masks a_list and b_list were made from
  NumberMask b_listed = ~NumberMask{0};
  // Short lists with a single B never take the rejection shortcut (see
  // weigh_pairs), so their gains and losses are weighed in one pass.
  const bool short_moves = b_count == 1 && a_count * b_count < 32 && a_lister.indices() != nullptr;

  // What a move ranks at most: its gains and its losses.
  const std::uint64_t per_move = 2 * std::uint64_t{a_count} * b_count;
  PublicationPace pace(state.work_per_publication);
  GreedyScratch greedy_scratch;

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
      const std::uint32_t slot = greedy ? greedy_slot(state.games.data(), state.present.data(), state.games.size(),
                                                      formation, greedy_scratch, state.rng)
                                        : uniform_slot(state);
      ++j;
      ++state.moves;
      const NumberMask game = state.games[slot];
      const NumberMask out = draw_member(state.rng, game & ~formation);
      const NumberMask in = draw_member(state.rng, formation & ~game);

      const std::size_t pairs = a_count * b_count;
      if (pairs == 0) {
        apply_swap(state, slot, out, in, nullptr, nullptr, 0);
      } else {
        if (state.gain_ranks.size() < pairs) {
          state.gain_ranks.resize(pairs);
          state.loss_ranks.resize(pairs);
        }
        // Rejected moves leave the design as it was, so the next move often
        // draws the same game and numbers again: keep the lists then.
        const NumberMask a_source = game & ~out;
        const NumberMask b_source = state.full_mask & ~game & ~in;
        bool sure_reject = false;
        std::int64_t delta;
        if (b_source != b_listed) {
          b_lister.list(b_source, b_list.data());
          b_listed = b_source;
        }
        if (short_moves) {
          delta = weigh_short_exchange(state, out, in, a_source, a_lister, b_list[0]);
        } else {
          if (a_source != a_listed) {
            a_lister.list(a_source, a_list.data());
            a_listed = a_source;
          }
          delta = weigh_exchange(state, out, in, a_list.data(), a_count, b_list.data(), b_count, temperature,
                                 sure_reject);
        }
        std::uint32_t* gains = state.gain_ranks.data();
        std::uint32_t* losses = state.loss_ranks.data();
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

      if (pace.step(state, kAnnealingPeriod, per_move)) {
        publish_progress(state, shared, Phase::Annealing, temperature, target, 0);
        if (shared.cancel.load(std::memory_order_relaxed)) return false;
        if (time_limit_reached(state, settings.time_limit)) return false;
      }
    }
  }
}

}  // namespace zelmor
