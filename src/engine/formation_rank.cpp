/*
 * Builds the byte tables of a colex ranker and, for small sets, whole-mask tables mapping each
 * m-subset mask to its rank and each rank back to its mask. build_whole_mask_tables ranks every
 * m-subset through the byte tables, so it must run after they are filled and before direct_ is
 * set.
 */
#include "engine/formation_rank.hpp"

#include <utility>

#include "engine/subset_walk.hpp"

namespace zelmor {

FormationRanker::FormationRanker(const BinomialTable& binomial, unsigned v, unsigned m)
    : v_(v), m_(m), chunks_((v + 7) / 8), chunk_stride_(std::size_t{m + 1} * 256) {
  choose_.assign(std::size_t{m + 1} * 64, 0);
  for (unsigned i = 0; i <= m; ++i) {
    for (unsigned c = 0; c < 64; ++c) choose_[std::size_t{i} * 64 + c] = binomial(c, i);
  }
  for (unsigned byte = 0; byte < 256; ++byte) byte_bits_[byte] = static_cast<std::uint8_t>(bit_count(byte));
  table_.assign(chunks_ * chunk_stride_, 0);
  for (unsigned chunk = 0; chunk < chunks_; ++chunk) {
    for (unsigned below = 0; below <= m; ++below) {
      std::uint32_t* row = table_.data() + chunk * chunk_stride_ + below * 256;
      // Each set bit adds C(position, its index among all set bits), e.g. byte 0b1010 of chunk 0
      // with nothing below gives C(1,1) + C(3,2) = 4.
      for (unsigned byte = 0; byte < 256; ++byte) {
        std::uint64_t share = 0;
        unsigned index = below;
        for (unsigned bit = 0; bit < 8; ++bit) {
          if ((byte >> bit & 1) == 0) continue;
          ++index;
          if (index <= 64) share += binomial(chunk * 8 + bit, index);
        }
        row[byte] = static_cast<std::uint32_t>(share);
      }
    }
  }
  if (v <= kDirectNumbers && m <= v) build_whole_mask_tables(binomial);
}

void FormationRanker::add_whole_mask_tables(const BinomialTable& binomial) {
  // Returns early when the tables exist, the set is too large, or some rank would need more than
  // 16 bits.
  if (direct() || v_ > kWholeMaskNumbers || m_ > v_ || binomial(v_, m_) > 65536) return;
  build_whole_mask_tables(binomial);
}

void FormationRanker::build_whole_mask_tables(const BinomialTable& binomial) {
  // Ranks below C(v, m) <= 2^16 fit 16 bits, and masks of at most 25 numbers 32.
  auto direct = std::make_shared<ZeroedTable<std::uint16_t>>(std::size_t{1} << v_);
  std::vector<std::uint32_t> unranked(static_cast<std::size_t>(binomial(v_, m_)), 0);
  // Only the m-subsets are written: the other pages stay unmapped.
  for_each_subset(full_mask(v_), m_, [&](NumberMask mask) {
    // direct_ is still null here, so this rank comes from the byte tables; setting direct_ first
    // would read the unfilled table.
    const std::uint32_t r = (*this)(mask);
    (*direct)[mask] = static_cast<std::uint16_t>(r);
    unranked[r] = static_cast<std::uint32_t>(mask);
    return true;
  });
  // direct_ points into the table direct_table_ owns, so it stays valid while any copy holds that
  // pointer.
  direct_ = direct->data();
  direct_table_ = std::move(direct);
  unranked_ = std::move(unranked);
}

}  // namespace zelmor
