#include "engine/annealing.hpp"

#include <bit>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/cpu_paths.hpp"
#include "engine/fast_draws.hpp"
#include "engine/greedy_choice.hpp"
#include "engine/publication.hpp"
#include "engine/subset_lister.hpp"
#include "engine/subset_walk.hpp"


namespace zelmor {

namespace {

std::uint32_t uniform_slot(const EngineState& state, SplitMix64& rng) {
  for (;;) {
    const auto s = static_cast<std::uint32_t>(draw_index(rng, state.games.size()));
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

// A delta from which the acceptance test with the unit draw u surely fails:
// exp(-d / T) <= u * e^(-1/T) for every d at or above it. -ln u is bounded
// from above without a logarithm: with u = 2^e * (1 + f), f in [0, 1),
// log2(1 + f) >= f (the chord under the concave curve), so
// -ln u <= ln 2 * (-e - f). The bound exceeds -ln u by at most 0.06, and the
// margin keeps the shortcut clear of rounding, so decisions match the full
// test.
std::int64_t rejection_from(double u, double temperature) {
  constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
  if (!(temperature > 0)) return temperature == 0 ? 1 : kNever;
  if (!(u > 0)) return kNever;
  const auto bits = std::bit_cast<std::uint64_t>(u);
  const int e = static_cast<int>(bits >> 52) - 1023;
  const double f = static_cast<double>(bits & ((std::uint64_t{1} << 52) - 1)) * 0x1.0p-52;
  const double threshold = temperature * 0.6931471805599453 * (static_cast<double>(-e) - f);
  if (!(threshold < 1e15)) return kNever;
  return static_cast<std::int64_t>(threshold * (1 + 1e-9)) + 2;
}

std::int64_t sure_rejection(const SplitMix64& rng, double temperature) {
  return rejection_from(peek_unit(rng), temperature);
}

// The acceptance test of a move that would uncover delta > 0 formations more,
// with its unit draw. `sure` is temperature * ln 2 * (1 + 1e-9), or negative
// when the temperature is not above 0: with u = 2^e * (1 + f), delta - 2 >=
// sure * -e implies delta >= rejection_from(u, temperature) (f >= 0), which
// decides most moves from the draw's leading zeros before any division or
// exponential.
[[gnu::always_inline]] inline bool accept_worse(std::int64_t delta, double temperature, double sure,
                                                SplitMix64& rng) {
  const std::uint64_t bits = draw_u64(rng) >> 11;
  if (sure >= 0 && bits != 0) {
    const auto minus_e = static_cast<double>(std::countl_zero(bits) - 10);
    if (static_cast<double>(delta - 2) >= sure * minus_e) return false;
  }
  const double u = static_cast<double>(bits) * 0x1.0p-53;
  if (delta >= rejection_from(u, temperature)) return false;
  // exp underflows to 0 far below -746, and 0 never beats the draw.
  const double exponent = -static_cast<double>(delta) / temperature;
  return exponent >= -746.0 && std::exp(exponent) > u;
}

// The factor `sure` of accept_worse.
inline double sure_factor(double temperature) {
  return temperature > 0 ? temperature * 0.6931471805599453 * (1 + 1e-9) : -1.0;
}

// The formations an exchange changes, pair by pair (a outer, b inner): the
// ranks of in|a|b and out|a|b, as apply_swap takes them, and their masks.
struct ExchangeFormations {
  std::vector<std::uint32_t> gains, losses;
  std::vector<NumberMask> gain_masks, loss_masks;

  void reserve(std::size_t pairs) {
    if (gains.size() >= pairs) return;
    gains.resize(pairs);
    losses.resize(pairs);
    gain_masks.resize(pairs);
    loss_masks.resize(pairs);
  }
};

// The change in uncovered formations the exchange would make (the ranks of
// its gains and losses in `formations`). Gains are counted in full;
// losses stop as soon as the acceptance test is sure to fail, which sets
// sure_reject (the count is then partial and the state is not to be touched).
template <unsigned Chunks>
std::int64_t weigh_pairs(const EngineState& state, const SplitMix64& rng, NumberMask out, NumberMask in,
                         const NumberMask* as, std::size_t a_count, const NumberMask* bs, std::size_t b_count,
                         double temperature, ExchangeFormations& formations, bool& sure_reject) {
  const FormationRanker::View rank = state.rank.view();
  std::uint32_t* gains = formations.gains.data();
  std::uint32_t* losses = formations.losses.data();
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
      reject_from = sure_rejection(rng, temperature);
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

// The short weighings' walk over the A subsets: each of the lister's stored
// combinations expanded into its subset as it is needed, instead of the
// subsets being written to a list first, and weigh(x, a) of the x-th subset
// a summed. The subset size is fixed at compile time where it is small, in
// a function of its own per size and weighing, as the two weighings had
// before they shared this walk (inlined into their callers, the loops
// cost more instructions).
template <unsigned R, class Weigh>
std::int64_t sum_over_subsets(NumberMask a_source, const SubsetLister& a_lister, const Weigh& weigh) {
  NumberMask member[64];
  split_members(a_source, member);
  const std::uint8_t* index = a_lister.indices();
  const unsigned r = R == 0 ? a_lister.r() : R;
  std::int64_t delta = 0;
  for (std::size_t x = 0, a_count = a_lister.count(); x < a_count; ++x) {
    NumberMask a = 0;
    for (unsigned j = 0; j < r; ++j) a |= member[index[j]];
    index += r;
    delta += weigh(x, a);
  }
  return delta;
}

template <class Weigh>
[[gnu::always_inline]] inline std::int64_t weigh_short_subsets(NumberMask a_source, const SubsetLister& a_lister,
                                                               Weigh weigh) {
  switch (a_lister.r()) {
    case 1: return sum_over_subsets<1>(a_source, a_lister, weigh);
    case 2: return sum_over_subsets<2>(a_source, a_lister, weigh);
    case 3: return sum_over_subsets<3>(a_source, a_lister, weigh);
    default: return sum_over_subsets<0>(a_source, a_lister, weigh);
  }
}

// weigh_pairs for short lists with a single B, where no shortcut is taken:
// gains and losses of each A subset are ranked together.
template <unsigned Chunks>
std::int64_t weigh_short(const EngineState& state, NumberMask out, NumberMask in, NumberMask a_source,
                         const SubsetLister& a_lister, NumberMask b, ExchangeFormations& formations) {
  const FormationRanker::View rank = state.rank.view();
  std::uint32_t* gains = formations.gains.data();
  std::uint32_t* losses = formations.losses.data();
  const std::uint16_t* count = state.cover_count.data();
  const NumberMask in_b = in | b;
  const NumberMask out_b = out | b;
  return weigh_short_subsets(a_source, a_lister, [=](std::size_t x, NumberMask a) {
    const std::uint32_t gain = rank.rank<Chunks>(in_b | a);
    const std::uint32_t loss = rank.rank<Chunks>(out_b | a);
    gains[x] = gain;
    losses[x] = loss;
    return static_cast<std::int64_t>(count[loss] == 1) - static_cast<std::int64_t>(count[gain] == 0);
  });
}

std::int64_t weigh_short_exchange(const EngineState& state, NumberMask out, NumberMask in, NumberMask a_source,
                                  const SubsetLister& a_lister, NumberMask b, ExchangeFormations& formations) {
  return with_rank_chunks(state.rank, [&](auto chunks) {
    return weigh_short<decltype(chunks)::value>(state, out, in, a_source, a_lister, b, formations);
  });
}

std::int64_t weigh_exchange(const EngineState& state, const SplitMix64& rng, NumberMask out, NumberMask in,
                            const NumberMask* as, std::size_t a_count, const NumberMask* bs, std::size_t b_count,
                            double temperature, ExchangeFormations& formations, bool& sure_reject) {
  return with_rank_chunks(state.rank, [&](auto chunks) {
    return weigh_pairs<decltype(chunks)::value>(state, rng, out, in, as, a_count, bs, b_count, temperature,
                                                formations, sure_reject);
  });
}

// For sets of up to 16 numbers (where ranks are whole-mask look-ups), every
// formation's cover state (none, one, more), indexed by its mask: the
// weighing asks only "none" and "one" of each formation it meets, and one
// load answers that where a rank and a count take two dependent ones. Kept
// up by the annealing itself after each change it makes, which is rare
// against the weighings.
// A formation's mask state: none, one, or 0 for two or more covers. The
// short weighings add states up, up to 31 of each kind: their ones are the
// sum's low five bits and their nones the bits above, one load and one
// addition per formation where a comparison and its flag take three.
inline constexpr std::uint8_t kOneCover = 1;
inline constexpr std::uint8_t kNoCover = 32;
inline constexpr std::size_t kMostSummed = kNoCover - 1;

inline std::uint8_t cover_state(std::uint16_t count) {
  return static_cast<std::uint8_t>((count == 1 ? kOneCover : 0) | (count == 0 ? kNoCover : 0));
}

// The single covers (low bits) less the uncovered (high bits) of a short weighing's sums.
inline std::int64_t summed_delta(std::uint64_t lost, std::uint64_t gained) {
  return static_cast<std::int64_t>(lost % kNoCover) - static_cast<std::int64_t>(gained / kNoCover);
}

class MaskStates {
 public:
  explicit MaskStates(const EngineState& state) {
    if (state.rank.direct()) states_.assign(std::size_t{1} << state.params.v, 0);
  }
  bool on() const { return !states_.empty(); }
  const std::uint8_t* data() const { return states_.data(); }
  std::uint8_t* data() { return states_.data(); }

  void rebuild(const EngineState& state) {
    if (!on()) return;
    for (std::uint32_t f = 0; f < state.cover_count.size(); ++f) set(state, f);
  }
  // After a change of the counts of these formations.
  void refresh(const EngineState& state, const std::uint32_t* formations, std::size_t n) {
    if (!on()) return;
    for (std::size_t i = 0; i < n; ++i) set(state, formations[i]);
  }

 private:
  void set(const EngineState& state, std::uint32_t f) {
    const std::uint16_t c = state.cover_count[f];
    states_[state.rank.unrank(f)] = cover_state(c);
  }
  std::vector<std::uint8_t> states_;
};

// weigh_short from the mask states, ranking nothing (only an accepted move
// needs its ranks).
std::int64_t weigh_short_from_states(const std::uint8_t* states, NumberMask out, NumberMask in, NumberMask a_source,
                                     const SubsetLister& a_lister, NumberMask b) {
  // a holds none of the numbers of out | b, nor of in | b: see weigh_short_pdep.
  const std::uint8_t* with_out = states + (out | b);
  const std::uint8_t* with_in = states + (in | b);
  // The losses' states summed in the low 16 bits, the gains' above.
  const auto sums = static_cast<std::uint64_t>(weigh_short_subsets(a_source, a_lister, [=](std::size_t, NumberMask a) {
    return static_cast<std::int64_t>(with_out[a]) + (static_cast<std::int64_t>(with_in[a]) << 16);
  }));
  return summed_delta(sums & 0xFFFF, sums >> 16);
}

// The A subsets as patterns of positions among the kept numbers (bit j: the
// (j+1)-th smallest), from the lister's stored combinations.
std::vector<NumberMask> subset_patterns(const SubsetLister& lister) {
  std::vector<NumberMask> patterns;
  const std::uint8_t* index = lister.indices();
  if (index == nullptr) return patterns;
  patterns.resize(lister.count());
  for (NumberMask& pattern : patterns) {
    for (unsigned j = 0; j < lister.r(); ++j) pattern |= NumberMask{1} << *index++;
  }
  return patterns;
}

#ifdef ZELMOR_X86
// weigh_short_states with each A subset made by one pdep of its pattern over
// the kept numbers, where the member list costs a loop and the ORs.
[[gnu::target("bmi,bmi2")]] std::int64_t weigh_short_pdep(const std::uint8_t* states, const NumberMask* patterns,
                                                          std::size_t count, NumberMask a_source, NumberMask in_b,
                                                          NumberMask out_b) {
  // a holds none of out_b's numbers, nor of in_b's: out_b | a is out_b + a,
  // an index the load's address adds.
  const std::uint8_t* with_out = states + out_b;
  const std::uint8_t* with_in = states + in_b;
  std::uint64_t lost = 0;
  std::uint64_t gained = 0;
#pragma GCC unroll 2
  for (std::size_t x = 0; x < count; ++x) {
    const NumberMask a = _pdep_u64(patterns[x], a_source);
    lost += with_out[a];
    gained += with_in[a];
  }
  return summed_delta(lost, gained);
}

// rank_pairs for the moves weighed by weigh_short_pdep (whole-mask ranks).
[[gnu::target("bmi,bmi2")]] void rank_short_pdep(const FormationRanker::View& rank, const NumberMask* patterns,
                                                 std::size_t count, NumberMask a_source, NumberMask in_b,
                                                 NumberMask out_b, ExchangeFormations& formations) {
  for (std::size_t x = 0; x < count; ++x) {
    const NumberMask a = _pdep_u64(patterns[x], a_source);
    formations.gain_masks[x] = in_b | a;
    formations.loss_masks[x] = out_b | a;
    formations.gains[x] = rank.rank<0>(in_b | a);
    formations.losses[x] = rank.rank<0>(out_b | a);
  }
}
#endif

// Whether formation x has a single cover: from the mask states where ranks
// are whole-mask look-ups (Chunks 0), else from its count.
template <unsigned Chunks>
[[gnu::always_inline]] inline bool single_cover(const FormationRanker::View& rank, const std::uint16_t* count,
                                                const std::uint8_t* states, NumberMask x) {
  if constexpr (Chunks == 0) {
    (void)rank;
    (void)count;
    return states[x] == kOneCover;
  } else {
    (void)states;
    return count[rank.rank<Chunks>(x)] == 1;
  }
}

template <unsigned Chunks>
void rank_pairs(const EngineState& state, NumberMask out, NumberMask in, const NumberMask* as, std::size_t a_count,
                const NumberMask* bs, std::size_t b_count, ExchangeFormations& formations) {
  const FormationRanker::View rank = state.rank.view();
  std::uint32_t* gains = formations.gains.data();
  std::uint32_t* losses = formations.losses.data();
  NumberMask* gain_masks = formations.gain_masks.data();
  NumberMask* loss_masks = formations.loss_masks.data();
  std::size_t i = 0;
  for (std::size_t x = 0; x < a_count; ++x) {
    const NumberMask with_in = in | as[x];
    const NumberMask with_out = out | as[x];
    for (std::size_t y = 0; y < b_count; ++y, ++i) {
      gain_masks[i] = with_in | bs[y];
      loss_masks[i] = with_out | bs[y];
      gains[i] = rank.rank<Chunks>(gain_masks[i]);
      losses[i] = rank.rank<Chunks>(loss_masks[i]);
    }
  }
}

// cover_formation over the gains, then uncover_formation over the losses,
// outside the reduction (nobody collects redundant games, no sole lists are
// kept), with the mask states brought up to date as each count changes (a
// formation changes once: gains hold in, losses out). The slot's own count
// is kept in a register through each pass, and the other games' counts
// change by a select of the slot and an addition of 0 or 1: whether a
// formation had one cover is even odds on many sets, a branch mispredicted
// every other time; only emptied and filled formations branch, which are few.
template <bool States>
void apply_counts(EngineState& state, std::uint8_t* states, std::vector<NumberMask>& uncovered_masks, std::uint32_t s,
                  const ExchangeFormations& formations, std::size_t pairs) {
  std::uint16_t* count = state.cover_count.data();
  std::uint32_t* cover = state.cover_xor.data();
  std::uint32_t* unique = state.unique_count.data();
  std::uint32_t* pos = state.uncovered_pos.data();
  const std::uint32_t* gains = formations.gains.data();
  const std::uint32_t* losses = formations.losses.data();
  const NumberMask* gain_masks = formations.gain_masks.data();
  const NumberMask* loss_masks = formations.loss_masks.data();
  std::uint32_t own = unique[s];
  for (std::size_t i = 0; i < pairs; ++i) {
    const std::uint32_t f = gains[i];
    const std::uint16_t c = count[f];
    const std::uint32_t sole = cover[f];
    own += c == 0;
    // The sole cover is another game (this one lacks `in`), so s stands in for none.
    const std::uint32_t one = c == 1;
    unique[s ^ ((sole ^ s) & (0 - one))] -= one;
    if (c == 0) {
      const std::uint32_t at = pos[f];
      const std::uint32_t last = state.uncovered.back();
      const NumberMask last_mask = uncovered_masks.back();
      state.uncovered.pop_back();
      uncovered_masks.pop_back();
      if (last != f) {
        state.uncovered[at] = last;
        uncovered_masks[at] = last_mask;
        pos[last] = at;
      }
      pos[f] = kNoPosition;
    }
    count[f] = static_cast<std::uint16_t>(c + 1);
    cover[f] = sole ^ s;
    // A gained formation has a cover now: one when it had none.
    if constexpr (States) states[gain_masks[i]] = c == 0 ? kOneCover : 0;
  }
  for (std::size_t i = 0; i < pairs; ++i) {
    const std::uint32_t f = losses[i];
    const auto c = static_cast<std::uint16_t>(count[f] - 1);
    const std::uint32_t rest = cover[f] ^ s;
    count[f] = c;
    cover[f] = rest;
    const std::uint32_t one = c == 1;
    unique[s ^ ((rest ^ s) & (0 - one))] += one;
    own -= c == 0;
    if (c == 0 && pos[f] == kNoPosition) {
      pos[f] = static_cast<std::uint32_t>(state.uncovered.size());
      state.uncovered.push_back(f);
      uncovered_masks.push_back(loss_masks[i]);
    }
    if constexpr (States) states[loss_masks[i]] = cover_state(c);
  }
  (void)gain_masks;
  unique[s] = own;
}

// The masks of the uncovered formations, place by place as in
// state.uncovered: a move draws its formation with one load from them, where
// the formation's index and its unrank take two in a row.
void list_uncovered(const EngineState& state, std::vector<NumberMask>& masks) {
  masks.resize(state.uncovered.size());
  for (std::size_t i = 0; i < masks.size(); ++i) masks[i] = state.rank.unrank(state.uncovered[i]);
}

// apply_swap for the annealing, with the mask states and the uncovered masks
// brought up to date as each count changes.
void apply_exchange(EngineState& state, MaskStates& mask_states, std::vector<NumberMask>& uncovered_masks,
                    std::uint32_t slot, NumberMask out, NumberMask in, const ExchangeFormations& formations,
                    std::size_t pairs) {
  const std::uint32_t* gains = formations.gains.data();
  const std::uint32_t* losses = formations.losses.data();
  const NumberMask* gain_masks = formations.gain_masks.data();
  const NumberMask* loss_masks = formations.loss_masks.data();
  // The annealing never keeps the sole lists (its weighings read cover_count,
  // which they would empty); a state that collects redundant games takes the
  // general path.
  if (state.collect_redundant) {
    apply_swap(state, slot, out, in, gains, losses, pairs, gain_masks, loss_masks);
    mask_states.refresh(state, gains, pairs);
    mask_states.refresh(state, losses, pairs);
    list_uncovered(state, uncovered_masks);
    return;
  }
  // Gains before losses: a formation is never counted uncovered in between.
  if (mask_states.on()) {
    apply_counts<true>(state, mask_states.data(), uncovered_masks, slot, formations, pairs);
  } else {
    apply_counts<false>(state, nullptr, uncovered_masks, slot, formations, pairs);
  }
  finish_swap(state, slot, out, in);
}

// The losses of the exchange (formations out|a|b with a single cover),
// counted from the first until `enough` of them, where the caller's
// acceptance test is sure to fail.
template <unsigned Chunks>
std::int64_t count_losses(const EngineState& state, const std::uint8_t* states, NumberMask out, const NumberMask* as,
                          std::size_t a_count, const NumberMask* bs, std::size_t b_count, std::int64_t enough) {
  const FormationRanker::View rank = state.rank.view();
  const std::uint16_t* count = state.cover_count.data();
  std::int64_t losses = 0;
  for (std::size_t x = 0; x < a_count; ++x) {
    const NumberMask with_out = out | as[x];
    for (std::size_t y = 0; y < b_count; ++y) losses += single_cover<Chunks>(rank, count, states, with_out | bs[y]);
    if (losses >= enough) return losses;
  }
  return losses;
}

// The uncovered formations as masks, unranked again only when the design has
// changed since (a rejected move changes nothing), with, per number, the
// set of those that hold it. Moves late in a repair, nearly all of them, see
// a handful of uncovered formations, and the gains of an exchange are
// exactly those of them it would cover: far fewer than the pairs it would
// rank.
class UncoveredMasks {
 public:
  static constexpr std::size_t kMost = 64;  // formations the number sets hold

  // False when more than kMost formations are uncovered.
  bool refresh(const std::vector<NumberMask>& uncovered, std::uint64_t version) {
    if (version != version_) {
      version_ = version;
      const std::size_t n = uncovered.size();
      if (n > kMost) return held_ = false;
      std::fill(std::begin(holding_), std::end(holding_), std::uint64_t{0});
      for (std::size_t i = 0; i < n; ++i) {
        const NumberMask f = uncovered[i];
        masks_[i] = f;
        for (NumberMask rest = f; rest != 0; rest &= rest - 1) holding_[std::countr_zero(rest)] |= std::uint64_t{1} << i;
      }
      held_ = true;
    }
    return held_;
  }

  // The uncovered formations that the exchange of out for in in `game` would
  // cover: those that hold in, not out, and t - 1 numbers of the game (an
  // uncovered formation holds fewer than t). Each is one pair in|a|b with
  // count 0, a its numbers in the game and b the rest.
  template <class Bits>
  [[gnu::always_inline]] std::int64_t gains(NumberMask game, NumberMask out, NumberMask in, unsigned t) const {
    std::int64_t gains = 0;
    for (std::uint64_t i = holding_[std::countr_zero(in)] & ~holding_[std::countr_zero(out)]; i != 0; i &= i - 1) {
      gains += Bits::count(masks_[std::countr_zero(i)] & game) + 1 == t;
    }
    return gains;
  }

 private:
  NumberMask masks_[kMost] = {};
  std::uint64_t holding_[64] = {};  // per number: bit i when formation i holds it
  std::uint64_t version_ = ~std::uint64_t{0};
  bool held_ = false;
};

// Per (slot, out): the formations out|a|b with a single cover, b over all
// m - t numbers outside the game, counted in all and per number they hold,
// so the losses of any in are one subtraction (the pairs of a move are those
// whose b leaves in out). A rejected move leaves everything as it was, and
// the next moves weigh the same few games and numbers again; an accepted one
// drops the entries of its own slot and brings the others up to date with
// the formations whose single cover it changes.
class LossMemo {
 public:
  // a_lister: the t - 1 of k - 1; all_b_lister: the m - t of the v - k outside.
  LossMemo(const SubsetLister& a_lister, const SubsetLister& all_b_lister, const ParamsDto& p, std::size_t slots)
      : a_(a_lister.count()), b_(all_b_lister.count()), t_(p.t), stride_(3 + (std::size_t{p.v} + 3) / 4),
        a_lister_(a_lister), b_lister_(all_b_lister) {
    // One entry per slot and number where that is not too many, else a
    // direct-mapped table of them.
    direct_ = slots * 64 <= kMaxEntries;
    entries_ = direct_ ? slots * 64 : kMaxEntries;
    table_.assign(entries_ * stride_, 0);
    for (std::size_t i = 0; i < entries_; ++i) table_[i * stride_] = kEmpty;
  }

  // Inline, with the rare fill out of line: a move asks this once.
  template <unsigned Chunks>
  [[gnu::always_inline]] std::int64_t losses(const EngineState& state, const std::uint8_t* states, std::uint32_t slot,
                                             NumberMask out, NumberMask in) {
    const std::uint64_t key = std::uint64_t{slot} * 64 + static_cast<unsigned>(std::countr_zero(out));
    std::uint64_t* e = entry(key);
    if (e[0] != key) fill<Chunks>(state, states, slot, out, e, key);
    return static_cast<std::int64_t>(e[1]) - per_number(e)[std::countr_zero(in)];
  }

  // The slot's game changed: its entries are of another game.
  void forget(std::uint32_t slot, NumberMask game) {
    for (NumberMask rest = game; rest != 0; rest &= rest - 1) {
      const std::uint64_t key = std::uint64_t{slot} * 64 + static_cast<unsigned>(std::countr_zero(rest));
      std::uint64_t* e = entry(key);
      if (e[0] == key) e[0] = kEmpty;
    }
  }
  // Formation f (a mask) gained (by +1) or lost (-1) its single cover by the
  // slot with this game.
  template <class Bits>
  [[gnu::always_inline]] void sole_changed(std::uint32_t slot, NumberMask game, NumberMask f, int by) {
    const NumberMask inside = f & game;
    if (Bits::count(inside) != t_) return;  // met in more than t numbers: in no entry
    const NumberMask outside = f & ~game;
    for (NumberMask rest = inside; rest != 0; rest &= rest - 1) {
      const std::uint64_t key = std::uint64_t{slot} * 64 + static_cast<unsigned>(std::countr_zero(rest));
      std::uint64_t* e = entry(key);
      if (e[0] != key) continue;
      e[1] = static_cast<std::uint64_t>(static_cast<std::int64_t>(e[1]) + by);
      std::uint16_t* per = per_number(e);
      for (NumberMask b = outside; b != 0; b &= b - 1) per[std::countr_zero(b)] = static_cast<std::uint16_t>(per[std::countr_zero(b)] + by);
    }
  }
  void forget_all() {
    for (std::size_t i = 0; i < entries_; ++i) table_[i * stride_] = kEmpty;
  }

  // Whether an entry's fill, which ranks this many formations, is cheap enough
  // against the loss count that stops at a sure rejection (and fits 16 bits).
  static bool fits(std::size_t formations) { return formations <= 4096; }

 private:
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  static constexpr std::size_t kMaxEntries = std::size_t{1} << 14;
  // An entry: key, total, then 16-bit counts per number (v of them).
  std::uint64_t* entry(std::uint64_t key) {
    const std::size_t i = direct_ ? static_cast<std::size_t>(key)
                                  : static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> 50);
    return table_.data() + i * stride_;
  }
  static std::uint16_t* per_number(std::uint64_t* e) { return reinterpret_cast<std::uint16_t*>(e + 2); }

  template <unsigned Chunks>
  [[gnu::noinline]] void fill(const EngineState& state, const std::uint8_t* states, std::uint32_t slot, NumberMask out,
            std::uint64_t* e, std::uint64_t key) {
    const NumberMask game = state.games[slot];
    a_list_.resize(a_);
    b_list_.resize(b_);
    a_lister_.list(game & ~out, a_list_.data());
    b_lister_.list(state.full_mask & ~game, b_list_.data());
    const FormationRanker::View rank = state.rank.view();
    const std::uint16_t* count = state.cover_count.data();
    std::uint16_t* per = per_number(e);
    std::fill(per, per + (stride_ - 2) * 4, std::uint16_t{0});
    std::uint64_t total = 0;
    for (std::size_t x = 0; x < a_; ++x) {
      const NumberMask with_out = out | a_list_[x];
      // b holds none of with_out's numbers: with the mask states, with_out | b
      // is with_out + b, which the load's address adds.
      const std::uint8_t* row = states != nullptr ? states + with_out : nullptr;
      for (std::size_t y = 0; y < b_; ++y) {
        const bool single = Chunks == 0 ? row[b_list_[y]] == kOneCover
                                        : single_cover<Chunks>(rank, count, states, with_out | b_list_[y]);
        if (!single) continue;
        ++total;
        for (NumberMask rest = b_list_[y]; rest != 0; rest &= rest - 1) ++per[std::countr_zero(rest)];
      }
    }
    e[0] = key;
    e[1] = total;
  }

  std::size_t a_, b_;
  unsigned t_;
  std::size_t stride_;  // words per entry
  const SubsetLister& a_lister_;
  const SubsetLister& b_lister_;
  std::vector<NumberMask> a_list_, b_list_;
  bool direct_ = false;
  std::size_t entries_ = 0;
  std::vector<std::uint64_t> table_;
};

template <class Bits>
[[gnu::always_inline]] inline bool anneal(EngineState& state, SharedProgress& shared, const AnnealSettings& settings) {
  const ParamsDto p = state.params;
  const std::uint32_t pass_limit = settings.time_limit ? std::numeric_limits<std::uint32_t>::max() : 3;
  // A: the t-1 others of the game's k-1 kept numbers; B: the m-t numbers
  // among the v-k-1 that are neither in the game nor coming in.
  const SubsetLister a_lister(p.k - 1, p.t - 1);
  const SubsetLister b_lister(p.v - p.k - 1, p.m - p.t);
  const std::size_t a_count = a_lister.count();
  const std::size_t b_count = b_lister.count();
  const std::size_t pairs = a_count * b_count;
  // Without B subsets a move changes no formation and lists no A subsets, of
  // which there can then be far too many to hold.
  std::vector<NumberMask> a_list(b_count != 0 ? a_count : 0);
  std::vector<NumberMask> b_list(b_count);
  NumberMask a_listed = ~NumberMask{0};  // the masks a_list and b_list were made from
  NumberMask b_listed = ~NumberMask{0};
  // Short lists with a single B never take the rejection shortcut (see
  // weigh_pairs), so their gains and losses are weighed in one pass.
  const bool short_moves = b_count == 1 && pairs < 32 && a_lister.indices() != nullptr;
  static_assert(kMostSummed >= 31, "a short move's states fit their sums");
  // Longer moves count their gains among the uncovered formations while
  // those are fewer than the pairs, and their losses from the memo where its
  // counts fit (its fill ranks v - k B subsets per A, not v - k - 1).
  const SubsetLister all_b_lister(p.v - p.k, p.m - p.t);
  const bool scan_gains = !short_moves && pairs != 0;
  const bool memo_losses = scan_gains && LossMemo::fits(a_count * all_b_lister.count());
  LossMemo loss_memo(a_lister, all_b_lister, p, state.games.size());
  UncoveredMasks uncovered_masks;
  std::vector<NumberMask> uncovered_list;  // the masks of state.uncovered
  list_uncovered(state, uncovered_list);
  MaskStates mask_states(state);
  mask_states.rebuild(state);
  const std::uint8_t* states = mask_states.data();
  const std::vector<NumberMask> a_patterns = subset_patterns(a_lister);
  const bool pdep = short_moves && mask_states.on() && cpu_paths().quick_pdep;
  // Fixed through the run, in locals: every move stores counters of the
  // state, which the compiler cannot tell from these and reloads them after.
  const bool short_states = short_moves && mask_states.on();
  const bool no_b = b_lister.r() == 0;  // a short move's single B is empty (m = t)
  const NumberMask full = state.full_mask;
  const std::uint64_t iterations = settings.iterations;

  // What a move ranks at most: its gains and its losses.
  const std::uint64_t per_move = 2 * std::uint64_t{a_count} * b_count;
  PublicationPace pace(state.work_per_publication);
  GreedyMemo greedy_memo;
  ExchangeFormations formations;
  formations.reserve(pairs);
  // Changes whenever the design does: what the memos above are valid for.
  std::uint64_t version = 0;

  // The generator in a local for the loop: in the state, every draw stores
  // and reloads it, a chain of store forwards through each move's draws.
  // The state's copy is brought up to date wherever the loop can leave.
  SplitMix64 rng = state.rng;
  record_best(state);
  std::uint64_t target = state.game_count;
  std::uint32_t passes = 0;
  for (;;) {
    if (state.uncovered.empty()) {
      // Completion: record, then shrink by the game that covers least alone.
      record_best(state);
      if (state.game_count < 2) {
        state.rng = rng;
        return true;
      }
      remove_game(state, least_unique_slot(state));
      ++version;
      loss_memo.forget_all();
      greedy_memo.forget_all();
      mask_states.rebuild(state);
      list_uncovered(state, uncovered_list);
      state.redundant.clear();
      target = state.game_count;
      passes = 0;
      continue;
    }
    if (passes >= pass_limit) {
      state.rng = rng;
      return true;
    }
    ++passes;
    double temperature = settings.start_temperature;
    for (std::uint64_t j = 0; j < iterations && !state.uncovered.empty();) {
      const std::size_t at = draw_index(rng, state.uncovered.size());
      const std::uint32_t pick = state.uncovered[at];
      const NumberMask formation = uncovered_list[at];
      bool greedy = false;
      if (p.t < p.m) greedy = draw_u64(rng) >= (std::uint64_t{1} << 61);
      const std::uint32_t slot = greedy ? greedy_memo.choose(state.games.data(), state.present.data(),
                                                             state.games.size(), formation, pick, rng)
                                        : uniform_slot(state, rng);
      ++j;
      ++state.moves;
      const NumberMask game = state.games[slot];
      const NumberMask out = Bits::draw(rng, game & ~formation);
      const NumberMask in = Bits::draw(rng, formation & ~game);

      if (pairs == 0) {
        apply_swap(state, slot, out, in, nullptr, nullptr, 0);
        ++version;
        loss_memo.forget(slot, game);
        if (p.t < p.m) greedy_memo.exchanged(out, in);
      } else {
        // Rejected moves leave the design as it was, so the next move often
        // draws the same game and numbers again: keep the lists then.
        const NumberMask a_source = game & ~out;
        const NumberMask b_source = full & ~game & ~in;
        auto list_a = [&] {
          if (a_source != a_listed) {
            a_lister.list(a_source, a_list.data());
            a_listed = a_source;
          }
        };
        auto list_b = [&] {
          if (b_source != b_listed) {
            b_lister.list(b_source, b_list.data());
            b_listed = b_source;
          }
        };
        bool accept = true;
        bool ranked = false;  // whether gains and losses hold the pairs' ranks
        if (scan_gains && uncovered_masks.refresh(uncovered_list, version)) {
          const std::int64_t gained = uncovered_masks.template gains<Bits>(game, out, in, p.t);
          std::int64_t delta;
          if (memo_losses) {
            delta = with_rank_chunks(state.rank, [&](auto chunks) {
                      return loss_memo.losses<decltype(chunks)::value>(state, states, slot, out, in);
                    }) -
                    gained;
          } else {
            list_a();
            list_b();
            // Losses beyond the gains by the sure rejection need not be counted.
            const std::int64_t reject = sure_rejection(rng, temperature);
            const std::int64_t enough =
                reject > std::numeric_limits<std::int64_t>::max() - gained ? reject : gained + reject;
            delta = with_rank_chunks(state.rank, [&](auto chunks) {
                      return count_losses<decltype(chunks)::value>(state, states, out, a_list.data(), a_count,
                                                                   b_list.data(), b_count, enough);
                    }) -
                    gained;
          }
          if (delta > 0) accept = accept_worse(delta, temperature, sure_factor(temperature), rng);
        } else if (short_states) {
          // A single B: none (m = t) or all the other numbers.
          const NumberMask b = no_b ? 0 : b_source;
          std::int64_t delta;
#ifdef ZELMOR_X86
          if (pdep) {
            delta = weigh_short_pdep(states, a_patterns.data(), a_count, a_source, in | b, out | b);
          } else
#endif
          {
            delta = weigh_short_from_states(states, out, in, a_source, a_lister, b);
          }
          if (delta > 0) accept = accept_worse(delta, temperature, sure_factor(temperature), rng);
        } else {
          list_b();
          bool sure_reject = false;
          std::int64_t delta;
          if (short_moves) {
            delta = weigh_short_exchange(state, out, in, a_source, a_lister, b_list[0], formations);
          } else {
            list_a();
            delta = weigh_exchange(state, rng, out, in, a_list.data(), a_count, b_list.data(), b_count, temperature,
                                   formations, sure_reject);
          }
          ranked = !sure_reject;
          if (sure_reject) {
            draw_unit(rng);
            accept = false;
          } else if (delta > 0) {
            accept = accept_worse(delta, temperature, sure_factor(temperature), rng);
          }
        }
        if (accept) {
          if (pdep) {
#ifdef ZELMOR_X86
            const NumberMask b = no_b ? 0 : b_source;
            rank_short_pdep(state.rank.view(), a_patterns.data(), a_count, a_source, in | b, out | b, formations);
#endif
          } else if (!ranked) {
            list_a();
            list_b();
            with_rank_chunks(state.rank, [&](auto chunks) {
              rank_pairs<decltype(chunks)::value>(state, out, in, a_list.data(), a_count, b_list.data(), b_count,
                                                  formations);
            });
          } else {
            for (std::size_t i = 0; i < pairs; ++i) {
              formations.gain_masks[i] = state.rank.unrank(formations.gains[i]);
              formations.loss_masks[i] = state.rank.unrank(formations.losses[i]);
            }
          }
          const std::uint32_t* gains = formations.gains.data();
          const std::uint32_t* losses = formations.losses.data();
          if (memo_losses) {
            // The slots whose single covers the exchange changes: the sole
            // cover of a formation it gains a second cover for, and the
            // other cover of one it leaves with one.
            const std::uint16_t* count = state.cover_count.data();
            const std::uint32_t* cover = state.cover_xor.data();
            const NumberMask* games = state.games.data();
            loss_memo.forget(slot, game);
            for (std::size_t i = 0; i < pairs; ++i) {
              if (count[gains[i]] == 1) {
                const std::uint32_t d = cover[gains[i]];
                loss_memo.template sole_changed<Bits>(d, games[d], formations.gain_masks[i], -1);
              }
              if (count[losses[i]] == 2) {
                const std::uint32_t d = cover[losses[i]] ^ slot;
                loss_memo.template sole_changed<Bits>(d, games[d], formations.loss_masks[i], +1);
              }
            }
          }
          apply_exchange(state, mask_states, uncovered_list, slot, out, in, formations, pairs);
          if (p.t < p.m) greedy_memo.exchanged(out, in);
          ++version;
        }
      }
      temperature *= settings.cooling;

      if (pace.step(state, kAnnealingPeriod, per_move)) {
        state.rng = rng;
        publish_progress(state, shared, Phase::Annealing, temperature, target, 0);
        if (shared.cancel.load(std::memory_order_relaxed)) return false;
        if (time_limit_reached(state, settings.time_limit)) return false;
      }
    }
  }
}

bool anneal_portable(EngineState& state, SharedProgress& shared, const AnnealSettings& settings) {
  return anneal<PortableBits>(state, shared, settings);
}

#ifdef ZELMOR_X86
[[gnu::target("popcnt,bmi,bmi2,lzcnt")]] bool anneal_deposit(EngineState& state, SharedProgress& shared,
                                                             const AnnealSettings& settings) {
  return anneal<DepositBits>(state, shared, settings);
}
#endif

}  // namespace

bool run_annealing(EngineState& state, SharedProgress& shared, const AnnealSettings& settings) {
#ifdef ZELMOR_X86
  if (cpu_paths().popcnt && cpu_paths().quick_pdep) return anneal_deposit(state, shared, settings);
#endif
  return anneal_portable(state, shared, settings);
}

}  // namespace zelmor
