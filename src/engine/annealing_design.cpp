#include "engine/annealing_design.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelmor {

namespace {

// cover_formation over the gains, then uncover_formation over the losses,
// outside the reduction (nobody collects redundant games, no sole lists are
// kept), with the mask states brought up to date as each count changes (a
// formation changes once: gains hold in, losses out). unique_count is left
// to lag (recount_unique): only a completion reads it, once in hundreds of
// thousands of accepted moves on the default set, and its upkeep, a select
// of the slot and an addition per formation, was a fifth of an exchange's
// instructions (the default set 0.90 -> 0.84 s without it). Sums: the states
// lie by triple sums, at the indices the weighing left in formations. Sole:
// the single covers per game and number move with each formation that
// crosses one cover (0 -> 1 and 1 -> 2 move the row of its one cover then).
// Outside: those split by the number outside, likewise.
template <bool States, bool Extensions, bool Sums = false, class Half = std::uint16_t, bool Sole = false,
          bool Outside = false>
[[gnu::always_inline]] inline void apply_counts(EngineState& state, AnnealingDesign& design, std::uint32_t s,
                                                NumberMask out, NumberMask in, std::size_t pairs) {
  std::uint8_t* states = design.mask_states.data();
  CoverExtensions& extensions = design.extensions;
  SoleNumberCounts& sole_counts = design.sole_counts;
  SoleOutsideCounts& sole_outside = design.sole_outside;
  std::vector<NumberMask>& uncovered_masks = design.uncovered;
  const ExchangeFormations& formations = design.formations;
  std::uint16_t* count = state.cover_count.data();
  std::uint32_t* cover = state.cover_xor.data();
  std::uint32_t* pos = state.uncovered_pos.data();
  const std::uint32_t* gains = formations.gains.data();
  const std::uint32_t* losses = formations.losses.data();
  const NumberMask* gain_masks = formations.gain_masks.data();
  const NumberMask* loss_masks = formations.loss_masks.data();
  const std::uint32_t* gain_sums = formations.gain_sums.data();
  const std::uint32_t* loss_sums = formations.loss_sums.data();
  // The formations that cross one cover, listed without a branch: whether
  // one does is even odds (37 % on the default set), and each costs its m
  // entries, which those that do not would cost as much.
  NumberMask* crossing = extensions.room();
  std::size_t crossed = 0;
  SoleNumberCounts::Change* changes = sole_counts.room();
  std::size_t changed = 0;
  const auto own_row = static_cast<std::uint32_t>(s * SoleNumberCounts::kRow);
  SoleOutsideCounts::Change* moves = sole_outside.room();
  std::size_t moved = 0;
  SoleOutsideCounts::Change* owns = sole_outside.own_room();
  std::size_t owned = 0;
  for (std::size_t i = 0; i < pairs; ++i) {
    const std::uint32_t f = gains[i];
    const std::uint16_t c = count[f];
    if (c == 0) {
      const std::uint32_t at = pos[f];
      const std::uint32_t last = state.uncovered.back();
      const NumberMask last_mask = uncovered_masks.back();
      state.uncovered.pop_back();
      uncovered_masks.pop_back();
      if (last != f) {
        state.uncovered[at] = last;
        uncovered_masks[at] = last_mask;
        pos[last] = at;
      }
      pos[f] = kNoPosition;
      if constexpr (Extensions) extensions.flip_none<Half>(gain_masks[i]);
    }
    count[f] = static_cast<std::uint16_t>(c + 1);
    const std::uint32_t was = cover[f];
    cover[f] = was ^ s;
    // The game becomes the one cover of an empty formation, or the one cover
    // it had stops being so. The direction as a number: a select of the
    // mask or 0 was a branch, taken at even odds (anneal (18,8,4,4) 1.3x the
    // time).
    if constexpr (Sole) {
      const NumberMask g = gain_masks[i];
      changes[changed] = {c == 0 ? own_row : static_cast<std::uint32_t>(was * SoleNumberCounts::kRow),
                          static_cast<std::uint32_t>(c == 0), g};
      changed += c <= 1;
    }
    // With one number outside, the same in two lists: the one cover's
    // changes, and the exchanging game's own (with its new numbers), whose
    // rows add up in registers.
    if constexpr (Outside) {
      moves[moved] = SoleOutsideCounts::Change::of(was, 0, gain_masks[i]);
      moved += c == 1;
      owns[owned] = SoleOutsideCounts::Change::of(s, SoleOutsideCounts::kUp | SoleOutsideCounts::kAfter, gain_masks[i]);
      owned += c == 0;
    }
    // A gained formation has a cover now: one when it had none.
    if constexpr (States) states[Sums ? gain_sums[i] : gain_masks[i]] = c == 0 ? kOneCover : 0;
    // 0 -> 1 and 1 -> 2 cross one cover.
    if constexpr (Extensions) {
      crossing[crossed] = gain_masks[i];
      crossed += c <= 1;
    }
  }
  for (std::size_t i = 0; i < pairs; ++i) {
    const std::uint32_t f = losses[i];
    const auto c = static_cast<std::uint16_t>(count[f] - 1);
    count[f] = c;
    const std::uint32_t now = cover[f] ^ s;
    cover[f] = now;
    // The game was the formation's one cover, or the one left is now.
    if constexpr (Sole) {
      const NumberMask l = loss_masks[i];
      changes[changed] = {c == 0 ? own_row : static_cast<std::uint32_t>(now * SoleNumberCounts::kRow),
                          static_cast<std::uint32_t>(c == 1), l};
      changed += c <= 1;
    }
    if constexpr (Outside) {
      moves[moved] = SoleOutsideCounts::Change::of(now, SoleOutsideCounts::kUp, loss_masks[i]);
      moved += c == 1;
      owns[owned] = SoleOutsideCounts::Change::of(s, 0, loss_masks[i]);
      owned += c == 0;
    }
    if (c == 0 && pos[f] == kNoPosition) {
      pos[f] = static_cast<std::uint32_t>(state.uncovered.size());
      state.uncovered.push_back(f);
      uncovered_masks.push_back(loss_masks[i]);
      if constexpr (Extensions) extensions.flip_none<Half>(loss_masks[i]);
    }
    if constexpr (States) states[Sums ? loss_sums[i] : loss_masks[i]] = cover_state(c);
    if constexpr (Extensions) {
      crossing[crossed] = loss_masks[i];
      crossed += c <= 1;
    }
  }
  (void)gain_masks, (void)gain_sums, (void)loss_sums, (void)changes, (void)own_row;
  if constexpr (Extensions) extensions.flip_single<Half>(crossing, crossed);
  if constexpr (Sole) sole_counts.apply(changed);
  if constexpr (Outside) sole_outside.apply(state, moved, owned, s, out, in);
  (void)states, (void)moves, (void)moved, (void)owns, (void)owned, (void)out, (void)in;
}

// apply_swap for the annealing, with the mask states and the uncovered masks
// brought up to date as each count changes.
[[gnu::always_inline]] inline void apply_exchange_inline(EngineState& state, AnnealingDesign& design,
                                                         std::uint32_t slot, NumberMask out, NumberMask in,
                                                         std::size_t pairs) {
  const std::uint32_t* gains = design.formations.gains.data();
  const std::uint32_t* losses = design.formations.losses.data();
  // The annealing never keeps the sole lists (its weighings read cover_count,
  // which they would empty); a state that collects redundant games takes the
  // general path.
  if (state.collect_redundant) {
    apply_swap(state, slot, out, in, gains, losses, pairs);
    design.mask_states.refresh(state, gains, pairs);
    design.mask_states.refresh(state, losses, pairs);
    design.extensions.rebuild(state);
    design.sole_counts.rebuild(state);
    design.sole_outside.rebuild(state);
    list_uncovered(state, design.uncovered);
    return;
  }
  // Gains before losses: a formation is never counted uncovered in between.
  const CoverExtensions& extensions = design.extensions;
  if (extensions.on() && extensions.narrow()) {
    apply_counts<false, true>(state, design, slot, out, in, pairs);
#ifdef ZELMOR_X86
  } else if (extensions.on() && extensions.singles_only()) {  // only where AVX-512 counts the gains
    apply_counts<false, true, false, SinglesOnly>(state, design, slot, out, in, pairs);
#endif
  } else if (extensions.on()) {
    apply_counts<false, true, false, std::uint32_t>(state, design, slot, out, in, pairs);
  } else if (design.sole_counts.on()) {
    apply_counts<false, false, false, std::uint16_t, true>(state, design, slot, out, in, pairs);
  } else if (design.sole_outside.on()) {
    apply_counts<false, false, false, std::uint16_t, false, true>(state, design, slot, out, in, pairs);
  } else if (design.mask_states.by_sums()) {
    apply_counts<true, false, true>(state, design, slot, out, in, pairs);
  } else if (design.mask_states.on()) {
    apply_counts<true, false>(state, design, slot, out, in, pairs);
  } else {
    apply_counts<false, false>(state, design, slot, out, in, pairs);
  }
  finish_swap(state, slot, out, in);
}

}  // namespace

void apply_exchange(EngineState& state, AnnealingDesign& design, std::uint32_t slot, NumberMask out, NumberMask in,
                    std::size_t pairs) {
  apply_exchange_inline(state, design, slot, out, in, pairs);
}

#ifdef ZELMOR_X86
[[gnu::target("popcnt,bmi,bmi2")]] void apply_exchange_deposit(EngineState& state, AnnealingDesign& design,
                                                               std::uint32_t slot, NumberMask out, NumberMask in,
                                                               std::size_t pairs) {
  apply_exchange_inline(state, design, slot, out, in, pairs);
}
#endif

}  // namespace zelmor
