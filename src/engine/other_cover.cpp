// other_cover: the search among the games that stands in for a formation's
// XOR of covering slots while the reduction keeps its counts alone. It runs
// only where a count leaves or reaches 1, and a design there has a few
// hundred games, so eight at a time is most of its cost.
#include <cstddef>

#include "engine/cpu_paths.hpp"
#include "engine/engine_state.hpp"

namespace zelmor {

namespace {

constexpr std::uint32_t kNone = kNoPosition;

template <class Count>
std::uint32_t find_from(const NumberMask* games, const std::uint8_t* present, std::size_t from, std::size_t slots,
                        NumberMask formation, unsigned t, std::size_t s, Count&& count) {
  for (std::size_t x = from; x < slots; ++x) {
    if (x != s && present[x] != 0 && count(games[x] & formation) >= t) return static_cast<std::uint32_t>(x);
  }
  return kNone;
}

std::uint32_t find_portable(const NumberMask* games, const std::uint8_t* present, std::size_t slots,
                            NumberMask formation, unsigned t, std::size_t s) {
  return find_from(games, present, 0, slots, formation, t, s, [](NumberMask x) { return bit_count(x); });
}

#ifdef ZELMOR_X86
[[gnu::target("popcnt")]] std::uint32_t find_popcnt(const NumberMask* games, const std::uint8_t* present,
                                                    std::size_t slots, NumberMask formation, unsigned t,
                                                    std::size_t s) {
  return find_from(games, present, 0, slots, formation, t, s,
                   [](NumberMask x) { return static_cast<unsigned>(__builtin_popcountll(x)); });
}

[[gnu::target("avx512f,avx512vl,avx512bw,avx512vpopcntdq,popcnt")]] std::uint32_t find_avx512(
    const NumberMask* games, const std::uint8_t* present, std::size_t slots, NumberMask formation, unsigned t,
    std::size_t s) {
  const __m512i f = _mm512_set1_epi64(static_cast<long long>(formation));
  const __m512i least = _mm512_set1_epi64(static_cast<long long>(t));
  std::size_t x = 0;
  for (; x + 8 <= slots; x += 8) {
    const __m512i c = _mm512_popcnt_epi64(_mm512_and_si512(_mm512_loadu_si512(games + x), f));
    const __m128i p = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(present + x));
    unsigned hit = _mm512_cmpge_epu64_mask(c, least) & _mm_test_epi8_mask(p, p);
    if (s - x < 8) hit &= ~(1u << (s - x));
    if (hit != 0) return static_cast<std::uint32_t>(x + static_cast<unsigned>(__builtin_ctz(hit)));
  }
  return find_from(games, present, x, slots, formation, t, s,
                   [](NumberMask y) { return static_cast<unsigned>(__builtin_popcountll(y)); });
}
#endif

}  // namespace

std::uint32_t other_cover(const EngineState& state, NumberMask formation, std::uint32_t s) {
  const NumberMask* games = state.games.data();
  const std::uint8_t* present = state.present.data();
  const std::size_t slots = state.games.size();
  const unsigned t = state.params.t;
#ifdef ZELMOR_X86
  if (cpu_paths().avx512_counts) return find_avx512(games, present, slots, formation, t, s);
  if (cpu_paths().popcnt) return find_popcnt(games, present, slots, formation, t, s);
#endif
  return find_portable(games, present, slots, formation, t, s);
}

}  // namespace zelmor
