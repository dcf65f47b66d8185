#include <gtest/gtest.h>

#include <vector>

#include "state/StaticUtility.h"

namespace {

TEST(StaticUtility, RoundedPercentagesGoHalvesToEven) {
  struct Case {
    float percentage;
    float of;
    int expected;
  };
  const std::vector<Case> cases = {
      {10, 15, 2}, {10, 25, 2}, {10, 35, 4}, {10, 5, 0}, {50, 3, 2},  {50, 5, 2},  {10, 17, 2},
      {10, 14, 1}, {8, 50, 4},  {30, 7, 2},  {10, -15, -2}, {10, -25, -2}, {0, 999, 0}, {150, 3, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StaticUtility::RoundedPercentageOf(c.percentage, c.of), c.expected) << c.percentage << "% of " << c.of;
  }
}

TEST(StaticUtility, PlainPercentagesStayInSinglePrecision) {
  EXPECT_FLOAT_EQ(StaticUtility::PercentageOf(30, 7), 2.1f);
  EXPECT_EQ(StaticUtility::PercentageOf(20, 50), 10.0f);
  EXPECT_EQ(StaticUtility::PercentageOf(7, 3), 7.0f * 3.0f / 100.0f);
}

}  // namespace
