#pragma once
// Weighing::Free, for sets whose B is empty (m - t > v - k - 1): no formation
// meets a game in t numbers through one number it holds and m - t outside
// it, so an exchange changes no count and is always taken. It keeps nothing.
#include "engine/annealing_design.hpp"
#include "engine/engine_state.hpp"
#include "engine/move_pairs.hpp"

namespace zelmor {

template <class Bits>
class FreeWeighing : public WeighingBase {
 public:
  using WeighingBase::WeighingBase;

  [[gnu::always_inline]] bool weigh(const Move&, double, SplitMix64&) { return true; }
  [[gnu::always_inline]] void apply(const Move& move) {
    apply_swap(state_, move.slot, move.out, move.in, nullptr, nullptr, 0);
  }
};

}  // namespace zelmor
