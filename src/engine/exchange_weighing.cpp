#include "engine/exchange_weighing.hpp"

#include <limits>
#include <vector>

#include "engine/acceptance.hpp"
#include "engine/sole_number_counts.hpp"
#include "engine/sole_outside_counts.hpp"

namespace zelmor {

namespace {

template <unsigned Chunks>
std::int64_t weigh_pairs(const EngineState& state, const SplitMix64& rng, NumberMask out, NumberMask in,
                         const NumberMask* as, std::size_t a_count, const NumberMask* bs, std::size_t b_count,
                         double temperature, ExchangeFormations& formations, bool& sure_reject) {
  const FormationRanker::View rank = state.rank.view();
  std::uint32_t* gains = formations.gains.data();
  std::uint32_t* losses = formations.losses.data();
  // The masks beside the ranks: an accepted exchange needs both, and an
  // unrank costs a scan past 16 numbers (52 % of anneal (20,6,3,3) when the
  // accepted moves unranked them again).
  NumberMask* gain_masks = formations.gain_masks.data();
  NumberMask* loss_masks = formations.loss_masks.data();
  const std::uint16_t* count = state.cover_count.data();
  const std::size_t pairs = a_count * b_count;
  std::int64_t delta = 0;
  // With a single B (m = t, or one number outside) the pairs are the A list
  // itself; a nested loop of one inner step costs a fifth of such a move.
  if (b_count == 1) {
    const NumberMask b = bs[0];
    for (std::size_t x = 0; x < a_count; ++x) {
      const NumberMask g = in | as[x] | b;
      const std::uint32_t f = rank.rank<Chunks>(g);
      gains[x] = f;
      gain_masks[x] = g;
      delta -= count[f] == 0;
    }
  } else {
    std::size_t i = 0;
    for (std::size_t x = 0; x < a_count; ++x) {
      const NumberMask with_in = in | as[x];
      for (std::size_t y = 0; y < b_count; ++y, ++i) {
        const NumberMask g = with_in | bs[y];
        const std::uint32_t f = rank.rank<Chunks>(g);
        gains[i] = f;
        gain_masks[i] = g;
        delta -= count[f] == 0;
      }
    }
  }
  // The shortcut's logarithm costs more than it saves on short lists.
  constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
  std::int64_t reject_from = kNever;
  bool checked = pairs < kShortPairs;
  auto lose = [&](std::uint32_t f) {
    if (count[f] != 1 || ++delta < 1) return false;
    if (!checked) {
      reject_from = sure_rejection(rng, temperature);
      checked = true;
    }
    return delta >= reject_from;
  };
  if (b_count == 1) {
    const NumberMask b = bs[0];
    for (std::size_t x = 0; x < a_count; ++x) {
      const NumberMask l = out | as[x] | b;
      const std::uint32_t f = rank.rank<Chunks>(l);
      losses[x] = f;
      loss_masks[x] = l;
      if (lose(f)) {
        sure_reject = true;
        return delta;
      }
    }
  } else {
    std::size_t i = 0;
    for (std::size_t x = 0; x < a_count; ++x) {
      const NumberMask with_out = out | as[x];
      for (std::size_t y = 0; y < b_count; ++y, ++i) {
        const NumberMask l = with_out | bs[y];
        const std::uint32_t f = rank.rank<Chunks>(l);
        losses[i] = f;
        loss_masks[i] = l;
        if (lose(f)) {
          sure_reject = true;
          return delta;
        }
      }
    }
  }
  return delta;
}

// The short weighings' walk over the A subsets: each of the lister's stored
// combinations expanded into its subset as it is needed, instead of the
// subsets being written to a list first, and weigh(x, a) of the x-th subset
// a summed. The subset size is fixed at compile time where it is small, in
// a function of its own per size and weighing, as the two weighings had
// before they shared this walk (inlined into their callers, the loops
// cost more instructions).
template <unsigned R, class Weigh>
std::int64_t sum_over_subsets(NumberMask a_source, const SubsetLister& a_lister, const Weigh& weigh) {
  NumberMask member[64];
  split_members(a_source, member);
  const std::uint8_t* index = a_lister.indices();
  const unsigned r = R == 0 ? a_lister.r() : R;
  std::int64_t delta = 0;
  for (std::size_t x = 0, a_count = a_lister.count(); x < a_count; ++x) {
    NumberMask a = 0;
    for (unsigned j = 0; j < r; ++j) a |= member[index[j]];
    index += r;
    delta += weigh(x, a);
  }
  return delta;
}

template <class Weigh>
[[gnu::always_inline]] inline std::int64_t weigh_short_subsets(NumberMask a_source, const SubsetLister& a_lister,
                                                               Weigh weigh) {
  switch (a_lister.r()) {
    case 1: return sum_over_subsets<1>(a_source, a_lister, weigh);
    case 2: return sum_over_subsets<2>(a_source, a_lister, weigh);
    case 3: return sum_over_subsets<3>(a_source, a_lister, weigh);
    default: return sum_over_subsets<0>(a_source, a_lister, weigh);
  }
}

template <unsigned Chunks>
std::int64_t weigh_short(const EngineState& state, NumberMask out, NumberMask in, NumberMask a_source,
                         const SubsetLister& a_lister, NumberMask b, ExchangeFormations& formations) {
  const FormationRanker::View rank = state.rank.view();
  std::uint32_t* gains = formations.gains.data();
  std::uint32_t* losses = formations.losses.data();
  NumberMask* gain_masks = formations.gain_masks.data();  // as in weigh_pairs
  NumberMask* loss_masks = formations.loss_masks.data();
  const std::uint16_t* count = state.cover_count.data();
  const NumberMask in_b = in | b;
  const NumberMask out_b = out | b;
  return weigh_short_subsets(a_source, a_lister, [=](std::size_t x, NumberMask a) {
    const std::uint32_t gain = rank.rank<Chunks>(in_b | a);
    const std::uint32_t loss = rank.rank<Chunks>(out_b | a);
    gains[x] = gain;
    losses[x] = loss;
    gain_masks[x] = in_b | a;
    loss_masks[x] = out_b | a;
    return static_cast<std::int64_t>(count[loss] == 1) - static_cast<std::int64_t>(count[gain] == 0);
  });
}

}  // namespace

WeighingShape weighing_shape(const EngineState& state) {
  const ParamsDto p = state.params;
  // As the annealing lists them: A the t - 1 of the k - 1 kept numbers, B the
  // m - t of the v - k - 1 neither in the game nor coming in, and the loss
  // memo's entries the m - t of all v - k outside.
  const SubsetLister a_lister(p.k - 1, p.t - 1);
  const std::size_t b_count = SubsetLister(p.v - p.k - 1, p.m - p.t).count();
  WeighingShape shape;
  shape.a_count = a_lister.count();
  shape.b_count = b_count;
  shape.a_tabled = a_lister.indices() != nullptr;
  shape.memo_fill = a_lister.count() * SubsetLister(p.v - p.k, p.m - p.t).count();
  shape.outside = p.m - p.t;
  shape.one_outside = p.m - p.t == 1;
  shape.direct = state.rank.direct();
  shape.quick_pdep = cpu_paths().quick_pdep;
  shape.numbers = p.v;
  shape.wide_counts = cpu_paths().avx512_counts;
  if (p.t == 3 && p.m == 3 && p.v <= kMostTripleNumbers) shape.triple_numbers = p.v;
  return shape;
}

bool weighing_applies(Weighing w, const WeighingShape& shape) {
  const std::size_t pairs = shape.a_count * shape.b_count;
  // Without pairs an exchange changes nothing, and only Free takes that.
  if (pairs == 0) return w == Weighing::Free;
  // Short lists with a single B never take the rejection shortcut (see
  // weigh_pairs), so their gains and losses are weighed in one pass, and
  // their mask states fit the sums.
  static_assert(kMostSummed >= kShortPairs - 1, "a short move's states fit their sums");
  const bool short_single = shape.b_count == 1 && pairs < kShortPairs && shape.a_tabled;
  switch (w) {
    case Weighing::Free: return false;
    case Weighing::ShortSums: return short_single && shape.triple_numbers != 0;
    case Weighing::ShortRanks: return short_single;
    case Weighing::ShortStates: return short_single && shape.direct;
#ifdef ZELMOR_X86
    case Weighing::ShortDeposits: return short_single && shape.direct && shape.quick_pdep;
#else
    case Weighing::ShortDeposits: return false;
#endif
    case Weighing::Extensions: return shape.one_outside && shape.direct && shape.a_tabled;
    case Weighing::MemoLosses: return LossMemo::fits(shape.memo_fill);
    // A single cover per game and number counted in a byte.
    case Weighing::SoleCounts: return shape.outside == 0 && pairs <= SoleNumberCounts::kMostCount;
    // A number a lane of 32, its count in 16 bits: a game's formations of
    // one number meet it in t numbers with the A and B subsets of a move
    // and with in.
    case Weighing::SoleOutside:
      return shape.one_outside && shape.numbers <= SoleOutsideCounts::kMostNumbers &&
             shape.a_count * (shape.b_count + 1) <= 0xFFFF;
    case Weighing::CountedLosses: return true;
  }
  return false;
}

namespace {

// Whether the loss memo pays for its upkeep: with two numbers or more
// outside the match, or one and moves of fewer than kMostMemoOnePairs pairs.
bool memo_worth(const WeighingShape& shape) {
  return shape.outside >= 2 || (shape.outside == 1 && shape.a_count * shape.b_count < kMostMemoOnePairs);
}

// Whether the single covers split by the number outside weigh faster than
// the cover extensions: with AVX-512 (their rows a step each, the gains
// counted eight at a time), whole-mask ranks, and moves of many pairs.
// Measured where the ranks are whole-mask look-ups; without AVX-512 anneal
// (20,7,4,5) and (21,7,4,5) took 1.05x-1.09x the extensions' time, and
// (19,6,4,5), 120 pairs, 1.05x with it.
bool sole_outside_worth(const WeighingShape& shape) {
  return shape.wide_counts && shape.direct && shape.a_count * shape.b_count >= kLeastSoleOutsidePairs;
}

}  // namespace

Weighing choose_weighing(const WeighingShape& shape) {
  // In order of speed, the first that applies. Short moves with a single B
  // weigh from the mask states where ranks are whole-mask look-ups, with one
  // pdep per A subset where that is quick. With one number outside the
  // match, a move's losses and gains are bit counts per A subset of the
  // cover extensions, which an exchange keeps up without the loss memo's
  // fills and searches. Longer moves count their gains among the uncovered
  // formations while those are fewer than the pairs, and their losses from
  // the memo where its counts fit (its fill ranks v - k B subsets per A, not
  // v - k - 1) and it pays for its upkeep (memo_worth). With one number
  // outside and many pairs, a move's losses counted until the sure
  // rejection cost less than the memo's upkeep, a search per changed single
  // cover and number of the game. With t = m, a move's losses are one count
  // of the single covers per game and number, which an accepted exchange
  // moves a row per formation crossing one cover: against the counted
  // losses, anneal (17,8,4,4) 1.15x, (18,8,4,4) 1.16x, (20,10,5,5) 1.86x,
  // and without AVX-512 (18,8,4,4) 1.46x (bench/HISTORY.md). Where the
  // extensions reach past 16 numbers, they weigh faster than the memo or
  // the counted losses: with AVX-512, anneal (19,6,4,5) 1.27x the memo,
  // (20,7,4,5) and (21,7,4,5) 1.09x-1.11x the counted losses; and on moves of
  // many pairs with AVX-512 the single covers split by the number outside
  // faster still (sole_outside_worth): (21,7,4,5) 1.13x, (20,7,4,5) 1.05x.
  static constexpr Weighing kOrder[] = {Weighing::Free,       Weighing::ShortDeposits, Weighing::ShortStates,
                                        Weighing::ShortRanks, Weighing::SoleOutside,   Weighing::Extensions,
                                        Weighing::MemoLosses, Weighing::SoleCounts};
  // The triple sums, whose states lie in a few pages, where the whole-mask
  // states of 23 numbers and more span 8 MB and up, a page per formation (or
  // there are none). One pdep per A subset costs fewer instructions than the
  // kept numbers' weights and their sums, up to kMostTriplesByMask numbers.
  if (shape.triple_numbers > kMostTriplesByMask && weighing_applies(Weighing::ShortSums, shape))
    return Weighing::ShortSums;
  for (const Weighing w : kOrder) {
    if (w == Weighing::MemoLosses && !memo_worth(shape)) continue;
    if (w == Weighing::SoleOutside && !sole_outside_worth(shape)) continue;
    if (weighing_applies(w, shape)) return w;
  }
  return Weighing::CountedLosses;
}

namespace {
std::optional<Weighing> forced_weighing;
}  // namespace

void force_weighing(std::optional<Weighing> w) { forced_weighing = w; }

Weighing annealing_weighing(EngineState& state) {
  state.rank.add_whole_mask_tables(state.binomial);
  const WeighingShape shape = weighing_shape(state);
  if (forced_weighing && weighing_applies(*forced_weighing, shape)) return *forced_weighing;
  return choose_weighing(shape);
}

std::int64_t weigh_exchange(const EngineState& state, const SplitMix64& rng, NumberMask out, NumberMask in,
                            const NumberMask* as, std::size_t a_count, const NumberMask* bs, std::size_t b_count,
                            double temperature, ExchangeFormations& formations, bool& sure_reject) {
  return with_rank_chunks(state.rank, [&](auto chunks) {
    return weigh_pairs<decltype(chunks)::value>(state, rng, out, in, as, a_count, bs, b_count, temperature, formations,
                                                sure_reject);
  });
}

std::int64_t weigh_short_exchange(const EngineState& state, NumberMask out, NumberMask in, NumberMask a_source,
                                  const SubsetLister& a_lister, NumberMask b, ExchangeFormations& formations) {
  return with_rank_chunks(state.rank, [&](auto chunks) {
    return weigh_short<decltype(chunks)::value>(state, out, in, a_source, a_lister, b, formations);
  });
}

std::int64_t weigh_short_from_states(const std::uint8_t* states, NumberMask out, NumberMask in, NumberMask a_source,
                                     const SubsetLister& a_lister, NumberMask b) {
  // a holds none of the numbers of out | b, nor of in | b: see weigh_short_pdep.
  const std::uint8_t* with_out = states + (out | b);
  const std::uint8_t* with_in = states + (in | b);
  // The losses' states summed in the low 16 bits, the gains' above.
  const auto sums = static_cast<std::uint64_t>(weigh_short_subsets(a_source, a_lister, [=](std::size_t, NumberMask a) {
    return static_cast<std::int64_t>(with_out[a]) + (static_cast<std::int64_t>(with_in[a]) << 16);
  }));
  return summed_delta(sums & 0xFFFF, sums >> 16);
}

std::vector<NumberMask> subset_patterns(const SubsetLister& lister) {
  std::vector<NumberMask> patterns;
  const std::uint8_t* index = lister.indices();
  if (index == nullptr) return patterns;
  patterns.resize(lister.count());
  for (NumberMask& pattern : patterns) {
    for (unsigned j = 0; j < lister.r(); ++j) pattern |= NumberMask{1} << *index++;
  }
  return patterns;
}

#ifdef ZELMOR_X86
[[gnu::target("bmi,bmi2")]] void rank_single_b_pdep(const FormationRanker::View& rank, const NumberMask* patterns,
                                                    std::size_t count, NumberMask a_source, NumberMask out,
                                                    NumberMask in, NumberMask bs, ExchangeFormations& formations) {
  std::size_t i = 0;
  for (std::size_t x = 0; x < count; ++x) {
    const NumberMask a = _pdep_u64(patterns[x], a_source);
    const NumberMask with_in = in | a;
    const NumberMask with_out = out | a;
    for (NumberMask rest = bs; rest != 0; rest &= rest - 1, ++i) {
      const NumberMask b = lowest_number(rest);
      formations.gain_masks[i] = with_in | b;
      formations.loss_masks[i] = with_out | b;
      formations.gains[i] = rank.rank<0>(with_in | b);
      formations.losses[i] = rank.rank<0>(with_out | b);
    }
  }
}

[[gnu::target("avx512f,avx512vl,avx512bw,avx512vpopcntdq,popcnt")]] std::int64_t count_uncovered_gains_avx512(
    const NumberMask* uncovered, std::size_t n, NumberMask game, NumberMask out, NumberMask in, unsigned t) {
  const __m512i in_or_out = _mm512_set1_epi64(static_cast<long long>(in | out));
  const __m512i only_in = _mm512_set1_epi64(static_cast<long long>(in));
  const __m512i kept = _mm512_set1_epi64(static_cast<long long>(game & ~out));
  const __m512i fewer = _mm512_set1_epi64(static_cast<long long>(t - 1));
  std::int64_t gains = 0;
  for (std::size_t i = 0; i < n; i += 8) {
    const auto lanes = static_cast<__mmask8>(n - i >= 8 ? 0xFF : (1u << (n - i)) - 1);
    const __m512i f = _mm512_maskz_loadu_epi64(lanes, uncovered + i);
    const __mmask8 holds_in = _mm512_mask_cmpeq_epi64_mask(lanes, _mm512_and_si512(f, in_or_out), only_in);
    const __m512i met = _mm512_popcnt_epi64(_mm512_and_si512(f, kept));
    gains += __builtin_popcount(_mm512_mask_cmpeq_epi64_mask(holds_in, met, fewer));
  }
  return gains;
}

[[gnu::target("avx512f,avx512vl,avx512bw,popcnt")]] std::int64_t count_uncovered_within_avx512(
    const NumberMask* uncovered, std::size_t n, NumberMask allowed) {
  const __m512i outside = _mm512_set1_epi64(static_cast<long long>(~allowed));
  std::int64_t gains = 0;
  std::size_t i = 0;
  // Sixteen a step while they last: the loop's count and test cost as much
  // as the test of eight.
  for (; i + 16 <= n; i += 16) {
    const __mmask8 low = _mm512_testn_epi64_mask(_mm512_loadu_si512(uncovered + i), outside);
    const __mmask8 high = _mm512_testn_epi64_mask(_mm512_loadu_si512(uncovered + i + 8), outside);
    gains += __builtin_popcount(low) + __builtin_popcount(high);
  }
  for (; i < n; i += 8) {
    const auto lanes = static_cast<__mmask8>(n - i >= 8 ? 0xFF : (1u << (n - i)) - 1);
    const __m512i f = _mm512_maskz_loadu_epi64(lanes, uncovered + i);
    gains += __builtin_popcount(_mm512_mask_testn_epi64_mask(lanes, f, outside));
  }
  return gains;
}

[[gnu::target("bmi,bmi2")]] void rank_short_pdep(const FormationRanker::View& rank, const NumberMask* patterns,
                                                 std::size_t count, NumberMask a_source, NumberMask in_b,
                                                 NumberMask out_b, ExchangeFormations& formations) {
  for (std::size_t x = 0; x < count; ++x) {
    const NumberMask a = _pdep_u64(patterns[x], a_source);
    formations.gain_masks[x] = in_b | a;
    formations.loss_masks[x] = out_b | a;
    formations.gains[x] = rank.rank<0>(in_b | a);
    formations.losses[x] = rank.rank<0>(out_b | a);
  }
}
#endif

}  // namespace zelmor
