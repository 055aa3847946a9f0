// The 65 x 65 table of binomials shared by the colex ranks and ordinals.
#include "engine/combinatorics.hpp"

namespace zelmor {

BinomialTable::BinomialTable() {
  constexpr std::uint64_t kMax = ~std::uint64_t{0};
  for (unsigned n = 0; n <= 64; ++n) {
    c_[n * 65] = 1;
    for (unsigned j = 1; j <= n; ++j) {
      const std::uint64_t a = c_[(n - 1) * 65 + j - 1];
      const std::uint64_t b = j < n ? c_[(n - 1) * 65 + j] : 0;
      // Saturating, although no entry of a 64-row table comes close.
      c_[n * 65 + j] = a > kMax - b ? kMax : a + b;
    }
  }
}

}  // namespace zelmor
