#pragma once
// Weighing::Extensions, for m - t = 1 on sets of up to 25 numbers: a move's
// losses and gains are a load and a bit count per A subset of the cover
// extensions (CoverExtensions: per t-number mask, the numbers that extend
// it to a formation of one cover, and of none), which every accepted
// exchange keeps up, with nothing to fill per game and number and no list
// of the uncovered formations to scan. On the default set, whose hot passes
// accept one move in sixteen and paid the loss memo's upkeep on each, it
// took the run from 1.68 to 0.71 s.
#include <type_traits>

#include "engine/acceptance.hpp"
#include "engine/annealing_design.hpp"
#include "engine/cpu_paths.hpp"
#include "engine/engine_state.hpp"
#include "engine/exchange_weighing.hpp"
#include "engine/move_pairs.hpp"

namespace zelmor {

// Half: the entries' number sets, std::uint16_t up to 16 numbers
// (CoverExtensions::narrow), else std::uint32_t, or SinglesOnly: the losses
// from the extensions and the gains counted among the uncovered masks
// eight at a time (count_uncovered_gains_avx512), whose scan costs less than
// the flips of the none sets and the lines they spread over.
template <class Bits, class Half>
class ExtensionsWeighing : public WeighingBase {
 public:
  ExtensionsWeighing(EngineState& state, AnnealingDesign& design, MovePairs& pairs)
      : WeighingBase(state, design, pairs), full_(state.full_mask), t_(state.params.t) {}

  [[gnu::always_inline]] bool weigh(const Move& move, double temperature, SplitMix64& rng) {
    // Gains by the numbers beyond the game only (in is no b).
    const NumberMask beyond = full_ & ~move.game;
    const NumberMask outside = pairs_.b_source(move);
    std::int64_t delta;
#ifdef ZELMOR_X86
    if constexpr (std::is_same_v<Half, SinglesOnly>) {
      delta = design_.extensions.losses_pdep(pairs_.patterns(), pairs_.a_count(), MovePairs::a_source(move), move.out,
                                             outside) -
              count_uncovered_gains_avx512(design_.uncovered.data(), design_.uncovered.size(), move.game, move.out,
                                           move.in, t_);
    } else if constexpr (std::is_same_v<Bits, DepositBits>) {
      delta = design_.extensions.template delta_pdep<Half>(
          pairs_.patterns(), pairs_.a_count(), MovePairs::a_source(move), move.out, move.in, outside, beyond);
    } else
#endif
    {
      delta = design_.extensions.template delta<Bits, Half>(pairs_.a_list(move), pairs_.a_count(), move.out, move.in,
                                                            outside, beyond);
    }
    return delta <= 0 || accept_worse(delta, temperature, sure_factor(temperature), rng);
  }
  [[gnu::always_inline]] void apply(const Move& move) {
#ifdef ZELMOR_X86
    if constexpr (std::is_same_v<Bits, DepositBits>) {
      rank_single_b_pdep(state_.rank.view(), pairs_.patterns(), pairs_.a_count(), MovePairs::a_source(move), move.out,
                         move.in, pairs_.b_source(move), design_.formations);
    } else
#endif
    {
      pairs_.rank_all(state_, move, design_.formations);
    }
    design_.apply<Bits>(state_, move, pairs_.pairs());
  }

 private:
  NumberMask full_;
  unsigned t_;
};

}  // namespace zelmor
