#include "engine/sole_number_counts.hpp"

namespace zelmor {

namespace {

void apply_bytes(std::uint8_t* rows, const SoleNumberCounts::Change* changes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t* row = rows + changes[i].row;
    for (NumberMask rest = changes[i].up; rest != 0; rest &= rest - 1) ++row[std::countr_zero(rest)];
    for (NumberMask rest = changes[i].down; rest != 0; rest &= rest - 1) --row[std::countr_zero(rest)];
  }
}

#ifdef ZELMOR_X86
// A change's numbers made bytes of -1 by one mask move: the row less up's
// and plus down's, a load and a store for the row where bytes cost one each.
[[gnu::target("avx512f,avx512bw")]] void apply_rows_avx512(std::uint8_t* rows, const SoleNumberCounts::Change* changes,
                                                           std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t* row = rows + changes[i].row;
    const __m512i up = _mm512_movm_epi8(changes[i].up);
    const __m512i down = _mm512_movm_epi8(changes[i].down);
    const __m512i r = _mm512_loadu_si512(row);
    _mm512_storeu_si512(row, _mm512_add_epi8(_mm512_sub_epi8(r, up), down));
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
