#pragma once
// Weighing::ShortRanks, short moves on sets without whole-mask ranks (past
// 25 numbers, or ranks beyond 16 bits): each pair's gain and loss ranked by
// the byte tables and their counts read, in one pass with no rejection
// shortcut (weigh_short_exchange); the ranks and masks it leaves are what
// an accepted move applies. It keeps nothing of its own. The one pass:
// first round step 8 in bench/HISTORY.md, measured on a set that weighs
// from the mask states today.
#include "engine/acceptance.hpp"
#include "engine/annealing_design.hpp"
#include "engine/engine_state.hpp"
#include "engine/exchange_weighing.hpp"
#include "engine/move_pairs.hpp"

namespace zelmor {

template <class Bits>
class ShortRanksWeighing : public WeighingBase {
 public:
  using WeighingBase::WeighingBase;

  [[gnu::always_inline]] bool weigh(const Move& move, double temperature, SplitMix64& rng) {
    const NumberMask b = pairs_.b_list(move)[0];
    const std::int64_t delta = weigh_short_exchange(state_, move.out, move.in, MovePairs::a_source(move),
                                                    pairs_.a_lister(), b, design_.formations);
    return delta <= 0 || accept_worse(delta, temperature, sure_factor(temperature), rng);
  }
  [[gnu::always_inline]] void apply(const Move& move) { design_.apply<Bits>(state_, move, pairs_.pairs()); }
};

}  // namespace zelmor
