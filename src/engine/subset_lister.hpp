#pragma once
// Lists the r-subsets of masks of n numbers in colex order from a table of
// index combinations built once per run: the annealing lists two such sets
// per move, and expanding a stored combination costs a few loads where
// walking to it costs a successor search.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/number_mask.hpp"
#include "engine/subset_walk.hpp"

namespace zelmor {

class SubsetLister {
 public:
  // Tables longer than max_entries are not built; listing then walks.
  SubsetLister(unsigned n, unsigned r, std::size_t max_entries = std::size_t{1} << 16);

  // How many subsets list() writes for a mask of n numbers.
  std::size_t count() const { return count_; }
  // Writes the r-subsets of mask (n numbers) to out, count() of them.
  void list(NumberMask mask, NumberMask* out) const;

  // The stored combinations (r() member indices each, count() of them), or
  // null when the table was too long to build.
  const std::uint8_t* indices() const { return tabled_ ? index_.data() : nullptr; }
  unsigned r() const { return r_; }

  // Calls visit(subset) for each r-subset of mask in colex order, expanding
  // them one at a time, until visit returns false (then returns false).
  template <class Visit>
  bool visit(NumberMask mask, Visit&& visit) const {
    if (!tabled_) return for_each_subset(mask, r_, visit);
    NumberMask member[64];
    split_members(mask, member);
    const std::uint8_t* index = index_.data();
    for (std::size_t i = 0; i < count_; ++i, index += r_) {
      if (!visit(combination_of(member, index, r_))) return false;
    }
    return true;
  }

 private:
  // The subset a stored combination stands for: the members (as
  // split_members writes them) at its r indices, together.
  [[gnu::always_inline]] static NumberMask combination_of(const NumberMask* member, const std::uint8_t* index,
                                                          unsigned r) {
    NumberMask s = 0;
    for (unsigned j = 0; j < r; ++j) s |= member[index[j]];
    return s;
  }

  unsigned r_ = 0;                   // subset size
  std::size_t count_ = 0;            // C(n, r)
  bool tabled_ = false;              // whether index_ holds every combination
  std::vector<std::uint8_t> index_;  // r member indices per combination, in colex order
};

}  // namespace zelmor
