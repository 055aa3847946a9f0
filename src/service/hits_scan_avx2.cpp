// The AVX2 kernel of the hits scan, for processors without AVX-512's vector
// popcount. Compiled for AVX2 per function, like the AVX-512 kernel.
#include <algorithm>
#include <cstring>

#include "service/hits_scan.hpp"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace zelmor::hits {

#if defined(__x86_64__) && defined(__GNUC__)

namespace {

constexpr std::size_t kLanes = 4;                  // formations per vector
constexpr std::size_t kVectors = 4;                // vectors of formations per group (16 registers in all)
constexpr std::size_t kGroup = kLanes * kVectors;  // 16 formations per pass over the games

// Lanes are formations, as in the AVX-512 kernel. Without a vector popcount
// each AND is counted by nibble look-ups and the byte counts summed per lane
// (SAD against zero); the sums stay below 65, so a 32-bit maximum serves for
// the 64-bit lanes. Measured at 1.7 to 2 times the scalar POPCNT kernel.
[[gnu::target("avx2")]] void score_group(const NumberMask* games, std::size_t game_count, const NumberMask* formations,
                                         std::uint8_t* best) {
  const __m256i nibble_bits = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4,  //
                                               0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
  const __m256i low_nibbles = _mm256_set1_epi8(0x0f);
  const __m256i zero = _mm256_setzero_si256();
  __m256i f[kVectors];
  __m256i acc[kVectors];
  for (std::size_t v = 0; v < kVectors; ++v) {
    f[v] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(formations + v * kLanes));
    acc[v] = zero;
  }
  for (std::size_t j = 0; j < game_count; ++j) {
    const __m256i g = _mm256_set1_epi64x(static_cast<long long>(games[j]));
    for (std::size_t v = 0; v < kVectors; ++v) {
      const __m256i x = _mm256_and_si256(g, f[v]);
      const __m256i lo = _mm256_shuffle_epi8(nibble_bits, _mm256_and_si256(x, low_nibbles));
      const __m256i hi = _mm256_shuffle_epi8(nibble_bits, _mm256_and_si256(_mm256_srli_epi64(x, 4), low_nibbles));
      acc[v] = _mm256_max_epi32(acc[v], _mm256_sad_epu8(_mm256_add_epi8(lo, hi), zero));
    }
  }
  for (std::size_t v = 0; v < kVectors; ++v) {
    alignas(32) std::uint64_t lanes[kLanes];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), acc[v]);
    for (std::size_t l = 0; l < kLanes; ++l) best[v * kLanes + l] = static_cast<std::uint8_t>(lanes[l]);
  }
}

}  // namespace

[[gnu::target("avx2")]] void score_avx2(const NumberMask* games, std::size_t game_count, const NumberMask* formations,
                                        std::size_t count, std::uint8_t* best) {
  std::size_t i = 0;
  for (; i + kGroup <= count; i += kGroup) score_group(games, game_count, formations + i, best + i);
  if (i < count) {
    // The last, partial group runs on a zero-padded copy; the padding's
    // scores are dropped.
    NumberMask tail[kGroup] = {};
    std::uint8_t tail_best[kGroup];
    std::copy(formations + i, formations + count, tail);
    score_group(games, game_count, tail, tail_best);
    std::memcpy(best + i, tail_best, count - i);
  }
}

#else

void score_avx2(const NumberMask* games, std::size_t game_count, const NumberMask* formations, std::size_t count,
                std::uint8_t* best) {
  score_portable(games, game_count, formations, count, best);
}

#endif

}  // namespace zelmor::hits
