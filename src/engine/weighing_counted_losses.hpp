#pragma once
// Weighing::CountedLosses, long moves of t = m past what the single covers
// per game and number count in a byte (more than 255 pairs; (18,8,4,4) and
// (20,10,5,5) when forced), or of one number outside the match and many
// pairs where the cover extensions do not reach (ranks not whole-mask
// look-ups; (21,7,4,5) when forced), or whose loss memo fill would rank too much ((30,6,3,6): 20,240
// formations): the gains counted among the few uncovered formations, the
// losses counted move by move from the first pair until the acceptance is
// sure to fail. Where the ranks are whole-mask look-ups and PDEP is quick,
// the losses are read from the mask states, and the gains from the
// uncovered masks eight at a time with AVX-512 (the gain sets' rebuilding
// after each accepted move, and a state load per pair, cost more: anneal
// (17,8,4,4) 1.50x, (18,8,4,4) 1.20x, (21,7,4,5) 1.07x, (20,10,5,5)
// 1.11x), for t = m by one test a formation (count_uncovered_within_avx512:
// (17,8,4,4) and (18,8,4,4) a further 1.04x-1.05x), else from the gain sets
// (UncoveredMasks) or the mask states (kMostPairsGainsByStates). Elsewhere
// the gains come from the gain sets, and with more uncovered formations than
// they hold every pair is weighed. It keeps only the gain sets, which a
// version of the design keeps valid.
#include <cstdint>
#include <limits>
#include <type_traits>

#include "engine/acceptance.hpp"
#include "engine/annealing_design.hpp"
#include "engine/annealing_memos.hpp"
#include "engine/cpu_paths.hpp"
#include "engine/engine_state.hpp"
#include "engine/exchange_weighing.hpp"
#include "engine/move_pairs.hpp"
#include "engine/weighing_every_pair.hpp"

namespace zelmor {

template <class Bits>
class CountedLossesWeighing : public WeighingBase {
 public:
  CountedLossesWeighing(EngineState& state, AnnealingDesign& design, MovePairs& pairs)
      : WeighingBase(state, design, pairs),
        gain_sets_(UncoveredMasks::worth(pairs.pairs())),
        states_(design.mask_states.data()),
        t_(state.params.t),
        deposits_(state.rank.direct() && states_ != nullptr && pairs.patterns_listed()),
        gains_by_states_(deposits_ && pairs.pairs() < kMostPairsGainsByStates),
        scans_(deposits_ && cpu_paths().avx512_counts),
        t_is_m_(state.params.t == state.params.m) {}

  [[gnu::always_inline]] bool weigh(const Move& move, double temperature, SplitMix64& rng) {
#ifdef ZELMOR_X86
    // The deposit bits run only where PDEP is quick.
    if constexpr (std::is_same_v<Bits, DepositBits>) {
      if (deposits_) {
        ranked_ = false;
        const NumberMask* bs = pairs_.b_list(move);
        std::int64_t gained;
        if (scans_ && t_is_m_) {
          gained = count_uncovered_within_avx512(design_.uncovered.data(), design_.uncovered.size(),
                                                 MovePairs::a_source(move) | move.in);
        } else if (scans_) {
          gained = count_uncovered_gains_avx512(design_.uncovered.data(), design_.uncovered.size(), move.game, move.out,
                                                move.in, t_);
        } else if (!gains_by_states_ && gain_sets_.refresh(design_.uncovered, design_.version)) {
          gained = gain_sets_.template gains<Bits>(move.game, move.out, move.in, t_);
        } else {
          gained = count_gains_pdep(states_, pairs_.patterns(), pairs_.a_count(), MovePairs::a_source(move), move.in,
                                    bs, pairs_.b_count());
        }
        const std::int64_t reject = sure_rejection(rng, temperature);
        const std::int64_t enough = enough_losses(gained, reject);
        const std::int64_t delta =
            count_losses_pdep(states_, pairs_.patterns(), pairs_.a_count(), MovePairs::a_source(move), move.out, bs,
                              pairs_.b_count(), enough) -
            gained;
        return delta <= 0 || accept_worse_below(delta, reject, temperature, rng);
      }
    }
#endif
    const bool held = gain_sets_.refresh(design_.uncovered, design_.version);
    ranked_ = !held;
    if (ranked_) return weigh_every_pair(state_, pairs_, move, temperature, rng, design_.formations);
    const std::int64_t gained = gain_sets_.template gains<Bits>(move.game, move.out, move.in, t_);
    const NumberMask* bs = pairs_.b_list(move);
    const std::int64_t reject = sure_rejection(rng, temperature);
    const std::int64_t enough = enough_losses(gained, reject);
    const NumberMask* as = pairs_.a_list(move);
    const std::int64_t delta =
        with_rank_chunks(state_.rank,
                         [&](auto chunks) {
                           return count_losses<decltype(chunks)::value>(state_, states_, move.out, as, pairs_.a_count(),
                                                                        bs, pairs_.b_count(), enough);
                         }) -
        gained;
    return delta <= 0 || accept_worse_below(delta, reject, temperature, rng);
  }
  [[gnu::always_inline]] void apply(const Move& move) {
    if (!ranked_) pairs_.rank_all(state_, move, design_.formations);
    design_.apply<Bits>(state_, move, pairs_.pairs());
  }

 private:
  // Losses beyond the gains by the sure rejection need not be counted.
  [[gnu::always_inline]] static std::int64_t enough_losses(std::int64_t gained, std::int64_t reject) {
    return reject > std::numeric_limits<std::int64_t>::max() - gained ? reject : gained + reject;
  }

  UncoveredMasks gain_sets_;
  const std::uint8_t* states_;
  unsigned t_;
  bool deposits_;         // whether the losses are counted by count_losses_pdep
  bool gains_by_states_;  // whether the gains are, on every move, by count_gains_pdep
  bool scans_;            // whether the gains are counted by count_uncovered_gains_avx512
  bool t_is_m_;           // and then by count_uncovered_within_avx512
  bool ranked_ = false;   // whether the weighing left the pairs' ranks in the formations
};

}  // namespace zelmor
