/*
 * Classifies enemies into four kinds; there is no None, so a zero-initialised value reads as
 * Animal.
 */
#pragma once
#include "data/EnumNames.h"

enum class EEnemyType : int {
  Animal = 0,
  Undead = 1,
  Magical = 2,
  Humanoid = 3,
};

template <>
struct EnumNameTable<EEnemyType> {
  static constexpr EnumEntries<EEnemyType, 4> entries{{
      {EEnemyType::Animal, "Animal"},
      {EEnemyType::Undead, "Undead"},
      {EEnemyType::Magical, "Magical"},
      {EEnemyType::Humanoid, "Humanoid"},
  }};
};
