#pragma once

#include "state/DungeonTypes.h"
#include "state/TheDungeonData.h"

// The dungeon last chosen on the map and the progress in each of the five.
class DungeonsData {
 public:
  DungeonTypes::DungeonType D_CurrentDungeonType = DungeonTypes::DungeonType::TheHauntedHouse;
  TheDungeonData D_HauntedHouse;
  TheDungeonData D_Caves;
  TheDungeonData D_Volcano;
  TheDungeonData D_Prisons;
  TheDungeonData D_Abyss;

  bool operator==(const DungeonsData&) const = default;
};
