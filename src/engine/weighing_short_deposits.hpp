#pragma once
// Weighing::ShortDeposits, for short moves (a single B: m = t, or all the
// other numbers outside; fewer than kShortPairs pairs) with whole-mask ranks
// where PDEP is quick: each A subset is one pdep of its pattern over the
// kept numbers, and its gain and loss are one load each of the mask states,
// which add up (weigh_short_pdep). It keeps nothing of its own; an accepted
// move is ranked by the same deposits. The one pdep per subset, with the
// states that add up and the loads offset by out|b and in|b, took anneal
// (12,6,4,4) from 0.217 to 0.097 s. Only where there is PDEP (x86).
#include "engine/acceptance.hpp"
#include "engine/annealing_design.hpp"
#include "engine/engine_state.hpp"
#include "engine/exchange_weighing.hpp"
#include "engine/move_pairs.hpp"

namespace zelmor {

#ifdef ZELMOR_X86
template <class Bits>
class ShortDepositsWeighing : public WeighingBase {
 public:
  ShortDepositsWeighing(EngineState& state, AnnealingDesign& design, MovePairs& pairs)
      : WeighingBase(state, design, pairs), states_(design.mask_states.data()) {}

  [[gnu::always_inline]] bool weigh(const Move& move, double temperature, SplitMix64& rng) {
    const NumberMask b = single_b(move);
    const std::int64_t delta = weigh_short_pdep(states_, pairs_.patterns(), pairs_.a_count(), MovePairs::a_source(move),
                                                move.in | b, move.out | b);
    return delta <= 0 || accept_worse(delta, temperature, sure_factor(temperature), rng);
  }
  [[gnu::always_inline]] void apply(const Move& move) {
    const NumberMask b = single_b(move);
    rank_short_pdep(state_.rank.view(), pairs_.patterns(), pairs_.a_count(), MovePairs::a_source(move), move.in | b,
                    move.out | b, design_.formations);
    design_.apply<Bits>(state_, move, pairs_.pairs());
  }

 private:
  // None (m = t) or all the other numbers.
  NumberMask single_b(const Move& move) const { return pairs_.no_b() ? 0 : pairs_.b_source(move); }

  const std::uint8_t* states_;
};
#endif

}  // namespace zelmor
