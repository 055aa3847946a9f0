#pragma once
// Weighing::MemoLosses, long moves with two numbers or more outside the
// match, or one and fewer than kMostMemoOnePairs pairs, where a loss memo
// entry's fill is cheap (at most kMostMemoFill
// formations): the gains counted among the few
// uncovered formations (UncoveredMasks, per number the set of those that
// hold it), the losses from the loss memo (LossMemo: per game and number
// taken out, the formations of one cover it meets, in all and per number
// that could come in), which rejected moves leave valid and accepted ones
// bring up to date. With more uncovered formations than the gain sets hold,
// every pair is weighed. The memo and the gain sets: goals steps 5 and 6 in
// bench/HISTORY.md.
#include <cstdint>

#include "engine/acceptance.hpp"
#include "engine/annealing_design.hpp"
#include "engine/annealing_memos.hpp"
#include "engine/engine_state.hpp"
#include "engine/move_pairs.hpp"
#include "engine/subset_lister.hpp"
#include "engine/weighing_every_pair.hpp"

namespace zelmor {

template <class Bits>
class MemoLossesWeighing : public WeighingBase {
 public:
  MemoLossesWeighing(EngineState& state, AnnealingDesign& design, MovePairs& pairs)
      : WeighingBase(state, design, pairs),
        // The memo's entries hold the m - t of all v - k numbers outside.
        all_b_lister_(state.params.v - state.params.k, state.params.m - state.params.t),
        loss_memo_(pairs.a_lister(), all_b_lister_, state.params, state.games.size()),
        gain_sets_(UncoveredMasks::kFew),
        states_(design.mask_states.data()),
        t_(state.params.t) {}

  [[gnu::always_inline]] bool weigh(const Move& move, double temperature, SplitMix64& rng) {
    ranked_ = !gain_sets_.refresh(design_.uncovered, design_.version);
    if (ranked_) return weigh_every_pair(state_, pairs_, move, temperature, rng, design_.formations);
    const std::int64_t gained = gain_sets_.template gains<Bits>(move.game, move.out, move.in, t_);
    const std::int64_t delta = with_rank_chunks(state_.rank,
                                                [&](auto chunks) {
                                                  return loss_memo_.losses<decltype(chunks)::value>(
                                                      state_, states_, move.slot, move.out, move.in);
                                                }) -
                               gained;
    return delta <= 0 || accept_worse(delta, temperature, sure_factor(temperature), rng);
  }
  [[gnu::always_inline]] void apply(const Move& move) {
    if (!ranked_) pairs_.rank_all(state_, move, design_.formations);
    loss_memo_.template exchanging<Bits>(state_, move.slot, move.game, design_.formations, pairs_.pairs());
    design_.apply<Bits>(state_, move, pairs_.pairs());
  }
  void forget() { loss_memo_.forget_all(); }

 private:
  const SubsetLister all_b_lister_;
  LossMemo loss_memo_;
  UncoveredMasks gain_sets_;
  const std::uint8_t* states_;
  unsigned t_;
  bool ranked_ = false;  // whether the weighing left the pairs' ranks in the formations
};

}  // namespace zelmor
