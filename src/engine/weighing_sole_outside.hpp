#pragma once
// Weighing::SoleOutside, long moves of one number outside the match on up
// to 32 numbers ((20,7,4,5), (21,7,4,5)): a move's losses are two loads of
// the single covers per game and number, split by the number outside
// (SoleOutsideCounts), which every accepted exchange keeps up; its gains are
// counted among the uncovered masks only when it loses any, eight at a time
// with AVX-512 (count_uncovered_gains_avx512). No mask states and no cover
// extensions: nothing reads them.
#include <cstdint>
#include <type_traits>

#include "engine/acceptance.hpp"
#include "engine/annealing_design.hpp"
#include "engine/cpu_paths.hpp"
#include "engine/engine_state.hpp"
#include "engine/exchange_weighing.hpp"
#include "engine/move_pairs.hpp"

namespace zelmor {

template <class Bits>
class SoleOutsideWeighing : public WeighingBase {
 public:
  SoleOutsideWeighing(EngineState& state, AnnealingDesign& design, MovePairs& pairs)
      : WeighingBase(state, design, pairs),
        t_(state.params.t),
        scans_(cpu_paths().avx512_counts),
        by_patterns_(state.rank.direct() && pairs.patterns_listed()) {}

  [[gnu::always_inline]] bool weigh(const Move& move, double temperature, SplitMix64& rng) {
    const std::int64_t lost = design_.sole_outside.losses(move.slot, move.out, move.in);
    // Nothing lost is taken whatever it gains, with no draw.
    if (lost == 0) return true;
    std::int64_t gained;
#ifdef ZELMOR_X86
    if (scans_) {
      gained = count_uncovered_gains_avx512(design_.uncovered.data(), design_.uncovered.size(), move.game, move.out,
                                            move.in, t_);
    } else
#endif
    {
      gained =
          count_uncovered_gains(design_.uncovered.data(), design_.uncovered.size(), move.game, move.out, move.in, t_);
    }
    const std::int64_t delta = lost - gained;
    return delta <= 0 || accept_worse(delta, temperature, sure_factor(temperature), rng);
  }
  [[gnu::always_inline]] void apply(const Move& move) {
#ifdef ZELMOR_X86
    if constexpr (std::is_same_v<Bits, DepositBits>) {
      if (by_patterns_) {
        rank_single_b_pdep(state_.rank.view(), pairs_.patterns(), pairs_.a_count(), MovePairs::a_source(move), move.out,
                           move.in, pairs_.b_source(move), design_.formations);
        design_.apply<Bits>(state_, move, pairs_.pairs());
        return;
      }
    }
#endif
    pairs_.rank_all(state_, move, design_.formations);
    design_.apply<Bits>(state_, move, pairs_.pairs());
  }

 private:
  unsigned t_;
  bool scans_;        // whether the gains are counted by count_uncovered_gains_avx512
  bool by_patterns_;  // whether an accepted move's pairs are made by pdep and ranked by whole masks
};

}  // namespace zelmor
