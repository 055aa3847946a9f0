#pragma once
// Weighing::SoleCounts, long moves of t = m ((17,8,4,4), (18,8,4,4)): a
// move's losses are one load of the single covers per game and number
// (SoleNumberCounts), which every accepted exchange keeps up; its gains are
// counted among the uncovered masks only when it loses any, sixteen a step
// with AVX-512 (count_uncovered_within_avx512). No mask states: nothing
// reads them.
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
class SoleCountsWeighing : public WeighingBase {
 public:
  SoleCountsWeighing(EngineState& state, AnnealingDesign& design, MovePairs& pairs)
      : WeighingBase(state, design, pairs),
        scans_(cpu_paths().avx512_counts),
        by_patterns_(state.rank.direct() && pairs.patterns_listed()) {}

  [[gnu::always_inline]] bool weigh(const Move& move, double temperature, SplitMix64& rng) {
    const std::int64_t lost = design_.sole_counts.losses(move.slot, move.out);
    // Nothing lost is taken whatever it gains, with no draw.
    if (lost == 0) return true;
    // An uncovered formation within the kept numbers and in holds in (within
    // the kept ones alone, the game would cover it): a gain.
    const NumberMask allowed = MovePairs::a_source(move) | move.in;
    std::int64_t gained;
#ifdef ZELMOR_X86
    if (scans_) {
      gained = count_uncovered_within_avx512(design_.uncovered.data(), design_.uncovered.size(), allowed);
    } else
#endif
    {
      gained = count_uncovered_within(design_.uncovered.data(), design_.uncovered.size(), allowed);
    }
    const std::int64_t delta = lost - gained;
    return delta <= 0 || accept_worse(delta, temperature, sure_factor(temperature), rng);
  }
  [[gnu::always_inline]] void apply(const Move& move) {
#ifdef ZELMOR_X86
    if constexpr (std::is_same_v<Bits, DepositBits>) {
      if (by_patterns_) {
        rank_short_pdep(state_.rank.view(), pairs_.patterns(), pairs_.a_count(), MovePairs::a_source(move), move.in,
                        move.out, design_.formations);
        design_.apply<Bits>(state_, move, pairs_.pairs());
        return;
      }
    }
#endif
    pairs_.rank_all(state_, move, design_.formations);
    design_.apply<Bits>(state_, move, pairs_.pairs());
  }

 private:
  bool scans_;        // whether the gains are counted by count_uncovered_within_avx512
  bool by_patterns_;  // whether an accepted move's pairs are made by pdep and ranked by whole masks
};

}  // namespace zelmor
