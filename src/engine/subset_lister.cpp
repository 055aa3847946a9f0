/*
 * Builds the table once and expands it per call: the constructor stores, for each r-subset of
 * positions 0..n-1 in colex order, its r positions, and list() turns those positions into the
 * mask's own members to write each subset, walking the subsets instead when no table was built.
 */
#include "engine/subset_lister.hpp"

#include "engine/combinatorics.hpp"
#include "engine/subset_walk.hpp"

namespace zelmor {

SubsetLister::SubsetLister(unsigned n, unsigned r, std::size_t max_entries) : r_(r) {
  count_ = n <= 64 ? static_cast<std::size_t>(kBinomials(n, r)) : 0;
  if (r == 0 || count_ == 0 || count_ > max_entries || n > 63) return;
  index_.reserve(count_ * r);
  // With n = 4 and r = 2, the first colex subsets {0,1} and {0,2} store 0,1 then 0,2.
  for_each_subset(full_mask(n), r, [&](NumberMask positions) {
    for (NumberMask rest = positions; rest != 0; rest &= rest - 1) {
      index_.push_back(static_cast<std::uint8_t>(__builtin_ctzll(rest)));
    }
    return true;
  });
  tabled_ = true;
}

void SubsetLister::list(NumberMask mask, NumberMask* out) const {
  if (r_ == 0) {
    // An r of 0 has one subset, the empty one, unless count_ is 0.
    if (count_ != 0) out[0] = 0;
    return;
  }
  if (!tabled_) {
    std::size_t i = 0;
    for_each_subset(mask, r_, [&](NumberMask s) {
      out[i++] = s;
      return true;
    });
    return;
  }
  NumberMask member[64];
  // member[j] is the mask's j-th number, so stored position j picks it.
  split_members(mask, member);
  const std::uint8_t* index = index_.data();
  switch (r_) {
    case 1:
      for (std::size_t i = 0; i < count_; ++i) out[i] = member[index[i]];
      return;
    case 2:
      for (std::size_t i = 0; i < count_; ++i, index += 2) out[i] = member[index[0]] | member[index[1]];
      return;
    case 3:
      for (std::size_t i = 0; i < count_; ++i, index += 3)
        out[i] = member[index[0]] | member[index[1]] | member[index[2]];
      return;
    default:
      for (std::size_t i = 0; i < count_; ++i, index += r_) out[i] = combination_of(member, index, r_);
  }
}

}  // namespace zelmor
