// The AVX-512 kernel of the hits scan. Compiled for that instruction set per
// function, so the rest of the program keeps the baseline target and this
// code runs only where kernel_supported says so.
#include <algorithm>
#include <cstring>

#include "service/hits_scan.hpp"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace zelmor::hits {

#if defined(__x86_64__) && defined(__GNUC__)

namespace {

constexpr std::size_t kLanes = 8;                  // formations per vector
constexpr std::size_t kVectors = 8;                // vectors of formations per group
constexpr std::size_t kGroup = kLanes * kVectors;  // 64 formations per pass over the games
// The masked forms with every lane selected, because GCC 12's unmasked
// max and narrowing intrinsics trip its uninitialised-value warnings.
constexpr __mmask8 kAll = 0xFF;

// Lanes are formations, so the running maximum over the games needs no
// horizontal step: after the last game each lane holds its formation's best.
// Eight independent accumulators keep the popcount unit busy; each game is one
// broadcast shared by all 64 formations.
[[gnu::target("avx512f,avx512vpopcntdq")]] void score_group(const NumberMask* games, std::size_t game_count,
                                                            const NumberMask* formations, std::uint8_t* best) {
  __m512i f[kVectors];
  __m512i acc[kVectors];
  for (std::size_t v = 0; v < kVectors; ++v) {
    f[v] = _mm512_loadu_si512(static_cast<const void*>(formations + v * kLanes));
    acc[v] = _mm512_setzero_si512();
  }
  for (std::size_t j = 0; j < game_count; ++j) {
    const __m512i g = _mm512_set1_epi64(static_cast<long long>(games[j]));
    for (std::size_t v = 0; v < kVectors; ++v) {
      acc[v] = _mm512_mask_max_epu64(acc[v], kAll, acc[v], _mm512_popcnt_epi64(_mm512_and_si512(g, f[v])));
    }
  }
  for (std::size_t v = 0; v < kVectors; ++v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(best + v * kLanes),
                     _mm512_mask_cvtepi64_epi8(_mm_setzero_si128(), kAll, acc[v]));
  }
}

}  // namespace

[[gnu::target("avx512f,avx512vpopcntdq")]] void score_avx512(const NumberMask* games, std::size_t game_count,
                                                             const NumberMask* formations, std::size_t count,
                                                             std::uint8_t* best) {
  std::size_t i = 0;
  for (; i + kGroup <= count; i += kGroup) score_group(games, game_count, formations + i, best + i);
  if (i < count) {
    // The last, partial group runs on a zero-padded copy; the padding's
    // scores are dropped.
    NumberMask tail[kGroup] = {};
    std::uint8_t tail_best[kGroup];
    const std::size_t rest = count - i;
    std::copy(formations + i, formations + count, tail);
    score_group(games, game_count, tail, tail_best);
    std::memcpy(best + i, tail_best, rest);
  }
}

#else

void score_avx512(const NumberMask* games, std::size_t game_count, const NumberMask* formations, std::size_t count,
                  std::uint8_t* best) {
  score_portable(games, game_count, formations, count, best);
}

#endif

}  // namespace zelmor::hits
