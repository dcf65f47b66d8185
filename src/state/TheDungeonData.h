#pragma once

// Progress in one dungeon, as saved.
class TheDungeonData {
 public:
  int D_PortalDepth = 1;  // 1: no portal set
  int D_BestDepth = 1;
  int D_Difficulty = 1;   // 1 to 5
  bool D_BossKilled = false;
  bool D_StoryCompleted = false;

  bool operator==(const TheDungeonData&) const = default;
};
