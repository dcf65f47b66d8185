/*
 * Checks the arithmetic helpers of StaticUtility: percentages that round halves to the even
 * neighbour, and conversions, sums and products that stop at the limits of int.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "state/StaticUtility.h"

namespace {

TEST(StaticUtility, RoundedPercentagesGoHalvesToEven) {
  struct Case {
    float percentage;
    float of;
    int expected;
  };
  // 10% of 15 is 1.5 and 10% of 25 is 2.5, and both give 2; 10% of 35 is 3.5 and gives 4. Rounding
  // halves up would turn the second into 3.
  const std::vector<Case> cases = {
      {10, 15, 2}, {10, 25, 2}, {10, 35, 4}, {10, 5, 0}, {50, 3, 2},  {50, 5, 2},  {10, 17, 2},
      {10, 14, 1}, {8, 50, 4},  {30, 7, 2},  {10, -15, -2}, {10, -25, -2}, {0, 999, 0}, {150, 3, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StaticUtility::RoundedPercentageOf(c.percentage, c.of), c.expected) << c.percentage << "% of " << c.of;
  }
}

TEST(StaticUtility, PlainPercentagesStayInSinglePrecision) {
  // 2.1 has no exact float, so this line allows a few units in the last place; the next two
  // compare exactly.
  EXPECT_FLOAT_EQ(StaticUtility::PercentageOf(30, 7), 2.1f);
  EXPECT_EQ(StaticUtility::PercentageOf(20, 50), 10.0f);
  EXPECT_EQ(StaticUtility::PercentageOf(7, 3), 7.0f * 3.0f / 100.0f);
}

}  // namespace

namespace {

TEST(StaticUtility, ConversionsAndProductsSaturateInsteadOfOverflowing) {
  const float inf = std::numeric_limits<float>::infinity();
  // In C++ a cast of a float outside int's range is undefined, so the limits have to be tested
  // before it. 2147483648 is one more than INT_MAX, -2147483648 is INT_MIN itself, and NaN gives
  // 0.
  const std::vector<std::pair<float, int>> conversions = {
      {0.0f, 0},          {-1.9f, -1},        {1.9f, 1},          {2147483648.0f, INT_MAX}, {3e9f, INT_MAX},
      {-3e9f, INT_MIN},   {inf, INT_MAX},     {-inf, INT_MIN},    {std::nanf(""), 0},       {-2147483648.0f, INT_MIN},
  };
  for (const auto& [value, expected] : conversions) EXPECT_EQ(StaticUtility::SaturatingInt(value), expected) << value;
  EXPECT_EQ(StaticUtility::RoundHalfToEven(1e20f), INT_MAX);
  // One million percent of 1e9 is 1e13, far beyond int, so the rounded percentage has to saturate
  // as well.
  EXPECT_EQ(StaticUtility::RoundedPercentageOf(1e6f, 1e9f), INT_MAX);
  EXPECT_EQ(StaticUtility::SaturatingMul(INT_MAX, 2), INT_MAX);
  EXPECT_EQ(StaticUtility::SaturatingMul(INT_MIN, 2), INT_MIN);
  EXPECT_EQ(StaticUtility::SaturatingMul(-7, 6), -42);
  EXPECT_EQ(StaticUtility::SaturatingAdd(INT_MAX, 1), INT_MAX);
  EXPECT_EQ(StaticUtility::SaturatingAdd(INT_MIN, -1), INT_MIN);
}

}  // namespace
