#include "state/StaticUtility.h"

#include <cmath>

float StaticUtility::PercentageOf(float percentage, float ofValue) {
  // Kept in float throughout: the game's rules are stated in single precision.
  const float product = percentage * ofValue;
  return product / 100.0f;
}

int StaticUtility::RoundedPercentageOf(float percentage, float ofValue) {
  return RoundHalfToEven(PercentageOf(percentage, ofValue));
}

int StaticUtility::RoundHalfToEven(float value) {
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
  return static_cast<int>(rounded);
}
