#pragma once
// How the annealing weighs an exchange: the change in uncovered formations
// that taking `out` from a game and putting `in` into it would make, counted
// from the current counts without touching them, and the ranks an accepted
// exchange is applied with. One path per run, chosen from the set's shape.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/annealing_memos.hpp"
#include "engine/combinatorics.hpp"
#include "engine/cpu_paths.hpp"
#include "engine/engine_state.hpp"
#include "engine/formation_rank.hpp"
#include "engine/number_mask.hpp"
#include "engine/subset_lister.hpp"
#include "engine/tuning.hpp"

namespace zelmor {

// The weighing paths. Every path counts the same delta and makes the same
// draws; they differ in what they read to count it. A is the t - 1 others of
// the game's k - 1 kept numbers, B the m - t of the v - k - 1 numbers neither
// in the game nor coming in; a move meets |A| x |B| pairs. Each path is a
// class of its own (weighing_*.hpp) that says what it keeps and why, chosen
// once before the annealing's moves:
//
//   path           set shape
//   Free           no B (m - t > v - k - 1): an exchange changes no formation
//   ShortSums      t = m = 3, fewer than kShortPairs pairs, past kMostTriplesByMask (22) and up
//                  to kMostTripleNumbers numbers: (25,6,3,3), (28,6,3,3)
//   ShortDeposits  a single B, fewer than kShortPairs pairs, whole-mask ranks
//                  (up to 25 numbers, ranks in 16 bits), quick PDEP:
//                  (12,6,4,4), (16,6,3,3), (20,6,3,3)
//   ShortStates    the same where PDEP is slow or missing
//   ShortRanks     a single B, fewer than kShortPairs pairs, byte-table ranks:
//                  (64,3,2,2)
//   SoleOutside    m - t = 1, whole-mask ranks, at least
//                  kLeastSoleOutsidePairs pairs, AVX-512: (20,7,4,5),
//                  (21,7,4,5)
//   Extensions     the rest with m - t = 1 and whole-mask ranks: (15,6,4,5),
//                  (19,6,4,5), (21,7,4,5) without AVX-512
//   MemoLosses     the rest with m - t >= 2, or m - t = 1 and fewer than
//                  kMostMemoOnePairs pairs, where a loss memo entry's fill
//                  ranks at most kMostMemoFill: (15,6,4,6), (18,6,4,6)
//   SoleCounts     the rest with t = m, of at most 255 pairs (a count per
//                  game and number in a byte): (17,8,4,4), (18,8,4,4),
//                  (20,10,5,5)
//   CountedLosses  the rest: (22,6,3,6), (30,6,3,6), t = m of more pairs
//
// MemoLosses and CountedLosses weigh every pair (weigh_exchange) while more
// formations are uncovered than their gain sets hold (UncoveredMasks: 64
// for MemoLosses, about as many as the pairs for CountedLosses).
enum class Weighing {
  Free,
  ShortSums,
  ShortDeposits,
  ShortStates,
  ShortRanks,
  Extensions,
  MemoLosses,
  SoleCounts,
  SoleOutside,
  CountedLosses
};

// What a set's shape offers the weighings. a_tabled: whether the A subsets'
// combinations are stored; memo_fill: what a loss memo entry's fill would
// rank; outside: m - t; one_outside: m - t = 1; direct: whether ranks are whole-mask
// look-ups; quick_pdep: whether the processor paths deposit bits quickly;
// triple_numbers: v where t = m = 3 and v <= kMostTripleNumbers (the triple
// sums index the formations), else 0; numbers: v; wide_counts: whether the
// processor paths count with AVX-512.
struct WeighingShape {
  std::size_t a_count = 0;
  std::size_t b_count = 0;
  bool a_tabled = false;
  std::size_t memo_fill = 0;
  unsigned outside = 0;
  bool one_outside = false;
  bool direct = false;
  bool quick_pdep = false;
  unsigned triple_numbers = 0;
  unsigned numbers = 0;
  bool wide_counts = false;
};

// The shape of the annealing's moves on this state's set, on this processor.
WeighingShape weighing_shape(const EngineState& state);

// The quickest path for the shape.
Weighing choose_weighing(const WeighingShape& shape);

// Whether the path can weigh the moves of a set of this shape. Every path
// that can gives the same delta, so each of them gives the same run.
bool weighing_applies(Weighing w, const WeighingShape& shape);

// For tests, between runs: every annealing started after this call weighs
// with `w` where it applies to the set (else as choose_weighing says), or
// again as choose_weighing says (nullopt).
void force_weighing(std::optional<Weighing> w);

// The path of the annealing's moves on this state: choose_weighing's, or the
// forced one where it applies. Gives the state's ranks the whole-mask tables
// first where they fit (FormationRanker::add_whole_mask_tables).
Weighing annealing_weighing(EngineState& state);

// Whether the path counts its gains among the uncovered formations (and
// weighs every pair by weigh_exchange while they are too many).
inline bool scans_gains(Weighing w) { return w == Weighing::MemoLosses || w == Weighing::CountedLosses; }

// How the path reads the mask states (MaskStates).
inline MaskStates::Layout mask_states_layout(Weighing w) {
  if (w == Weighing::Extensions || w == Weighing::SoleCounts || w == Weighing::SoleOutside) {
    return MaskStates::Layout::None;
  }
  return w == Weighing::ShortSums ? MaskStates::Layout::BySums : MaskStates::Layout::ByMask;
}

// The change in uncovered formations, each pair's gain and loss
// ranked into `formations` with its mask. Gains are counted in full; losses stop as soon as
// the acceptance test is sure to fail, which sets sure_reject (the count is
// then partial and the state is not to be touched).
std::int64_t weigh_exchange(const EngineState& state, const SplitMix64& rng, NumberMask out, NumberMask in,
                            const NumberMask* as, std::size_t a_count, const NumberMask* bs, std::size_t b_count,
                            double temperature, ExchangeFormations& formations, bool& sure_reject);

// ShortRanks: weigh_exchange for short lists with a single B b, where no
// shortcut is taken: gains and losses of each A subset of a_source are
// ranked together.
std::int64_t weigh_short_exchange(const EngineState& state, NumberMask out, NumberMask in, NumberMask a_source,
                                  const SubsetLister& a_lister, NumberMask b, ExchangeFormations& formations);

// ShortStates: weigh_short_exchange from the mask states, ranking nothing
// (only an accepted move needs its ranks).
std::int64_t weigh_short_from_states(const std::uint8_t* states, NumberMask out, NumberMask in, NumberMask a_source,
                                     const SubsetLister& a_lister, NumberMask b);

// The A subsets as patterns of positions among the kept numbers (bit j: the
// (j+1)-th smallest), from the lister's stored combinations.
std::vector<NumberMask> subset_patterns(const SubsetLister& lister);

#ifdef ZELMOR_X86
// ShortDeposits: weigh_short_from_states with each A subset made by one pdep
// of its pattern over the kept numbers, where the member list costs a loop
// and the ORs. Inline: the moves compiled for BMI2 take it into their loop.
[[gnu::target("bmi,bmi2")]] inline std::int64_t weigh_short_pdep(const std::uint8_t* states, const NumberMask* patterns,
                                                                 std::size_t count, NumberMask a_source,
                                                                 NumberMask in_b, NumberMask out_b) {
  // a holds none of out_b's numbers, nor of in_b's: out_b | a is out_b + a,
  // an index the load's address adds.
  const std::uint8_t* with_out = states + out_b;
  const std::uint8_t* with_in = states + in_b;
  std::uint64_t lost = 0;
  std::uint64_t gained = 0;
#pragma GCC unroll 2
  for (std::size_t x = 0; x < count; ++x) {
    const NumberMask a = _pdep_u64(patterns[x], a_source);
    lost += with_out[a];
    gained += with_in[a];
  }
  return summed_delta(lost, gained);
}

// CountedLosses with whole-mask ranks: count_losses with each A subset made
// by one pdep of its pattern over the kept numbers, where listing them was a
// quarter of anneal (18,8,4,4). The B subsets hold none of out|a's numbers:
// out|a|b is their sum, which the load's address adds.
[[gnu::target("bmi,bmi2")]] inline std::int64_t count_losses_pdep(const std::uint8_t* states,
                                                                  const NumberMask* patterns, std::size_t a_count,
                                                                  NumberMask a_source, NumberMask out,
                                                                  const NumberMask* bs, std::size_t b_count,
                                                                  std::int64_t enough) {
  std::int64_t losses = 0;
  if (b_count == 1) {
    // A single B: the loads of eight A subsets at a time, then the test,
    // where a test per load kept them from overlapping.
    const std::uint8_t* base = states + (out | bs[0]);
    std::size_t x = 0;
    for (; x + 8 <= a_count; x += 8) {
      std::uint32_t ones = 0;
#pragma GCC unroll 8
      for (std::size_t j = 0; j < 8; ++j) ones += base[_pdep_u64(patterns[x + j], a_source)] == kOneCover;
      losses += ones;
      if (losses >= enough) return losses;
    }
    for (; x < a_count; ++x) losses += base[_pdep_u64(patterns[x], a_source)] == kOneCover;
    return losses;
  }
  for (std::size_t x = 0; x < a_count; ++x) {
    const std::uint8_t* row = states + (out | _pdep_u64(patterns[x], a_source));
    for (std::size_t y = 0; y < b_count; ++y) losses += row[bs[y]] == kOneCover;
    if (losses >= enough) return losses;
  }
  return losses;
}

// The gains of the same exchange (formations in|a|b that no game covers),
// all of them: where more formations are uncovered than the gain sets hold,
// this reads one state a pair where weigh_exchange ranked each pair twice
// and listed the A subsets, which an accepted move ranks afterwards.
[[gnu::target("bmi,bmi2")]] inline std::int64_t count_gains_pdep(const std::uint8_t* states, const NumberMask* patterns,
                                                                 std::size_t a_count, NumberMask a_source,
                                                                 NumberMask in, const NumberMask* bs,
                                                                 std::size_t b_count) {
  std::uint32_t gains = 0;
  if (b_count == 1) {
    const std::uint8_t* base = states + (in | bs[0]);
    for (std::size_t x = 0; x < a_count; ++x) gains += base[_pdep_u64(patterns[x], a_source)] == kNoCover;
    return gains;
  }
  for (std::size_t x = 0; x < a_count; ++x) {
    const std::uint8_t* row = states + (in | _pdep_u64(patterns[x], a_source));
    for (std::size_t y = 0; y < b_count; ++y) gains += row[bs[y]] == kNoCover;
  }
  return gains;
}

// The gains of an exchange among the uncovered formations themselves, eight
// a step: those that hold in, not out, and t - 1 numbers of the game.
[[gnu::target("avx512f,avx512vl,avx512bw,avx512vpopcntdq,popcnt")]] std::int64_t count_uncovered_gains_avx512(
    const NumberMask* uncovered, std::size_t n, NumberMask game, NumberMask out, NumberMask in, unsigned t);

// count_uncovered_gains_avx512 for t = m: an uncovered formation within the
// game's kept numbers and in holds in (within the kept ones alone, the game
// covers it), so one test a formation counts it, where the general count
// tests in, out and the kept numbers met.
[[gnu::target("avx512f,avx512vl,avx512bw,popcnt")]] std::int64_t count_uncovered_within_avx512(
    const NumberMask* uncovered, std::size_t n, NumberMask allowed);

// rank_pairs for m - t = 1 with whole-mask ranks (the moves weighed by
// CoverExtensions::delta_pdep): each A subset by one pdep, each B one number
// of bs, ascending as the lister lists single numbers. Without the two lists
// an accepted move of the default set ranked 1.1 % of the run's time.
[[gnu::target("bmi,bmi2")]] void rank_single_b_pdep(const FormationRanker::View& rank, const NumberMask* patterns,
                                                    std::size_t count, NumberMask a_source, NumberMask out,
                                                    NumberMask in, NumberMask bs, ExchangeFormations& formations);

// rank_pairs for the moves weighed by weigh_short_pdep (whole-mask ranks).
[[gnu::target("bmi,bmi2")]] void rank_short_pdep(const FormationRanker::View& rank, const NumberMask* patterns,
                                                 std::size_t count, NumberMask a_source, NumberMask in_b,
                                                 NumberMask out_b, ExchangeFormations& formations);
#endif

// The gains of an exchange among the uncovered formations, one at a time
// (count_uncovered_gains_avx512 counts them eight a step).
inline std::int64_t count_uncovered_gains(const NumberMask* uncovered, std::size_t n, NumberMask game, NumberMask out,
                                          NumberMask in, unsigned t) {
  const NumberMask kept = game & ~out;
  std::int64_t gains = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const NumberMask f = uncovered[i];
    gains += (f & (in | out)) == in && bit_count(f & kept) == t - 1;
  }
  return gains;
}

