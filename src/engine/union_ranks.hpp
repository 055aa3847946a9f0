#pragma once
// Colex ranks of formations that share all but a few numbers: base | B for
// every r-subset B of a pool of numbers, in the colex order of B. The
// exchanges and the game updates of the construction and the reduction rank
// thousands of such formations per step; ranked this way each costs one add.
//
// The colex rank of a set is the sum over its members of C(p, i), p the
// member's place (0-based) and i its 1-based place in the set. A member of
// the base has its i raised by the members of B below it; splitting that
// rise into one step per member of B makes the rank of base | B
//   R(base) + g_1(b_1) + ... + g_r(b_r)   (b_1 < ... < b_r),
// with g_j(x) = C(x, j + bases below x) plus, for every base member e above
// x, C(e, i_e + j) - C(e, i_e + j - 1) (i_e its place in the base alone).
// The sums are taken modulo 2^32, where every rank of the engine fits.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/combinatorics.hpp"
#include "engine/number_mask.hpp"

namespace zelmor {

class UnionRanks {
 public:
  // Subsets per base below which building the tables costs more than ranking
  // each formation by the byte tables (FormationRanker).
  static constexpr std::size_t kWorth = 16;

  // The tables for base | B over the r-subsets B of pool (disjoint from base).
  UnionRanks(const BinomialTable& c, NumberMask base, NumberMask pool, unsigned r) : r_(r) {
    const std::uint64_t* choose = c.data();
    const auto binomial = [choose](unsigned n, unsigned j) { return static_cast<std::uint32_t>(choose[n * 65 + j]); };
    unsigned place[64];
    unsigned bases = 0;
    for (NumberMask rest = base; rest != 0; rest &= rest - 1) {
      place[bases] = static_cast<unsigned>(__builtin_ctzll(rest));
      ++bases;
      base_rank_ += binomial(place[bases - 1], bases);
    }
    n_ = 0;
    for (NumberMask rest = pool; rest != 0; rest &= rest - 1) {
      pool_place_[n_] = static_cast<unsigned>(__builtin_ctzll(rest));
      member_[n_++] = rest & (~rest + 1);
    }
    for (unsigned j = 1; j <= r; ++j) {
      std::uint32_t* row = table_ + (j - 1) * 64;
      // The pool from the top down, the base members above it summed as met.
      std::uint32_t above = 0;
      unsigned below = bases;
      for (unsigned i = n_; i-- > 0;) {
        const unsigned x = pool_place_[i];
        for (; below > 0 && place[below - 1] > x; --below) {
          above += binomial(place[below - 1], below + j) - binomial(place[below - 1], below + j - 1);
        }
        row[i] = binomial(x, j + below) + above;
      }
    }
  }

  // Ranks write() may write past the count it returns.
  static constexpr std::size_t kSlack = 3;

  // Writes the ranks (and, with Masks, the formations) of base | B in the
  // colex order of B: C(pool size, r) of each, and up to kSlack more ranks
  // of no meaning after them. Returns the count.
  template <bool Masks>
  std::size_t write(std::uint32_t* ranks, NumberMask base, NumberMask* masks) const {
    if (r_ == 0) {
      ranks[0] = base_rank_;
      if constexpr (Masks) masks[0] = base;
      return 1;
    }
    Out out{ranks, masks};
    level<Masks>(r_, n_, base_rank_, base, out);
    return static_cast<std::size_t>(out.ranks - ranks);
  }

 private:
  struct Out {
    std::uint32_t* ranks;
    NumberMask* masks;
  };

  // The ranks (and formations) of the subsets of members below `top`, the
  // members above them fixed in sum and mask, smallest member varying.
  template <bool Masks>
  [[gnu::always_inline]] void last(unsigned top, std::uint32_t sum, NumberMask mask, Out& out) const {
    // Four at a time (SSE2 is in every x86-64), so up to kSlack past the end.
    using Lanes = std::uint32_t __attribute__((vector_size(16)));
    for (unsigned i = 0; i < top; i += 4) {
      Lanes lanes;
      std::memcpy(&lanes, table_ + i, sizeof lanes);
      lanes += sum;
      std::memcpy(out.ranks + i, &lanes, sizeof lanes);
    }
    out.ranks += top;
    if constexpr (Masks) {
      for (unsigned i = 0; i < top; ++i) out.masks[i] = mask | member_[i];
      out.masks += top;
    }
  }

  // The subsets whose j-th member is below `top`, the members above fixed in
  // sum and mask: the largest member outer, as colex order has it. The last
  // two levels are loops, as most subsets of a short pool end there.
  template <bool Masks>
  void level(unsigned j, unsigned top, std::uint32_t sum, NumberMask mask, Out& out) const {
    const std::uint32_t* row = table_ + (j - 1) * 64;
    if (j == 1) return last<Masks>(top, sum, mask, out);
    if (j == 2) {
      for (unsigned i = 1; i < top; ++i) last<Masks>(i, sum + row[i], mask | member_[i], out);
      return;
    }
    for (unsigned i = j - 1; i < top; ++i) level<Masks>(j - 1, i, sum + row[i], mask | member_[i], out);
  }

  unsigned r_ = 0;
  unsigned n_ = 0;                         // numbers in the pool
  std::uint32_t base_rank_ = 0;            // R(base)
  unsigned pool_place_[64];                // the pool's numbers, ascending (0-based places)
  NumberMask member_[64];                  // the same as one-number masks
  std::uint32_t table_[64 * 64 + kSlack];  // g_j at (j - 1) * 64 + pool index; rows 1..r filled
};

}  // namespace zelmor
