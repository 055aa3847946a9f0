#pragma once
// Weighing::ShortStates, short moves with whole-mask ranks where PDEP is
// slow or missing: each A subset is made from the lister's stored
// combination, and its gain and loss are one load each of the mask states,
// which add up (weigh_short_from_states). It keeps nothing of its own; an
// accepted move ranks its pairs afresh. Without quick PDEP the default
// shape (12,6,4,4) takes 2.18 G instructions here, against 2.34 G when each
// state was compared instead of added.
#include "engine/acceptance.hpp"
#include "engine/annealing_design.hpp"
#include "engine/engine_state.hpp"
#include "engine/exchange_weighing.hpp"
#include "engine/move_pairs.hpp"

namespace zelmor {

template <class Bits>
class ShortStatesWeighing : public WeighingBase {
 public:
  ShortStatesWeighing(EngineState& state, AnnealingDesign& design, MovePairs& pairs)
      : WeighingBase(state, design, pairs), states_(design.mask_states.data()) {}

  [[gnu::always_inline]] bool weigh(const Move& move, double temperature, SplitMix64& rng) {
    const NumberMask b = pairs_.no_b() ? 0 : pairs_.b_source(move);  // the single B
    const std::int64_t delta =
        weigh_short_from_states(states_, move.out, move.in, MovePairs::a_source(move), pairs_.a_lister(), b);
    return delta <= 0 || accept_worse(delta, temperature, sure_factor(temperature), rng);
  }
  [[gnu::always_inline]] void apply(const Move& move) {
    pairs_.rank_all(state_, move, design_.formations);
    design_.apply<Bits>(state_, move, pairs_.pairs());
  }

 private:
  const std::uint8_t* states_;
};

}  // namespace zelmor
