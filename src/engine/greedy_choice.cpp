#include "engine/greedy_choice.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

#include "engine/cpu_paths.hpp"
#include "engine/fast_draws.hpp"
#include "engine/subset_walk.hpp"
#include "engine/tie_draws.hpp"

namespace zelmor {

namespace {

// The scan as it reads: a bit count and a draw per slot tied at the best.
// Where AVX-512 is missing this is also the fastest way, with POPCNT where the
// processor has it.
#define ZELMOR_SCAN_IN_ORDER(COUNT)                                           \
  std::uint32_t choice = 0;                                                   \
  unsigned best_common = 0;                                                   \
  std::uint64_t ties = 0;                                                     \
  for (std::size_t s = 0; s < slots; ++s) {                                   \
    if (present[s] == 0) continue;                                            \
    const auto c = static_cast<unsigned>(COUNT(games[s] & formation));        \
    if (c > best_common) {                                                    \
      best_common = c;                                                        \
      ties = 1;                                                               \
      choice = static_cast<std::uint32_t>(s);                                 \
    } else if (c == best_common) {                                            \
      ++ties;                                                                 \
      if (draw_index(rng, ties) == 0) choice = static_cast<std::uint32_t>(s); \
    }                                                                         \
  }                                                                           \
  return choice;

std::uint32_t scan_portable(const NumberMask* games, const std::uint8_t* present, std::size_t slots,
                            NumberMask formation, SplitMix64& rng) {
  ZELMOR_SCAN_IN_ORDER(bit_count)
}

#ifdef ZELMOR_X86
[[gnu::target("popcnt")]] std::uint32_t scan_popcnt(const NumberMask* games, const std::uint8_t* present,
                                                    std::size_t slots, NumberMask formation, SplitMix64& rng) {
  ZELMOR_SCAN_IN_ORDER(__builtin_popcountll)
}
#endif
#undef ZELMOR_SCAN_IN_ORDER

#ifdef ZELMOR_X86
// Writes each slot's common numbers with the formation (-1 for a free slot)
// and returns the largest (-1 when no slot is present).
[[gnu::target("popcnt")]] int count_common_popcnt(const NumberMask* games, const std::uint8_t* present,
                                                  std::size_t slots, NumberMask formation, std::int8_t* common) {
  int top = -1;
  for (std::size_t s = 0; s < slots; ++s) {
    const int c = present[s] != 0 ? __builtin_popcountll(games[s] & formation) : -1;
    common[s] = static_cast<std::int8_t>(c);
    top = std::max(top, c);
  }
  return top;
}

// The masked forms with every lane selected, because GCC 12's unmasked max
// and narrowing intrinsics trip its uninitialised-value warnings.
constexpr __mmask8 kAll = 0xFF;

// Eight games per step; the tail goes through the POPCNT loop.
[[gnu::target("avx512f,avx512vl,avx512bw,avx512vpopcntdq,popcnt")]] int count_common_avx512(const NumberMask* games,
                                                                                            const std::uint8_t* present,
                                                                                            std::size_t slots,
                                                                                            NumberMask formation,
                                                                                            std::int8_t* common) {
  const __m512i f = _mm512_set1_epi64(static_cast<long long>(formation));
  const __m512i none = _mm512_set1_epi64(-1);
  __m512i top = none;
  std::size_t s = 0;
  for (; s + 8 <= slots; s += 8) {
    const __m512i g = _mm512_loadu_si512(games + s);
    const __m512i c = _mm512_popcnt_epi64(_mm512_and_si512(g, f));
    const __m128i p = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(present + s));
    const __mmask8 held = static_cast<__mmask8>(_mm_test_epi8_mask(p, p));
    const __m512i kept = _mm512_mask_mov_epi64(none, held, c);
    top = _mm512_mask_max_epi64(top, kAll, top, kept);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(common + s),
                     _mm512_mask_cvtepi64_epi8(_mm_setzero_si128(), kAll, kept));
  }
  alignas(64) long long lanes[8];
  _mm512_store_si512(lanes, top);
  int best = static_cast<int>(*std::max_element(lanes, lanes + 8));
  if (s < slots) best = std::max(best, count_common_popcnt(games + s, present + s, slots - s, formation, common + s));
  return best;
}

