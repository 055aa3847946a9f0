#include "engine/sole_number_counts.hpp"

namespace zelmor {

namespace {

void apply_bytes(std::uint8_t* rows, const SoleNumberCounts::Change* changes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t* row = rows + changes[i].row;
    const auto step = static_cast<std::uint8_t>(changes[i].up != 0 ? 1 : 0xFF);
    for (NumberMask rest = changes[i].f; rest != 0; rest &= rest - 1) {
      std::uint8_t& count = row[std::countr_zero(rest)];
      count = static_cast<std::uint8_t>(count + step);
    }
  }
}

#ifdef ZELMOR_X86
// A change's numbers made bytes of -1 by one mask move, negated by a lane
// mask where the row counts down (a select of the two was a branch at even
// odds): the row less them, a load and a store for the row where bytes cost
// one each.
[[gnu::target("avx512f,avx512bw")]] void apply_rows_avx512(std::uint8_t* rows, const SoleNumberCounts::Change* changes,
                                                           std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t* row = rows + changes[i].row;
    const __m512i ones = _mm512_movm_epi8(changes[i].f);
    const auto down = static_cast<__mmask64>(0 - static_cast<std::uint64_t>(changes[i].up ^ 1u));
    const __m512i step = _mm512_mask_sub_epi8(ones, down, _mm512_setzero_si512(), ones);
    _mm512_storeu_si512(row, _mm512_sub_epi8(_mm512_loadu_si512(row), step));
  }
}
#endif

}  // namespace

void SoleNumberCounts::apply(std::size_t n) {
#ifdef ZELMOR_X86
  if (wide_) {
    apply_rows_avx512(rows_.data(), changes_.data(), n);
    return;
  }
#endif
  apply_bytes(rows_.data(), changes_.data(), n);
}

}  // namespace zelmor
