#include "engine/annealing.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "engine/acceptance.hpp"
#include "engine/annealing_memos.hpp"
#include "engine/cover_extensions.hpp"
#include "engine/cpu_paths.hpp"
#include "engine/exchange_weighing.hpp"
#include "engine/fast_draws.hpp"
#include "engine/greedy_choice.hpp"
#include "engine/publication.hpp"
#include "engine/subset_lister.hpp"

namespace zelmor {

namespace {

std::uint32_t uniform_slot(const EngineState& state, SplitMix64& rng) {
  for (;;) {
    const auto s = static_cast<std::uint32_t>(draw_index(rng, state.games.size()));
    if (state.present[s] != 0) return s;
  }
}

// The present game with the strictly smallest unique_count, first in slot order.
std::uint32_t least_unique_slot(const EngineState& state) {
  std::uint32_t choice = 0;
  std::uint32_t least = std::numeric_limits<std::uint32_t>::max();
  for (std::size_t s = 0; s < state.games.size(); ++s) {
    if (state.present[s] != 0 && state.unique_count[s] < least) {
      least = state.unique_count[s];
      choice = static_cast<std::uint32_t>(s);
    }
  }
  return choice;
}

// cover_formation over the gains, then uncover_formation over the losses,
// outside the reduction (nobody collects redundant games, no sole lists are
// kept), with the mask states brought up to date as each count changes (a
// formation changes once: gains hold in, losses out). unique_count is left
// to lag (recount_unique): only a completion reads it, once in hundreds of
// thousands of accepted moves on the default set, and its upkeep, a select
// of the slot and an addition per formation, was a fifth of an exchange's
// instructions (goals step 24: the default set 0.90 -> 0.84 s).
template <bool States, bool Extensions>
[[gnu::always_inline]] inline void apply_counts(EngineState& state, std::uint8_t* states, CoverExtensions& extensions,
                                                std::vector<NumberMask>& uncovered_masks, std::uint32_t s,
                                                const ExchangeFormations& formations, std::size_t pairs) {
  std::uint16_t* count = state.cover_count.data();
  std::uint32_t* cover = state.cover_xor.data();
  std::uint32_t* pos = state.uncovered_pos.data();
  const std::uint32_t* gains = formations.gains.data();
  const std::uint32_t* losses = formations.losses.data();
  const NumberMask* gain_masks = formations.gain_masks.data();
  const NumberMask* loss_masks = formations.loss_masks.data();
  // The formations that cross one cover, listed without a branch: whether
  // one does is even odds (37 % on the default set), and each costs its m
  // entries, which those that do not would cost as much.
  NumberMask* crossing = extensions.room();
  std::size_t crossed = 0;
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
      if constexpr (Extensions) extensions.flip_none(gain_masks[i]);
    }
    count[f] = static_cast<std::uint16_t>(c + 1);
    cover[f] ^= s;
    // A gained formation has a cover now: one when it had none.
    if constexpr (States) states[gain_masks[i]] = c == 0 ? kOneCover : 0;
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
    cover[f] ^= s;
    if (c == 0 && pos[f] == kNoPosition) {
      pos[f] = static_cast<std::uint32_t>(state.uncovered.size());
      state.uncovered.push_back(f);
      uncovered_masks.push_back(loss_masks[i]);
      if constexpr (Extensions) extensions.flip_none(loss_masks[i]);
    }
    if constexpr (States) states[loss_masks[i]] = cover_state(c);
    if constexpr (Extensions) {
      crossing[crossed] = loss_masks[i];
      crossed += c <= 1;
    }
  }
  (void)gain_masks;
  if constexpr (Extensions) extensions.flip_single(crossing, crossed);
}

// apply_swap for the annealing, with the mask states and the uncovered masks
// brought up to date as each count changes.
[[gnu::always_inline]] inline void apply_exchange_inline(EngineState& state, MaskStates& mask_states,
                                                         CoverExtensions& extensions,
                                                         std::vector<NumberMask>& uncovered_masks, std::uint32_t slot,
                                                         NumberMask out, NumberMask in,
                                                         const ExchangeFormations& formations, std::size_t pairs) {
  const std::uint32_t* gains = formations.gains.data();
  const std::uint32_t* losses = formations.losses.data();
  const NumberMask* gain_masks = formations.gain_masks.data();
  const NumberMask* loss_masks = formations.loss_masks.data();
  // The annealing never keeps the sole lists (its weighings read cover_count,
  // which they would empty); a state that collects redundant games takes the
  // general path.
  if (state.collect_redundant) {
    apply_swap(state, slot, out, in, gains, losses, pairs, gain_masks, loss_masks);
    mask_states.refresh(state, gains, pairs);
    mask_states.refresh(state, losses, pairs);
    extensions.rebuild(state);
    list_uncovered(state, uncovered_masks);
    return;
  }
  // Gains before losses: a formation is never counted uncovered in between.
  if (extensions.on()) {
    apply_counts<false, true>(state, nullptr, extensions, uncovered_masks, slot, formations, pairs);
  } else if (mask_states.on()) {
    apply_counts<true, false>(state, mask_states.data(), extensions, uncovered_masks, slot, formations, pairs);
  } else {
    apply_counts<false, false>(state, nullptr, extensions, uncovered_masks, slot, formations, pairs);
  }
  finish_swap(state, slot, out, in);
}

