#pragma once
// One-time flags kept in the preference store, outside the save file: a
// reset of progress keeps them, erasing all data clears them.

#include "data/EnumNames.h"

class PPrefs {
 public:
  enum class EPlayerPrefCode : int {
    BombTile = 0,
    ThiefTile = 1,
    ToxicGasTile = 2,
    TownBuildingsUnlocked = 3,
  };

  static bool IsFlagTriggered(EPlayerPrefCode code);
  static void TriggerFlag(EPlayerPrefCode code);
};

template <>
struct EnumNameTable<PPrefs::EPlayerPrefCode> {
  static constexpr EnumEntries<PPrefs::EPlayerPrefCode, 4> entries{{
      {PPrefs::EPlayerPrefCode::BombTile, "BombTile"},
      {PPrefs::EPlayerPrefCode::ThiefTile, "ThiefTile"},
      {PPrefs::EPlayerPrefCode::ToxicGasTile, "ToxicGasTile"},
      {PPrefs::EPlayerPrefCode::TownBuildingsUnlocked, "TownBuildingsUnlocked"},
  }};
};