// Sets bit s of ties[s / 64] when common[s] is top, for words * 64 slots.
[[gnu::target("avx512f,avx512bw")]] void mark_top_avx512(const std::int8_t* common, std::size_t words, int top,
                                                         std::uint64_t* ties) {
  const __m512i t = _mm512_set1_epi8(static_cast<char>(top));
  for (std::size_t w = 0; w < words; ++w) {
    ties[w] = _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(common + w * 64), t);
  }
}
#endif

using Scan = std::uint32_t (*)(const NumberMask*, const std::uint8_t*, std::size_t, NumberMask, SplitMix64&);

struct Kernels {
  Scan scan = scan_portable;
  bool popcnt = false;   // whether the counting pass has POPCNT
  bool deposit = false;  // whether PDEP is quick
  bool vector = false;   // whether the AVX-512 count and marking are there
};

Kernels kernels() {
  Kernels k;
#ifdef ZELMOR_X86
  if (cpu_paths().popcnt) k.scan = scan_popcnt;
  k.popcnt = cpu_paths().popcnt;
  k.deposit = cpu_paths().quick_pdep;
  k.vector = cpu_paths().avx512_counts;
#endif
  return k;
}

// Counts each slot's common numbers into scratch.common (-1 for free slots and
// for the bytes past the last slot, so whole 64-slot words compare) and marks
// the slots at the largest count in scratch.ties. Returns that count (0 or
// less: no number in common anywhere, or no present slot).
int mark_ties(const Kernels& kernels, const NumberMask* games, const std::uint8_t* present, std::size_t slots,
              NumberMask formation, GreedyScratch& scratch) {
  const std::size_t words = (slots + 63) / 64;
  if (scratch.common.size() < words * 64) scratch.common.resize(words * 64);
  if (scratch.ties.size() < words) scratch.ties.resize(words);
  std::int8_t* c = scratch.common.data();
  std::fill(c + slots, c + words * 64, std::int8_t{-1});
  std::uint64_t* ties = scratch.ties.data();
#ifdef ZELMOR_X86
  if (kernels.vector) {
    const int top = count_common_avx512(games, present, slots, formation, c);
    if (top > 0) mark_top_avx512(c, words, top, ties);
    return top;
  }
#endif
  int top = -1;
#ifdef ZELMOR_X86
  if (kernels.popcnt) {
    top = count_common_popcnt(games, present, slots, formation, c);
  } else
#endif
  {
    for (std::size_t s = 0; s < slots; ++s) {
      const int n = present[s] != 0 ? static_cast<int>(bit_count(games[s] & formation)) : -1;
      c[s] = static_cast<std::int8_t>(n);
      top = std::max(top, n);
    }
  }
  if (top <= 0) return top;
  // The slots alone, not the words' 64 bytes each (the default set has 47 slots).
  std::fill(ties, ties + words, std::uint64_t{0});
  for (std::size_t s = 0; s < slots; ++s) ties[s / 64] |= std::uint64_t{c[s] == top} << (s % 64);
  return top;
}

// The draws the scan makes before the first slot at the top: they cannot
// change the choice, which that slot takes whatever they drew.
std::uint64_t draws_before(const std::int8_t* common, std::size_t first) {
  int best = 0;
  std::uint64_t skipped = 0;
  for (std::size_t s = 0; s < first; ++s) {
    skipped += common[s] == best;
    best = std::max(best, static_cast<int>(common[s]));
  }
  return skipped;
}

template <class SlotAt>
std::uint32_t settle_ties(std::uint64_t skipped, std::uint64_t n, SlotAt&& slot, SplitMix64& rng) {
  return slot(settle_index(skipped, n, rng));
}

#ifdef ZELMOR_X86
[[gnu::target("popcnt,bmi,bmi2")]] SlicedChoice sliced_choice_deposit(const std::uint64_t* with, std::uint64_t present,
                                                                      NumberMask formation, unsigned most, bool vector,
                                                                      SplitMix64& rng) {
  return sliced_choice<DepositBits>(with, present, formation, most, vector, rng);
}
#endif

}  // namespace

