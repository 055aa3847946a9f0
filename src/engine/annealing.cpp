#include "engine/annealing.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "engine/annealing_design.hpp"
#include "engine/cpu_paths.hpp"
#include "engine/exchange_weighing.hpp"
#include "engine/fast_draws.hpp"
#include "engine/greedy_choice.hpp"
#include "engine/move_pairs.hpp"
#include "engine/publication.hpp"
#include "engine/weighing_counted_losses.hpp"
#include "engine/weighing_extensions.hpp"
#include "engine/weighing_free.hpp"
#include "engine/weighing_memo_losses.hpp"
#include "engine/weighing_short_deposits.hpp"
#include "engine/weighing_short_ranks.hpp"
#include "engine/weighing_short_states.hpp"
#include "engine/weighing_short_sums.hpp"
#include "engine/weighing_sole_counts.hpp"
#include "engine/weighing_sole_outside.hpp"

namespace zelmor {

namespace {

// Inlined: most moves draw their game here, and a call was 1.2 % of the default set's run.
[[gnu::always_inline]] inline std::uint32_t uniform_slot(const EngineState& state, SplitMix64& rng) {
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

// One move's draws, in the order that decides a run: the formation, the
// 7/8 test of the greedy choice when t < m, the game, then out and in.
template <class Bits>
[[gnu::always_inline]] inline Move draw_move(EngineState& state, const std::vector<NumberMask>& uncovered,
                                             GreedyMemo& greedy_memo, bool greedy_sets, SplitMix64& rng) {
  const std::size_t at = draw_index(rng, state.uncovered.size());
  const NumberMask formation = uncovered[at];
  const bool greedy = greedy_sets && draw_u64(rng) >= (std::uint64_t{1} << 61);
  const std::uint32_t slot =
      greedy ? greedy_memo.choose_with<Bits>(state.games.data(), state.present.data(), state.games.size(), formation,
                                             state.uncovered[at], rng)
             : uniform_slot(state, rng);
  const NumberMask game = state.games[slot];
  const NumberMask out = Bits::draw(rng, game & ~formation);
  const NumberMask in = Bits::draw(rng, formation & ~game);
  return Move{slot, game, out, in};
}

// The passes of moves: draw, weigh, and when accepted apply; publish on the
// pace; at each completion record, shrink, and start the passes again.
template <class Bits, class Weigher>
[[gnu::always_inline]] inline bool anneal_with(EngineState& state, SharedProgress& shared,
                                               const AnnealSettings& settings, const MovePairs& pairs,
                                               AnnealingDesign& design, Weigher& weigher) {
  // Fixed through the run, in locals: every move stores counters of the
  // state, which the compiler cannot tell from these and reloads them after.
  const ParamsDto p = state.params;
  const bool greedy_sets = p.t < p.m;  // only then does a move draw the greedy choice
  const std::uint32_t pass_limit = settings.time_limit ? std::numeric_limits<std::uint32_t>::max() : 3;
  const std::uint64_t iterations = settings.iterations;
  const double cooling = settings.cooling;
  const std::uint64_t per_move = 2 * std::uint64_t{pairs.pairs()};  // what a move ranks at most
  PublicationPace pace(state.work_per_publication);
  GreedyMemo greedy_memo(state.games.size(), std::min(p.k, p.m));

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
      weigher.forget();
      greedy_memo.forget_all();
      design.rebuild(state);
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
    for (std::uint64_t j = 0; j < iterations && !state.uncovered.empty(); ++j) {
      const Move move = draw_move<Bits>(state, design.uncovered, greedy_memo, greedy_sets, rng);
      ++state.moves;
      if (weigher.weigh(move, temperature, rng)) {
        weigher.apply(move);
        if (greedy_sets) greedy_memo.exchanged(move.slot, move.game, move.out, move.in, p.t);
        ++design.version;
      }
      temperature *= cooling;

      if (pace.step(state, kAnnealingPeriod, per_move)) {
        state.rng = rng;
        publish_progress(state, shared, Phase::Annealing, temperature, target, 0);
        if (shared.cancel.load(std::memory_order_relaxed)) return false;
        if (time_limit_reached(state, settings.time_limit)) return false;
      }
    }
  }
}

// Each weighing's loop in a function of its own. Inlined together into one,
// the loops outgrew GCC's inlining limits, which then left the bit counts of
// the draws (27 calls of DepositBits::count) out of line: 1.4 % of the
// default set's run. Side by side, the default set ran 2 % faster this
// way, anneal (20,10,5,5) 2 % slower, the rest level.
template <class Weigher>
[[gnu::noinline]] bool moves_portable(EngineState& state, SharedProgress& shared, const AnnealSettings& settings,
                                      const MovePairs& pairs, AnnealingDesign& design, Weigher& weigher) {
  return anneal_with<PortableBits>(state, shared, settings, pairs, design, weigher);
}

#ifdef ZELMOR_X86
template <class Weigher>
[[gnu::target("popcnt,bmi,bmi2,lzcnt"), gnu::noinline]] bool moves_deposit(EngineState& state, SharedProgress& shared,
                                                                           const AnnealSettings& settings,
                                                                           const MovePairs& pairs,
                                                                           AnnealingDesign& design, Weigher& weigher) {
  return anneal_with<DepositBits>(state, shared, settings, pairs, design, weigher);
}
#endif

// The weighing is chosen once, before the moves: each has a loop of its own.
template <class Bits>
[[gnu::always_inline]] inline bool anneal(EngineState& state, SharedProgress& shared, const AnnealSettings& settings) {
  // First: it may give the ranks the whole-mask tables that what follows reads.
  const Weighing weighing = annealing_weighing(state);
  MovePairs pairs(state);
  AnnealingDesign design(state, weighing, pairs.pairs());
  // The weighing lives through the call (MemoLosses' memo refers to its own lister).
  // Each weigher's loop only for its own bits: the other would never run.
  const auto with = [&](auto&& weigher) __attribute__((always_inline)) {
#ifdef ZELMOR_X86
    if constexpr (std::is_same_v<Bits, DepositBits>) {
      return moves_deposit(state, shared, settings, pairs, design, weigher);
    } else
#endif
    {
      return moves_portable(state, shared, settings, pairs, design, weigher);
    }
  };
  switch (weighing) {
    case Weighing::Free: return with(FreeWeighing<Bits>(state, design, pairs));
    case Weighing::ShortSums:
      // Six numbers a game: its five kept ones unrolled.
      if (state.params.k == 6) return with(ShortSumsWeighing<Bits, 5>(state, design, pairs));
      return with(ShortSumsWeighing<Bits>(state, design, pairs));
    case Weighing::ShortDeposits:
#ifdef ZELMOR_X86
      // Chosen only where PDEP is quick, and so only with its bits.
      if constexpr (std::is_same_v<Bits, DepositBits>) return with(ShortDepositsWeighing<Bits>(state, design, pairs));
#endif
      [[fallthrough]];
    case Weighing::ShortStates: return with(ShortStatesWeighing<Bits>(state, design, pairs));
    case Weighing::ShortRanks: return with(ShortRanksWeighing<Bits>(state, design, pairs));
    case Weighing::Extensions:
#ifdef ZELMOR_X86
      if constexpr (std::is_same_v<Bits, DepositBits>) {
        if (design.extensions.singles_only()) return with(ExtensionsWeighing<Bits, SinglesOnly>(state, design, pairs));
      }
#endif
      if (design.extensions.narrow()) return with(ExtensionsWeighing<Bits, std::uint16_t>(state, design, pairs));
      return with(ExtensionsWeighing<Bits, std::uint32_t>(state, design, pairs));
    case Weighing::MemoLosses: return with(MemoLossesWeighing<Bits>(state, design, pairs));
    case Weighing::SoleCounts: return with(SoleCountsWeighing<Bits>(state, design, pairs));
    case Weighing::SoleOutside: return with(SoleOutsideWeighing<Bits>(state, design, pairs));
    case Weighing::CountedLosses: break;
  }
  return with(CountedLossesWeighing<Bits>(state, design, pairs));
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
