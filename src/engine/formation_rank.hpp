#pragma once
// Colex rank and unrank of the formations (m-subsets of 1..v), tuned for the
// engine's hot loops: they rank hundreds of millions of formations, and one
// look-up per byte of the mask is several times cheaper than one per set bit.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/combinatorics.hpp"
#include "engine/number_mask.hpp"
#include "engine/zeroed_table.hpp"

namespace zelmor {

class FormationRanker {
 public:
  FormationRanker() = default;
  FormationRanker(const BinomialTable& binomial, unsigned v, unsigned m);
  // Copies share the whole-mask tables. A move copies too (no move of its
  // own is declared): a moved-from ranker keeps the tables its pointer reads.
  FormationRanker(const FormationRanker&) = default;
  FormationRanker& operator=(const FormationRanker&) = default;

  // Builds the whole-mask tables for a set of up to kWholeMaskNumbers
  // numbers whose ranks fit 16 bits, where the constructor left them out
  // (past 16 numbers); a no-op elsewhere. For the annealing, whose weighings
  // read them on every move: the construction and the reduction of Rule
  // (20,10,5,5) ran a third slower on them than on the byte tables, their
  // ranks scattered over 2 MB instead of within a few KB.
  void add_whole_mask_tables(const BinomialTable& binomial);

  // Equals rank_colex for every m-subset of 1..v; other masks are not ranked.
  std::uint32_t operator()(NumberMask formation) const {
    if (direct_ != nullptr) return direct_[formation];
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

  // The look-up tables, for loops that fix the number of bytes at compile time.
  struct View {
    const std::uint16_t* direct;  // as direct_
    const std::uint32_t* table;   // as table_
    const std::uint8_t* bits;     // as byte_bits_
    std::size_t stride;           // as chunk_stride_

    // Chunks 0 reads the whole-mask table (only when direct() holds). Kept
    // inline by force: a call per rank costs more than the rank itself, and
    // the compiler stops inlining it once the hot loops have many copies.
    template <unsigned Chunks>
    [[gnu::always_inline]] std::uint32_t rank(NumberMask formation) const {
      if constexpr (Chunks == 0) {
        return direct[formation];
      } else {
        std::uint32_t r = table[formation & 0xFF];
        unsigned below = bits[formation & 0xFF];
        // Unrolled: a loop over the bytes costs its counter and a variable shift.
#pragma GCC unroll 8
        for (unsigned chunk = 1; chunk < Chunks; ++chunk) {
          const auto byte = static_cast<unsigned>((formation >> (8 * chunk)) & 0xFF);
          r += table[chunk * stride + below * 256 + byte];
          below += bits[byte];
        }
        return r;
      }
    }
  };
  View view() const { return View{direct_, table_.data(), byte_bits_, chunk_stride_}; }
  unsigned chunks() const { return chunks_; }
  // Whether ranks and unranks are single look-ups in whole-mask tables.
  bool direct() const { return direct_ != nullptr; }

  // Equals unrank_colex(rank, m) for rank < C(v, m). The largest c with
  // C(c, i) <= rank is found scanning down from the previous bound (v at
  // first), which visits about v entries in all instead of about m * v / 2.
  NumberMask unrank(std::uint64_t rank) const {
    if (!unranked_.empty()) return unranked_[rank];
    NumberMask out = 0;
    unsigned bound = v_;
    for (unsigned i = m_; i >= 1; --i) {
      const std::uint64_t* column = choose_.data() + std::size_t{i} * 64;
      unsigned c = bound - 1;
      while (column[c] > rank) --c;
      out |= NumberMask{1} << c;
      rank -= column[c];
      bound = c;
    }
    return out;
  }

 private:
  // table_[(chunk * (m + 1) + bits below the chunk) * 256 + byte]: the byte's
  // share of the rank. Entries no m-subset can reach are truncated garbage.
  std::vector<std::uint32_t> table_;
  // Small sets (v <= kDirectNumbers) also get a table indexed by the whole
  // mask, and one of the formation of each rank: one load each, and they
  // fit the first-level caches where the annealing is fastest anyway. Sets
  // of up to kWholeMaskNumbers whose ranks fit 16 bits get them on request
  // (add_whole_mask_tables): their 2^v entries are mapped only where
  // formations lie (ZeroedTable), and what reads them (the mask states, the
  // short weighings) reads only those. Ranked by bytes, anneal (20,6,3,3)
  // spent 68 % of its time ranking and ran 2.3x the plain reading, against
  // 4.7x to 10x below 17 numbers.
  static constexpr unsigned kDirectNumbers = 16;
  static constexpr unsigned kWholeMaskNumbers = 25;
  void build_whole_mask_tables(const BinomialTable& binomial);
  std::shared_ptr<const ZeroedTable<std::uint16_t>> direct_table_;  // shared by copies: never changed
  const std::uint16_t* direct_ = nullptr;                           // rank of each m-subset mask below 2^v; 0 elsewhere
  std::vector<std::uint32_t> unranked_;                             // the formation of each rank
  std::vector<std::uint64_t> choose_;                               // C(c, i) at i * 64 + c, for c < 64 and i <= m
  std::uint8_t byte_bits_[256]{};                                   // set bits of each byte value
  unsigned v_ = 0;                                                  // numbers played
  unsigned m_ = 0;                                                  // formation size
  unsigned chunks_ = 0;                                             // bytes that hold numbers 1..v
  std::size_t chunk_stride_ = 0;                                    // entries per chunk: (m + 1) * 256
};

// Calls body(std::integral_constant<unsigned, Chunks>{}) with the Chunks of
// View::rank that fits the ranker (0 for whole-mask tables), so a hot loop
// is compiled once per byte count and chosen once per call.
template <class Body>
decltype(auto) with_rank_chunks(const FormationRanker& ranker, Body&& body) {
  using std::integral_constant;
  if (ranker.direct()) return body(integral_constant<unsigned, 0>{});
  switch (ranker.chunks()) {
    case 1: return body(integral_constant<unsigned, 1>{});
    case 2: return body(integral_constant<unsigned, 2>{});
    case 3: return body(integral_constant<unsigned, 3>{});
    case 4: return body(integral_constant<unsigned, 4>{});
    case 5: return body(integral_constant<unsigned, 5>{});
    case 6: return body(integral_constant<unsigned, 6>{});
    case 7: return body(integral_constant<unsigned, 7>{});
    default: return body(integral_constant<unsigned, 8>{});
  }
}

}  // namespace zelmor
