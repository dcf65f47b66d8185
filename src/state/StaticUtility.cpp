/*
 * Does the percentage and count arithmetic so that results too large for an int stop at its ends.
 * A rounded percentage passes through PercentageOf, RoundHalfToEven and SaturatingInt in turn.
 */
#include "state/StaticUtility.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

float StaticUtility::PercentageOf(float percentage, float ofValue) {
  // Kept in float throughout: the game's rules are stated in single precision.
  const float product = percentage * ofValue;
  return product / 100.0f;
}

int StaticUtility::RoundedPercentageOf(float percentage, float ofValue) {
  return RoundHalfToEven(PercentageOf(percentage, ofValue));
}

int StaticUtility::RoundHalfToEven(float value) {
  // The floor lies below negative values too, so the fraction is never negative: -2.5 gives -3 and
  // 0.5, and as -3 is odd the result is -2. NaN fails both comparisons and ends as 0 in
  // SaturatingInt.
  const float lower = std::floor(value);
  const float fraction = value - lower;
  float rounded;
  if (fraction > 0.5f) {
    rounded = lower + 1.0f;
  } else if (fraction < 0.5f) {
    rounded = lower;
  } else {
    rounded = std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
  }
  return SaturatingInt(rounded);
}

int StaticUtility::SaturatingInt(float value) {
  if (std::isnan(value)) return 0;
  // 2^31 is exact in float; INT_MAX is not.
  if (value >= 2147483648.0f) return INT_MAX;
  if (value < -2147483648.0f) return INT_MIN;
  return static_cast<int>(value);
}

int StaticUtility::SaturatingMul(int a, int b) {
  // Widened before multiplying, as the product of two ints always fits in 64 bits.
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  return static_cast<int>(std::clamp<std::int64_t>(product, INT_MIN, INT_MAX));
}

int StaticUtility::SaturatingAdd(int a, int b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}