// The uncovered formations within allowed, one at a time
// (count_uncovered_within_avx512 counts them sixteen a step).
inline std::int64_t count_uncovered_within(const NumberMask* uncovered, std::size_t n, NumberMask allowed) {
  std::int64_t gains = 0;
  for (std::size_t i = 0; i < n; ++i) gains += (uncovered[i] & ~allowed) == 0;
  return gains;
}

// The ranks and masks of every pair of an accepted exchange that its
// weighing did not rank.
template <unsigned Chunks>
void rank_pairs(const EngineState& state, NumberMask out, NumberMask in, const NumberMask* as, std::size_t a_count,
                const NumberMask* bs, std::size_t b_count, ExchangeFormations& formations) {
  const FormationRanker::View rank = state.rank.view();
  std::uint32_t* gains = formations.gains.data();
  std::uint32_t* losses = formations.losses.data();
  NumberMask* gain_masks = formations.gain_masks.data();
  NumberMask* loss_masks = formations.loss_masks.data();
  std::size_t i = 0;
  for (std::size_t x = 0; x < a_count; ++x) {
    const NumberMask with_in = in | as[x];
    const NumberMask with_out = out | as[x];
    for (std::size_t y = 0; y < b_count; ++y, ++i) {
      gain_masks[i] = with_in | bs[y];
      loss_masks[i] = with_out | bs[y];
      gains[i] = rank.rank<Chunks>(gain_masks[i]);
      losses[i] = rank.rank<Chunks>(loss_masks[i]);
    }
  }
}

// CountedLosses: the losses of the exchange (formations out|a|b with a
// single cover), counted from the first until `enough` of them, where the
// caller's acceptance test is sure to fail.
template <unsigned Chunks>
std::int64_t count_losses(const EngineState& state, const std::uint8_t* states, NumberMask out, const NumberMask* as,
                          std::size_t a_count, const NumberMask* bs, std::size_t b_count, std::int64_t enough) {
  const FormationRanker::View rank = state.rank.view();
  const std::uint16_t* count = state.cover_count.data();
  std::int64_t losses = 0;
  for (std::size_t x = 0; x < a_count; ++x) {
    const NumberMask with_out = out | as[x];
    for (std::size_t y = 0; y < b_count; ++y) losses += single_cover<Chunks>(rank, count, states, with_out | bs[y]);
    if (losses >= enough) return losses;
  }
  return losses;
}

}  // namespace zelmor