std::uint32_t greedy_slot(const NumberMask* games, const std::uint8_t* present, std::size_t slots, NumberMask formation,
                          GreedyScratch& scratch, SplitMix64& rng) {
  const Kernels k = kernels();
  // Without AVX-512 the counting pass and the tie marks cost more than the
  // draws they save.
  if (!k.vector) return k.scan(games, present, slots, formation, rng);
  const int top = mark_ties(k, games, present, slots, formation, scratch);
  // With no number in common anywhere every present slot is a tie that
  // decides; that is rare, and the plain scan does it.
  if (top <= 0) return k.scan(games, present, slots, formation, rng);
  const std::uint64_t* ties = scratch.ties.data();
  const std::size_t words = (slots + 63) / 64;
  std::size_t first_word = 0;
  while (ties[first_word] == 0) ++first_word;
  const std::size_t first = first_word * 64 + static_cast<std::size_t>(std::countr_zero(ties[first_word]));
  const std::uint64_t skipped = draws_before(scratch.common.data(), first);
  std::uint64_t n = 0;  // slots at the top
  for (std::size_t w = first_word; w < words; ++w) n += bit_count(ties[w]);
  // The i-th top slot, walking the marks down from the last one: the
  // weighing asks for them from the last back.
  std::size_t w = words;
  std::uint64_t bits = 0;
  std::uint64_t at = n;  // index of the next slot the walk yields, plus one
  return settle_ties(
      skipped, n,
      [&](std::uint64_t i) -> std::uint32_t {
        if (i == 0) return static_cast<std::uint32_t>(first);
        for (;;) {
          while (bits == 0) bits = ties[--w];
          const unsigned b = 63 - static_cast<unsigned>(std::countl_zero(bits));
          bits &= ~(std::uint64_t{1} << b);
          if (--at == i) return static_cast<std::uint32_t>(w * 64 + b);
        }
      },
      rng);
}

std::uint32_t GreedyMemo::choose(const NumberMask* games, const std::uint8_t* present, std::size_t slots,
                                 NumberMask formation, std::uint32_t key, SplitMix64& rng) {
  if (sliced_) return choose_sliced(games, present, slots, formation, rng);
  const std::uint32_t at = key % kEntries;
  Entry& e = entries_[at];
  if ((kept_[at / 64] >> (at % 64) & 1) == 0 || e.key != key)
    return choose_afresh(at, games, present, slots, formation, key, rng);
  return settle_ties(
      e.skipped, e.ties, [&](std::uint64_t i) { return e.slot[i]; }, rng);
}

void GreedyMemo::build(const NumberMask* games, const std::uint8_t* present, std::size_t slots) {
  std::fill(std::begin(with_), std::end(with_), std::uint64_t{0});
  present_ = 0;
  for (std::size_t s = 0; s < slots; ++s) {
    if (present[s] == 0) continue;
    present_ |= std::uint64_t{1} << s;
    for (NumberMask rest = games[s]; rest != 0; rest &= rest - 1)
      with_[std::countr_zero(rest)] |= std::uint64_t{1} << s;
  }
  built_ = true;
}

std::uint32_t GreedyMemo::choose_sliced(const NumberMask* games, const std::uint8_t* present, std::size_t slots,
                                        NumberMask formation, SplitMix64& rng) {
  if (!built_) build(games, present, slots);
  const Kernels k = kernels();
  SlicedChoice choice;
#ifdef ZELMOR_X86
  if (k.popcnt && k.deposit) {
    choice = sliced_choice_deposit(with_, present_, formation, most_common_, vector_draws_, rng);
  } else
#endif
  {
    choice = sliced_choice<PortableBits>(with_, present_, formation, most_common_, false, rng);
  }
  // No number in common anywhere: every present slot decides, as in greedy_slot.
  return choice.decided ? choice.slot : k.scan(games, present, slots, formation, rng);
}

