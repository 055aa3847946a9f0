#pragma once
// Colex rank of the formations (m-subsets of 1..v) by byte look-ups: the
// engine's hot loops rank hundreds of millions of formations, and one look-up
// per byte of the mask is several times cheaper than one per set bit.
#include <cstdint>
#include <vector>

#include "engine/combinatorics.hpp"
#include "engine/number_mask.hpp"

namespace zelmor {

class FormationRanker {
 public:
  FormationRanker() = default;
  FormationRanker(const BinomialTable& binomial, unsigned v, unsigned m);

  // Equals rank_colex for every m-subset of 1..v; other masks are not ranked.
  std::uint32_t operator()(NumberMask formation) const {
    const std::uint32_t* row = table_.data();
    std::uint32_t rank = row[formation & 0xFF];
    unsigned below = byte_bits_[formation & 0xFF];
    for (unsigned chunk = 1; chunk < chunks_; ++chunk) {
      formation >>= 8;
      row += chunk_stride_;
      const unsigned byte = static_cast<unsigned>(formation & 0xFF);
      rank += row[below * 256 + byte];
      below += byte_bits_[byte];
    }
    return rank;
  }

 private:
  // table_[(chunk * (m + 1) + bits below the chunk) * 256 + byte]: the byte's
  // share of the rank. Entries no m-subset can reach are truncated garbage.
  std::vector<std::uint32_t> table_;
  std::uint8_t byte_bits_[256]{};  // set bits of each byte value
  unsigned chunks_ = 0;            // bytes that hold numbers 1..v
  std::size_t chunk_stride_ = 0;   // entries per chunk: (m + 1) * 256
};

}  // namespace zelmor