void apply_exchange(EngineState& state, MaskStates& mask_states, CoverExtensions& extensions,
                    std::vector<NumberMask>& uncovered_masks, std::uint32_t slot, NumberMask out, NumberMask in,
                    const ExchangeFormations& formations, std::size_t pairs) {
  apply_exchange_inline(state, mask_states, extensions, uncovered_masks, slot, out, in, formations, pairs);
}

#ifdef ZELMOR_X86
// Compiled for BMI: the flips of the cover extensions, a fifth of an
// accepted move, take each number of a formation by BLSI and BLSR, where the
// baseline needs three instructions for the one and two for the other.
[[gnu::target("popcnt,bmi,bmi2")]] void apply_exchange_deposit(
    EngineState& state, MaskStates& mask_states, CoverExtensions& extensions, std::vector<NumberMask>& uncovered_masks,
    std::uint32_t slot, NumberMask out, NumberMask in, const ExchangeFormations& formations, std::size_t pairs) {
  apply_exchange_inline(state, mask_states, extensions, uncovered_masks, slot, out, in, formations, pairs);
}
#endif

template <class Bits>
[[gnu::always_inline]] inline bool anneal(EngineState& state, SharedProgress& shared, const AnnealSettings& settings) {
  // First: it may give the ranks the whole-mask tables that what follows reads.
  const Weighing weighing = annealing_weighing(state);
  const ParamsDto p = state.params;
  const std::uint32_t pass_limit = settings.time_limit ? std::numeric_limits<std::uint32_t>::max() : 3;
  // A: the t-1 others of the game's k-1 kept numbers; B: the m-t numbers
  // among the v-k-1 that are neither in the game nor coming in.
  const SubsetLister a_lister(p.k - 1, p.t - 1);
  const SubsetLister b_lister(p.v - p.k - 1, p.m - p.t);
  const std::size_t a_count = a_lister.count();
  const std::size_t b_count = b_lister.count();
  const std::size_t pairs = a_count * b_count;
  // Without B subsets a move changes no formation and lists no A subsets, of
  // which there can then be far too many to hold.
  std::vector<NumberMask> a_list(b_count != 0 ? a_count : 0);
  std::vector<NumberMask> b_list(b_count);
  NumberMask a_listed = ~NumberMask{0};  // the masks a_list and b_list were made from
  NumberMask b_listed = ~NumberMask{0};
  // The loss memo's entries hold the m - t of all v - k numbers outside.
  const SubsetLister all_b_lister(p.v - p.k, p.m - p.t);
  LossMemo loss_memo(a_lister, all_b_lister, p, state.games.size());
  UncoveredMasks uncovered_masks;
  std::vector<NumberMask> uncovered_list;  // the masks of state.uncovered
  list_uncovered(state, uncovered_list);
  // Fixed through the run, in locals: every move stores counters of the
  // state, which the compiler cannot tell from these and reloads them after.
  MaskStates mask_states(state, reads_mask_states(weighing));
  mask_states.rebuild(state);
  const std::uint8_t* states = mask_states.data();
  CoverExtensions extensions(state, weighing == Weighing::Extensions);
  extensions.rebuild(state);
  extensions.reserve(2 * pairs);
  const std::vector<NumberMask> a_patterns = subset_patterns(a_lister);
  const bool no_b = b_lister.r() == 0;  // a short move's single B is empty (m = t)
  const NumberMask full = state.full_mask;
  const std::uint64_t iterations = settings.iterations;

  // What a move ranks at most: its gains and its losses.
  const std::uint64_t per_move = 2 * std::uint64_t{a_count} * b_count;
  PublicationPace pace(state.work_per_publication);
  GreedyMemo greedy_memo(state.games.size(), std::min(p.k, p.m));
  ExchangeFormations formations;
  formations.reserve(pairs);
  // Changes whenever the design does: what the memos above are valid for.
  std::uint64_t version = 0;

  // The generator in a local for the loop: in the state, every draw stores
  // and reloads it, a chain of store forwards through each move's draws.
  // The state's copy is brought up to date wherever the loop can leave.
  SplitMix64 rng = state.rng;
  record_best(state);
  std::uint64_t target = state.game_count;
  std::uint32_t passes = 0;
  for (;;) {
    if (state.uncovered.empty()) {
      // Completion: record, then shrink by the game that covers least alone.
      record_best(state);
      recount_unique(state);
      if (state.game_count < 2) {
        state.rng = rng;
        return true;
      }
      remove_game(state, least_unique_slot(state));
      ++version;
      loss_memo.forget_all();
      greedy_memo.forget_all();
      mask_states.rebuild(state);
      extensions.rebuild(state);
      list_uncovered(state, uncovered_list);
      state.redundant.clear();
      target = state.game_count;
      passes = 0;
      continue;
    }
    if (passes >= pass_limit) {
      state.rng = rng;
      return true;
    }
    ++passes;
    double temperature = settings.start_temperature;
    for (std::uint64_t j = 0; j < iterations && !state.uncovered.empty();) {
      const std::size_t at = draw_index(rng, state.uncovered.size());
      const std::uint32_t pick = state.uncovered[at];
      const NumberMask formation = uncovered_list[at];
      bool greedy = false;
      if (p.t < p.m) greedy = draw_u64(rng) >= (std::uint64_t{1} << 61);
      const std::uint32_t slot = greedy ? greedy_memo.choose_with<Bits>(state.games.data(), state.present.data(),
                                                                        state.games.size(), formation, pick, rng)
                                        : uniform_slot(state, rng);
      ++j;
      ++state.moves;
      const NumberMask game = state.games[slot];
      const NumberMask out = Bits::draw(rng, game & ~formation);
      const NumberMask in = Bits::draw(rng, formation & ~game);

      if (weighing == Weighing::Free) {
        apply_swap(state, slot, out, in, nullptr, nullptr, 0);
        ++version;
        loss_memo.forget(slot, game);
        if (p.t < p.m) greedy_memo.exchanged(slot, game, out, in, p.t);
      } else {
        // Rejected moves leave the design as it was, so the next move often
        // draws the same game and numbers again: keep the lists then.
        const NumberMask a_source = game & ~out;
        const NumberMask b_source = full & ~game & ~in;
        auto list_a = [&] {
          if (a_source != a_listed) {
            a_lister.list(a_source, a_list.data());
            a_listed = a_source;
          }
        };
        auto list_b = [&] {
          if (b_source != b_listed) {
            b_lister.list(b_source, b_list.data());
            b_listed = b_source;
          }
        };
        bool accept = true;
        bool ranked = false;  // whether the weighing left the pairs' ranks in formations
        if (weighing == Weighing::Extensions) {
          // Gains by the numbers beyond the game only (in is no b).
          const NumberMask beyond = full & ~game;
          std::int64_t delta;
#ifdef ZELMOR_X86
          if constexpr (std::is_same_v<Bits, DepositBits>) {
            delta = extensions.delta_pdep(a_patterns.data(), a_count, a_source, out, in, b_source, beyond);
          } else
#endif
          {
            list_a();
            delta = extensions.template delta<Bits>(a_list.data(), a_count, out, in, b_source, beyond);
          }
          if (delta > 0) accept = accept_worse(delta, temperature, sure_factor(temperature), rng);
        } else if (scans_gains(weighing) && uncovered_masks.refresh(uncovered_list, version)) {
          // MemoLosses, CountedLosses.
          const std::int64_t gained = uncovered_masks.template gains<Bits>(game, out, in, p.t);
          std::int64_t delta;
          if (weighing == Weighing::MemoLosses) {
            delta = with_rank_chunks(state.rank,
                                     [&](auto chunks) {
                                       return loss_memo.losses<decltype(chunks)::value>(state, states, slot, out, in);
                                     }) -
                    gained;
          } else {
            list_a();
            list_b();
            // Losses beyond the gains by the sure rejection need not be counted.
            const std::int64_t reject = sure_rejection(rng, temperature);
            const std::int64_t enough =
                reject > std::numeric_limits<std::int64_t>::max() - gained ? reject : gained + reject;
            delta = with_rank_chunks(state.rank,
                                     [&](auto chunks) {
                                       return count_losses<decltype(chunks)::value>(
                                           state, states, out, a_list.data(), a_count, b_list.data(), b_count, enough);
                                     }) -
                    gained;
          }
          if (delta > 0) accept = accept_worse(delta, temperature, sure_factor(temperature), rng);
        } else if (weighing == Weighing::ShortDeposits || weighing == Weighing::ShortStates) {
          // A single B: none (m = t) or all the other numbers.
          const NumberMask b = no_b ? 0 : b_source;
          std::int64_t delta;
#ifdef ZELMOR_X86
          if (weighing == Weighing::ShortDeposits) {
            delta = weigh_short_pdep(states, a_patterns.data(), a_count, a_source, in | b, out | b);
          } else
#endif
          {
            delta = weigh_short_from_states(states, out, in, a_source, a_lister, b);
          }
          if (delta > 0) accept = accept_worse(delta, temperature, sure_factor(temperature), rng);
        } else {
          // ShortRanks, and every pair of the long paths while their gain sets are off.
          list_b();
          bool sure_reject = false;
          std::int64_t delta;
          if (weighing == Weighing::ShortRanks) {
            delta = weigh_short_exchange(state, out, in, a_source, a_lister, b_list[0], formations);
          } else {
            list_a();
            delta = weigh_exchange(state, rng, out, in, a_list.data(), a_count, b_list.data(), b_count, temperature,
                                   formations, sure_reject);
          }
          ranked = !sure_reject;
          if (sure_reject) {
            draw_unit(rng);
            accept = false;
          } else if (delta > 0) {
            accept = accept_worse(delta, temperature, sure_factor(temperature), rng);
          }
        }
        if (accept) {
          // The ranks and masks of the pairs, for the update and the memos.
          if (weighing == Weighing::ShortDeposits) {
#ifdef ZELMOR_X86
            const NumberMask b = no_b ? 0 : b_source;
            rank_short_pdep(state.rank.view(), a_patterns.data(), a_count, a_source, in | b, out | b, formations);
#endif
          }
#ifdef ZELMOR_X86
          else if (std::is_same_v<Bits, DepositBits> && weighing == Weighing::Extensions) {
            rank_single_b_pdep(state.rank.view(), a_patterns.data(), a_count, a_source, out, in, b_source, formations);
          }
#endif
          else if (!ranked) {
            list_a();
            list_b();
            with_rank_chunks(state.rank, [&](auto chunks) {
              rank_pairs<decltype(chunks)::value>(state, out, in, a_list.data(), a_count, b_list.data(), b_count,
                                                  formations);
            });
          }
          if (weighing == Weighing::MemoLosses)
            loss_memo.template exchanging<Bits>(state, slot, game, formations, pairs);
#ifdef ZELMOR_X86
          if constexpr (std::is_same_v<Bits, DepositBits>) {
            apply_exchange_deposit(state, mask_states, extensions, uncovered_list, slot, out, in, formations, pairs);
          } else
#endif
          {
            apply_exchange(state, mask_states, extensions, uncovered_list, slot, out, in, formations, pairs);
          }
          if (p.t < p.m) greedy_memo.exchanged(slot, game, out, in, p.t);
          ++version;
        }
      }
      temperature *= settings.cooling;

      if (pace.step(state, kAnnealingPeriod, per_move)) {
        state.rng = rng;
        publish_progress(state, shared, Phase::Annealing, temperature, target, 0);
        if (shared.cancel.load(std::memory_order_relaxed)) return false;
        if (time_limit_reached(state, settings.time_limit)) return false;
      }
    }
  }
}

bool anneal_portable(EngineState& state, SharedProgress& shared, const AnnealSettings& settings) {
  return anneal<PortableBits>(state, shared, settings);
}

#ifdef ZELMOR_X86
[[gnu::target("popcnt,bmi,bmi2,lzcnt")]] bool anneal_deposit(EngineState& state, SharedProgress& shared,
                                                             const AnnealSettings& settings) {
  return anneal<DepositBits>(state, shared, settings);
}
#endif

}  // namespace

bool run_annealing(EngineState& state, SharedProgress& shared, const AnnealSettings& settings) {
  bool finished = false;
#ifdef ZELMOR_X86
  if (cpu_paths().popcnt && cpu_paths().quick_pdep) {
    finished = anneal_deposit(state, shared, settings);
  } else
#endif
  {
    finished = anneal_portable(state, shared, settings);
  }
  // The moves let unique_count lag (apply_counts).
  recount_unique(state);
  return finished;
}

}  // namespace zelmor
