#pragma once
// What the annealing keeps of the design besides the engine state, for its
// weighings to read, and the accepted exchange that keeps it up: the mask
// states, the cover extensions, the single covers per game and number and
// those split by the number outside (each on only for the weighings that
// read it), the masks of the uncovered formations place by place, and a
// version that changes with every change of the design (what the memos of
// the weighings are valid for). Everything is rebuilt from the counts after
// a change the annealing does not make itself (a completion's removal).
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/annealing_memos.hpp"
#include "engine/cover_extensions.hpp"
#include "engine/cpu_paths.hpp"
#include "engine/engine_state.hpp"
#include "engine/exchange_weighing.hpp"
#include "engine/move_pairs.hpp"
#include "engine/number_mask.hpp"
#include "engine/sole_number_counts.hpp"
#include "engine/sole_outside_counts.hpp"

namespace zelmor {

struct AnnealingDesign;

// Applies an accepted exchange (its gains and losses ranked in the design's
// formations) and brings what the design keeps up to date with each count
// it changes.
void apply_exchange(EngineState& state, AnnealingDesign& design, std::uint32_t slot, NumberMask out, NumberMask in,
                    std::size_t pairs);
#ifdef ZELMOR_X86
// apply_exchange compiled for BMI: the flips of the cover extensions, a fifth
// of an accepted move, take each number of a formation by BLSI and BLSR,
// where the baseline needs three instructions for the one and two for the
// other.
[[gnu::target("popcnt,bmi,bmi2")]] void apply_exchange_deposit(EngineState& state, AnnealingDesign& design,
                                                               std::uint32_t slot, NumberMask out, NumberMask in,
                                                               std::size_t pairs);
#endif

// Whether the cover extensions keep only the single covers' sets past 16
// numbers: where the moves run with PDEP and count the uncovered formations
// eight at a time (count_uncovered_gains_avx512), the gains are counted so.
inline bool extensions_singles_only() {
#ifdef ZELMOR_X86
  return cpu_paths().popcnt && cpu_paths().quick_pdep && cpu_paths().avx512_counts;
#else
  return false;
#endif
}

struct AnnealingDesign {
  AnnealingDesign(EngineState& state, Weighing weighing, std::size_t pairs)
      : mask_states(state, mask_states_layout(weighing)),
        extensions(state, weighing == Weighing::Extensions, extensions_singles_only()),
        sole_counts(weighing == Weighing::SoleCounts),
        sole_outside(state, weighing == Weighing::SoleOutside) {
    extensions.reserve(2 * pairs);
    sole_counts.reserve(2 * pairs);
    sole_outside.reserve(2 * pairs);
    formations.reserve(pairs);
    rebuild(state);
  }

  // After a change of the design that the annealing did not make itself.
  void rebuild(const EngineState& state) {
    ++version;
    mask_states.rebuild(state);
    extensions.rebuild(state);
    sole_counts.rebuild(state);
    sole_outside.rebuild(state);
    list_uncovered(state, uncovered);
  }

  // The accepted exchange of move, its pairs ranked in formations.
  template <class Bits>
  [[gnu::always_inline]] void apply(EngineState& state, const Move& move, std::size_t pairs) {
#ifdef ZELMOR_X86
    if constexpr (std::is_same_v<Bits, DepositBits>) {
      apply_exchange_deposit(state, *this, move.slot, move.out, move.in, pairs);
      return;
    }
#endif
    apply_exchange(state, *this, move.slot, move.out, move.in, pairs);
  }

  MaskStates mask_states;
  CoverExtensions extensions;
  SoleNumberCounts sole_counts;
  SoleOutsideCounts sole_outside;
  std::vector<NumberMask> uncovered;  // the masks of state.uncovered, place by place
  std::uint64_t version = 0;
  ExchangeFormations formations;  // the pairs of the move being weighed or applied
};

// What every weighing works on: the state, the design kept beside it and
// the pairs of the moves. A weighing also has weigh (whether a move is
// taken, with its acceptance draw), apply (the accepted move) and forget
// (after a change of the design it did not weigh, for what it keeps).
class WeighingBase {
 public:
  WeighingBase(EngineState& state, AnnealingDesign& design, MovePairs& pairs)
      : state_(state), design_(design), pairs_(pairs) {}
  void forget() {}  // for the weighings that keep nothing of their own

 protected:
  EngineState& state_;
  AnnealingDesign& design_;
  MovePairs& pairs_;
};

}  // namespace zelmor
