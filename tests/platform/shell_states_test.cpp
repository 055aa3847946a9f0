// Managed states: one record per type, found by its type.
#include <gtest/gtest.h>

#include "platform/managed_states.hpp"

namespace zelmor::testing {
namespace {

struct First {
  int value = 1;
};
struct Second {
  int value = 2;
};

TEST(ManagedStates, HandsEachRecordOutByItsTypeAndNothingForAnUnmanagedType) {
  platform::ManagedStates states;
  states.manage(std::make_shared<First>());
  EXPECT_EQ(states.get<Second>(), nullptr);
  states.manage(std::make_shared<Second>());
  ASSERT_NE(states.get<First>(), nullptr);
  EXPECT_EQ(states.get<First>()->value, 1);
  EXPECT_EQ(states.get<Second>()->value, 2);
}

TEST(ManagedStatesDeathTest, ASecondRecordOfTheSameTypeStopsTheProcessWithCode101) {
  EXPECT_EXIT(
      {
        platform::ManagedStates states;
        states.manage(std::make_shared<First>());
        states.manage(std::make_shared<First>());
      },
      ::testing::ExitedWithCode(101), "already managed");
}

}  // namespace
}  // namespace zelmor::testing
