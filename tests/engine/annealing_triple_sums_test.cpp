#include "engine/annealing_triple_sums.hpp"

#include <gtest/gtest.h>

#include <set>

namespace zelmor {
namespace {

// The weights are a table typed in: any two formations of three numbers
// that shared an index would share a mask state, and one past the count
// would be read beyond the states. Every formation of up to
// kMostTripleNumbers numbers is checked against both.
TEST(TripleSums, EveryFormationOfThreeHasItsOwnIndexWithinItsSetsCount) {
  std::set<std::uint32_t> seen;
  std::size_t formations = 0;
  for (unsigned c = 2; c < kMostTripleNumbers; ++c) {
    for (unsigned b = 1; b < c; ++b) {
      for (unsigned a = 0; a < b; ++a) {
        const NumberMask f = (NumberMask{1} << a) | (NumberMask{1} << b) | (NumberMask{1} << c);
        const std::uint32_t index = triple_index(f);
        EXPECT_TRUE(seen.insert(index).second) << "numbers " << a << " " << b << " " << c;
        EXPECT_LT(index, triple_index_count(c + 1)) << "numbers " << a << " " << b << " " << c;
        ++formations;
      }
    }
  }
  EXPECT_EQ(formations, 4960u);  // C(32, 3)
  // The count is tight: the three largest numbers take its last index.
  EXPECT_EQ(*seen.rbegin() + 1, triple_index_count(kMostTripleNumbers));
}

}  // namespace
}  // namespace zelmor
