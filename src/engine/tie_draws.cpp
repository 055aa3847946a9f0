#include "engine/tie_draws.hpp"

#include "engine/cpu_paths.hpp"

namespace zelmor {

#ifdef ZELMOR_X86
namespace {

// Per tie i, the largest draw that gives it 0 (kZeroBounds), with room for
// a whole block of eight from tie 2 up to the last block for 64 ties.
constexpr std::array<std::uint64_t, 2 + 64 + 8> kLaneBounds = [] {
  std::array<std::uint64_t, 2 + 64 + 8> b{};
  for (std::size_t i = 2; i < kZeroBounds.bound.size(); ++i) b[i] = kZeroBounds.bound[i];
  return b;
}();

// GCC 12's unmasked shifts trip its uninitialised-value warnings.
constexpr __mmask8 kAll = 0xFF;

}  // namespace

[[gnu::target("avx512f,avx512dq")]] std::uint64_t settle_index_avx512(std::uint64_t skipped, std::uint64_t n,
                                                                      SplitMix64& rng) {
  if (n < 2 || n >= kZeroBounds.bound.size()) return settle_index(skipped, n, rng);
  const std::uint64_t base = rng.state;
  rng.state = base + (skipped + n - 1) * SplitMix64::kIncrement;
  const __m512i steps = _mm512_mullo_epi64(_mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0),
                                           _mm512_set1_epi64(static_cast<long long>(SplitMix64::kIncrement)));
  const __m512i mix1 = _mm512_set1_epi64(static_cast<long long>(SplitMix64::kMix1));
  const __m512i mix2 = _mm512_set1_epi64(static_cast<long long>(SplitMix64::kMix2));
  // Bit i - 2: tie i's draw, the one after skipped + i - 2 others, gives 0 of i.
  std::uint64_t zero = 0;
  for (std::uint64_t lo = 2; lo <= n; lo += 8) {
    const std::uint64_t first = base + (skipped + lo - 1) * SplitMix64::kIncrement;
    __m512i z = _mm512_add_epi64(_mm512_set1_epi64(static_cast<long long>(first)), steps);
    z = _mm512_mullo_epi64(_mm512_xor_si512(z, _mm512_maskz_srli_epi64(kAll, z, 30)), mix1);
    z = _mm512_mullo_epi64(_mm512_xor_si512(z, _mm512_maskz_srli_epi64(kAll, z, 27)), mix2);
    z = _mm512_xor_si512(z, _mm512_maskz_srli_epi64(kAll, z, 31));
    const __m512i bound = _mm512_loadu_si512(kLaneBounds.data() + lo);
    const std::uint64_t ties = n - lo + 1;
    const auto drawing = static_cast<__mmask8>(ties >= 8 ? 0xFF : (1u << ties) - 1);
    zero |= std::uint64_t{_mm512_mask_cmple_epu64_mask(drawing, z, bound)} << (lo - 2);
  }
  // The last tie that draws 0 takes the choice; none: the first top slot.
  return zero != 0 ? static_cast<std::uint64_t>(64 - std::countl_zero(zero)) : 0;
}
#endif

}  // namespace zelmor
