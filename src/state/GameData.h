#pragma once

#include <vector>

#include "state/BountyData.h"
#include "state/DungeonsData.h"
#include "state/PlayerData.h"
#include "state/TownData.h"
#include "state/TutorialData.h"

// All progress of the player: the tree written whole to the save file. A new
// GameData holds the values of a new game.
class GameData {
 public:
  PlayerData D_Player;
  DungeonsData D_Dungeons;
  TutorialData D_Tutorial;
  TownData D_Town;
  std::vector<BountyData> D_Bounties;  // in order of first kill

  bool operator==(const GameData&) const = default;
};
