// other_cover: the search among the games that stands in for a formation's
// XOR of covering slots while the reduction keeps its counts in ByteCounts.
// It runs only where a count falls to 1, and reads only the present games
// (a fifth of the slots a reduction has used), eight at a time.
#include <cstddef>
#include <limits>

#include "engine/byte_counts.hpp"
#include "engine/cpu_paths.hpp"

namespace zelmor {

namespace {

constexpr std::size_t kNotFound = std::numeric_limits<std::size_t>::max();

// Each finder gives the place of the first game other than the one at
// `skip` that meets the formation in at least t numbers, or kNotFound.
template <class Count>
std::size_t find_from(const NumberMask* games, std::size_t from, std::size_t count, NumberMask formation, unsigned t,
                      std::size_t skip, Count&& meets) {
  for (std::size_t x = from; x < count; ++x) {
    if (x != skip && meets(games[x] & formation) >= t) return x;
  }
  return kNotFound;
}

std::size_t find_portable(const NumberMask* games, std::size_t count, NumberMask formation, unsigned t,
                          std::size_t skip) {
  return find_from(games, 0, count, formation, t, skip, [](NumberMask x) { return bit_count(x); });
}

#ifdef ZELMOR_X86
[[gnu::target("popcnt")]] std::size_t find_popcnt(const NumberMask* games, std::size_t count, NumberMask formation,
                                                  unsigned t, std::size_t skip) {
  return find_from(games, 0, count, formation, t, skip,
                   [](NumberMask x) { return static_cast<unsigned>(__builtin_popcountll(x)); });
}

[[gnu::target("avx512f,avx512vl,avx512bw,avx512vpopcntdq,popcnt")]] std::size_t find_avx512(
    const NumberMask* games, std::size_t count, NumberMask formation, unsigned t, std::size_t skip) {
  const __m512i f = _mm512_set1_epi64(static_cast<long long>(formation));
  const __m512i least = _mm512_set1_epi64(static_cast<long long>(t));
  std::size_t x = 0;
  for (; x + 8 <= count; x += 8) {
    const __m512i c = _mm512_popcnt_epi64(_mm512_and_si512(_mm512_loadu_si512(games + x), f));
    unsigned hit = _mm512_cmpge_epu64_mask(c, least);
    if (skip - x < 8) hit &= ~(1u << (skip - x));
    if (hit != 0) return x + static_cast<unsigned>(__builtin_ctz(hit));
  }
  return find_from(games, x, count, formation, t, skip,
                   [](NumberMask y) { return static_cast<unsigned>(__builtin_popcountll(y)); });
}
#endif

}  // namespace

std::uint32_t other_cover(const EngineState& state, NumberMask formation, std::uint32_t s) {
  const NumberMask* games = state.searched_games.data();
  const std::size_t count = state.searched_games.size();
  const unsigned t = state.params.t;
  // The place of slot s among the searched games, which the search passes over.
  const std::size_t skip = s < state.searched_place.size() ? state.searched_place[s] : kNotFound;
  std::size_t found;
#ifdef ZELMOR_X86
  if (cpu_paths().avx512_counts) {
    found = find_avx512(games, count, formation, t, skip);
  } else if (cpu_paths().popcnt) {
    found = find_popcnt(games, count, formation, t, skip);
  } else {
    found = find_portable(games, count, formation, t, skip);
  }
#else
  found = find_portable(games, count, formation, t, skip);
#endif
  return found == kNotFound ? kNoPosition : state.searched_slots[found];
}

}  // namespace zelmor
