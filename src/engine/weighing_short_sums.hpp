#pragma once
// Weighing::ShortSums, short moves of sets with t = m = 3 past 22 numbers:
// the mask states lie by triple sums (annealing_triple_sums.hpp), so a
// formation out|a is found at out's weight plus a's, and a's are the sums of
// two of the kept numbers' weights, which the move looks up once. Its gains
// and losses are one load each of those states, which add up as
// ShortDeposits' do. The states of (25,6,3,3) then lie in 43 KB, where by
// mask they spread over 378 pages, one formation per page, and the move's
// twenty loads missed the first-level TLB. An accepted move ranks its pairs
// from a table of the ranks by triple sum (86 KB for 25 numbers), where the
// whole-mask table spreads as the states did, and needs no whole-mask ranks.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/acceptance.hpp"
#include "engine/annealing_design.hpp"
#include "engine/annealing_triple_sums.hpp"
#include "engine/engine_state.hpp"
#include "engine/exchange_weighing.hpp"
#include "engine/move_pairs.hpp"

namespace zelmor {

// Kept: the k - 1 numbers a move keeps of its game, where the loops are
// compiled for them (0: as many as the set has).
template <class Bits, unsigned Kept = 0>
class ShortSumsWeighing : public WeighingBase {
 public:
  ShortSumsWeighing(EngineState& state, AnnealingDesign& design, MovePairs& pairs)
      : WeighingBase(state, design, pairs),
        states_(design.mask_states.data()),
        ranks_(triple_index_count(state.params.v)),
        count_(pairs.a_count()) {
    for (std::uint32_t f = 0; f < state.cover_count.size(); ++f) {
      ranks_[triple_index(state.rank.unrank(f))] = static_cast<std::uint16_t>(f);
    }
    // Each A subset's two positions among the kept numbers, in the lister's order.
    for (std::size_t x = 0; x < count_; ++x) {
      const NumberMask pattern = pairs.patterns()[x];
      first_[x] = static_cast<std::uint8_t>(std::countr_zero(pattern));
      second_[x] = static_cast<std::uint8_t>(std::countr_zero(pattern & (pattern - 1)));
    }
  }

  [[gnu::always_inline]] bool weigh(const Move& move, double temperature, SplitMix64& rng) {
    std::uint32_t weights[kMostKept];
    const unsigned kept = keep(MovePairs::a_source(move), weights);
    const std::uint8_t* with_out = states_ + number_weight(move.out);
    const std::uint8_t* with_in = states_ + number_weight(move.in);
    // Every pair of kept numbers once; the sums need not come in the lister's order.
    std::uint64_t lost = 0;
    std::uint64_t gained = 0;
#pragma GCC unroll 8
    for (unsigned i = 1; i < kept; ++i) {
#pragma GCC unroll 8
      for (unsigned j = 0; j < i; ++j) {
        const std::uint32_t a = weights[i] + weights[j];
        lost += with_out[a];
        gained += with_in[a];
      }
    }
    const std::int64_t delta = summed_delta(lost, gained);
    return delta <= 0 || accept_worse(delta, temperature, sure_factor(temperature), rng);
  }

  [[gnu::always_inline]] void apply(const Move& move) {
    const NumberMask source = MovePairs::a_source(move);
    std::uint32_t weights[kMostKept];
    keep(source, weights);
    NumberMask numbers[kMostKept];
    unsigned n = 0;
    for (NumberMask rest = source; rest != 0; rest &= rest - 1) numbers[n++] = lowest_number(rest);
    const std::uint32_t out_weight = number_weight(move.out);
    const std::uint32_t in_weight = number_weight(move.in);
    ExchangeFormations& f = design_.formations;
    for (std::size_t x = 0; x < count_; ++x) {
      const NumberMask a = numbers[first_[x]] | numbers[second_[x]];
      const std::uint32_t sum = weights[first_[x]] + weights[second_[x]];
      f.gain_masks[x] = move.in | a;
      f.loss_masks[x] = move.out | a;
      f.gain_sums[x] = in_weight + sum;
      f.loss_sums[x] = out_weight + sum;
      f.gains[x] = ranks_[in_weight + sum];
      f.losses[x] = ranks_[out_weight + sum];
    }
    design_.apply<Bits>(state_, move, pairs_.pairs());
  }

 private:
  // Fewer than kShortPairs pairs of them.
  static constexpr unsigned kMostKept = 8;
  static_assert(kMostKept * (kMostKept + 1) / 2 >= kShortPairs, "the kept numbers of a short move fit");

  // The kept numbers' weights, ascending by number; how many there are.
  [[gnu::always_inline]] static unsigned keep(NumberMask source, std::uint32_t* weights) {
    if constexpr (Kept != 0) {
#pragma GCC unroll 8
      for (unsigned n = 0; n < Kept; ++n, source &= source - 1) weights[n] = number_weight(source);
      return Kept;
    } else {
      unsigned n = 0;
      for (; source != 0; source &= source - 1) weights[n++] = number_weight(source);
      return n;
    }
  }

  const std::uint8_t* states_;
  std::vector<std::uint16_t> ranks_;  // by triple sum (C(32,3) = 4,960 formations at most)
  std::size_t count_;                 // the A subsets
  std::uint8_t first_[kShortPairs] = {};
  std::uint8_t second_[kShortPairs] = {};
};

}  // namespace zelmor
