/*
 * Lists the four town buildings and the names that table cells use for them.
 */
#pragma once
#include "data/EnumNames.h"

enum class TownBuildingType : int {
  Alchemist = 0,
  Blacksmith = 1,
  Hunter = 2,
  Wizard = 3,
};

template <>
struct EnumNameTable<TownBuildingType> {
  /* A new building needs an entry here and a larger count. */
  static constexpr EnumEntries<TownBuildingType, 4> entries{{
      {TownBuildingType::Alchemist, "Alchemist"},
      {TownBuildingType::Blacksmith, "Blacksmith"},
      {TownBuildingType::Hunter, "Hunter"},
      {TownBuildingType::Wizard, "Wizard"},
  }};
};
