#pragma once
// The long weighings' way while more formations are uncovered than their
// gain sets hold (early in a repair, after a fresh random design): every
// pair ranked and its count read (weigh_exchange), the losses stopped once
// the acceptance is sure to fail. The ranks and masks it leaves are what an
// accepted move applies. The shortcut: first round step 3 in
// bench/HISTORY.md, measured when every move weighed this way.
#include <cstdint>

#include "engine/acceptance.hpp"
#include "engine/engine_state.hpp"
#include "engine/exchange_weighing.hpp"
#include "engine/fast_draws.hpp"
#include "engine/move_pairs.hpp"

namespace zelmor {

// Whether the move is taken, with its acceptance draw.
[[gnu::always_inline]] inline bool weigh_every_pair(const EngineState& state, MovePairs& pairs, const Move& move,
                                                    double temperature, SplitMix64& rng,
                                                    ExchangeFormations& formations) {
  const NumberMask* bs = pairs.b_list(move);
  const NumberMask* as = pairs.a_list(move);
  bool sure_reject = false;
  const std::int64_t delta = weigh_exchange(state, rng, move.out, move.in, as, pairs.a_count(), bs, pairs.b_count(),
                                            temperature, formations, sure_reject);
  if (sure_reject) {
    draw_unit(rng);  // the draw the full test makes
    return false;
  }
  return delta <= 0 || accept_worse(delta, temperature, sure_factor(temperature), rng);
}

}  // namespace zelmor
