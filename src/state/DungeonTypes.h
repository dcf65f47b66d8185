#pragma once
// The dungeons a career goes through, on their own so the save data and the music can name one
// without the catalogue (Dungeons, which reads the save data). Dungeons::DungeonType is this.

#include "data/EnumNames.h"

struct DungeonTypes {
  // Stored in the save file by name and value: only ever add.
  enum class DungeonType : int {
    TheHauntedHouse = 0,
    TheCaves = 1,
    TheVolcano = 2,
    ThePrisons = 3,
    TheAbyss = 4,
  };
};

template <>
struct EnumNameTable<DungeonTypes::DungeonType> {
  static constexpr EnumEntries<DungeonTypes::DungeonType, 5> entries{{
      {DungeonTypes::DungeonType::TheHauntedHouse, "TheHauntedHouse"},
      {DungeonTypes::DungeonType::TheCaves, "TheCaves"},
      {DungeonTypes::DungeonType::TheVolcano, "TheVolcano"},
      {DungeonTypes::DungeonType::ThePrisons, "ThePrisons"},
      {DungeonTypes::DungeonType::TheAbyss, "TheAbyss"},
  }};
};
