/*
 * Builds FormationRanker's byte tables. For each 8-number chunk and each count of set bits below
 * that chunk, every byte value gets the sum of C(position, place) over its set bits.
 */
#include "engine/formation_rank.hpp"

#include "engine/subset_walk.hpp"

namespace zelmor {

FormationRanker::FormationRanker(const BinomialTable& binomial, unsigned v, unsigned m)
    : chunks_((v + 7) / 8), chunk_stride_(std::size_t{m + 1} * 256) {
  for (unsigned byte = 0; byte < 256; ++byte) byte_bits_[byte] = static_cast<std::uint8_t>(bit_count(byte));
  table_.assign(chunks_ * chunk_stride_, 0);
  for (unsigned chunk = 0; chunk < chunks_; ++chunk) {
    for (unsigned below = 0; below <= m; ++below) {
      std::uint32_t* row = table_.data() + chunk * chunk_stride_ + below * 256;
      for (unsigned byte = 0; byte < 256; ++byte) {
        std::uint64_t share = 0;
        unsigned index = below;
        for (unsigned bit = 0; bit < 8; ++bit) {
          if ((byte >> bit & 1) == 0) continue;
          ++index;
          // For example, chunk 1 with two bits below and byte 0b101 gives C(8,3) + C(10,4) = 56 +
          // 210 = 266.
          if (index <= 64) share += binomial(chunk * 8 + bit, index);
        }
        row[byte] = static_cast<std::uint32_t>(share);
      }
    }
  }
}

}  // namespace zelmor