std::uint32_t GreedyMemo::choose_afresh(std::uint32_t at, const NumberMask* games, const std::uint8_t* present,
                                        std::size_t slots, NumberMask formation, std::uint32_t key, SplitMix64& rng) {
  Entry& e = entries_[at];
  kept_[at / 64] &= ~(std::uint64_t{1} << (at % 64));
  const Kernels k = kernels();
  const int top = mark_ties(k, games, present, slots, formation, scratch_);
  if (top <= 0) return k.scan(games, present, slots, formation, rng);
  const std::uint64_t* ties = scratch_.ties.data();
  const std::size_t words = (slots + 63) / 64;
  std::uint32_t n = 0;
  for (std::size_t w = 0; w < words && n <= kGreedyTies; ++w) {
    for (std::uint64_t bits = ties[w]; bits != 0 && n <= kGreedyTies; bits &= bits - 1) {
      if (n < kGreedyTies)
        e.slot[n] = static_cast<std::uint32_t>(w * 64 + static_cast<unsigned>(std::countr_zero(bits)));
      ++n;
    }
  }
  // Too many ties to keep: weigh them as greedy_slot does, every time.
  if (n > kGreedyTies) return greedy_slot(games, present, slots, formation, scratch_, rng);
  keep(at, formation, key);
  e.ties = static_cast<std::uint16_t>(n);
  e.top = static_cast<std::uint16_t>(top);
  e.skipped = draws_before(scratch_.common.data(), e.slot[0]);
  return settle_ties(
      e.skipped, e.ties, [&](std::uint64_t i) { return e.slot[i]; }, rng);
}

void GreedyMemo::keep(std::uint32_t at, NumberMask formation, std::uint32_t key) {
  for (NumberMask rest = formations_[at]; rest != 0; rest &= rest - 1) {
    holding_[std::countr_zero(rest)][at / 64] &= ~(std::uint64_t{1} << (at % 64));
  }
  for (NumberMask rest = formation; rest != 0; rest &= rest - 1) {
    holding_[std::countr_zero(rest)][at / 64] |= std::uint64_t{1} << (at % 64);
  }
  formations_[at] = formation;
  kept_[at / 64] |= std::uint64_t{1} << (at % 64);
  entries_[at].key = key;
}

void GreedyMemo::exchanged(std::uint32_t slot, NumberMask game, NumberMask out, NumberMask in, unsigned t) {
  if (sliced_) {
    if (built_) {
      with_[std::countr_zero(out)] &= ~(std::uint64_t{1} << slot);
      with_[std::countr_zero(in)] |= std::uint64_t{1} << slot;
    }
    return;
  }
  (void)t;
  const std::uint64_t* with_out = holding_[std::countr_zero(out)];
  const std::uint64_t* with_in = holding_[std::countr_zero(in)];
  // The scan's draws up to the first top slot are those of the slots before
  // it, and after it a draw falls on each top slot alone: a slot past the
  // first changes the ties only where its count reaches the top or leaves it.
  for (std::uint32_t w = 0; w < kWords; ++w) {
    std::uint64_t& kept = kept_[w];
    for (std::uint64_t met = (with_out[w] ^ with_in[w]) & kept; met != 0; met &= met - 1) {
      const auto bit = static_cast<unsigned>(std::countr_zero(met));
      const std::uint32_t i = w * 64 + bit;
      Entry& e = entries_[i];
      const NumberMask f = formations_[i];
      const unsigned before = bit_count(f & game);
      std::uint32_t* first = e.slot;
      std::uint32_t* last = e.slot + e.ties;
      if (slot <= e.slot[0] || ((f & in) != 0 && before == e.top)) {
        // It moves the draws before the first top slot, or stands alone above the rest.
        kept &= ~(std::uint64_t{1} << bit);
      } else if ((f & in) != 0 && before + 1 == e.top) {
        if (e.ties == kGreedyTies) {
          kept &= ~(std::uint64_t{1} << bit);
          continue;
        }
        std::uint32_t* place = std::upper_bound(first, last, slot);
        std::copy_backward(place, last, last + 1);
        *place = slot;
        ++e.ties;
      } else if ((f & out) != 0 && before == e.top) {
        std::copy(std::lower_bound(first, last, slot) + 1, last, std::lower_bound(first, last, slot));
        --e.ties;
      }
    }
  }
}

}  // namespace zelmor
