#pragma once

// Every percentage bonus and price adjustment of the game, in single precision.
// RoundedPercentageOf is the only place in the game that rounds halves to even.
class StaticUtility {
 public:
  // p x v / 100.
  static float PercentageOf(float percentage, float ofValue);
  // p x v / 100 to the nearest whole number, halves to the even neighbour:
  // 10 percent of 15 gives 2, of 25 gives 2, of 35 gives 4, of 5 gives 0.
  static int RoundedPercentageOf(float percentage, float ofValue);
  // Halves to the even neighbour, for a value already computed in single precision.
  static int RoundHalfToEven(float value);

  // Float to int without undefined behaviour: the nearest int toward zero,
  // INT_MIN / INT_MAX past either end, 0 for NaN. Every rule that turns a
  // float into a count goes through here, so no table or save value can
  // reach an out-of-range conversion.
  static int SaturatingInt(float value);
  // Products and sums of counts, held at the ends of int.
  static int SaturatingMul(int a, int b);
  static int SaturatingAdd(int a, int b);
};
