#pragma once
// Brings a tree read from disk (a hand edit, an old or broken file) to values
// the rules can work with, logging every change. Only loads need it: the
// rules themselves never produce such values.

#include "state/GameData.h"

class SaveRepair {
 public:
  // The cap of attack, defence and base life, far above any shop level.
  static constexpr int MaxPlayerStat = 1000000;
  // The deepest portal a save may hold (the bound of --dungeon too).
  static constexpr int MaxPortalDepth = 999;

  static void Repair(GameData& data);
};
