#include <gtest/gtest.h>

#include "app/GameDefines.h"
#include "app/SingleTon.h"

namespace {
struct Counter : SingleTon<Counter> {
  int value;  // not set by the constructor: starts at zero
};
}  // namespace

TEST(GameBase, SingletonIsOneZeroedInstance) {
  EXPECT_EQ(Counter::getInstance(), Counter::getInstance());
  EXPECT_EQ(Counter::getInstance()->value, 0);
  EXPECT_EQ(resourceType, 0);
}
