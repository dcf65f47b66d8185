#pragma once
// Finding scrolls on the board: the kind a new scroll cell holds and adding a
// found scroll to the player's counts. Follows the scroll service's rules (same
// draw, same counts in the save data) so the board works whether or not that
// service is in the scene.

#include "data/Identifiers.h"

class ScrollDataRecord;

class ScrollPickup {
 public:
  // Re-seeds the shared random source, then 1-75: 1-10 Vampirism, 11-20 Healing,
  // 21-30 Fire, 31-40 Ice, 41-45 Portal, 46-55 Vision, 56-65 Strenght, 66-75 Gold.
  static const ScrollDataRecord* PickRandomScrollData();
  static ScrollDataIdentifier KindForDraw(int draw);
  // A positive change plays the pick-up sound; counts have no lower limit here.
  static void ChangeScrollCount(ScrollDataIdentifier scrollType, int amount);
  // The player's count of one kind (0 for any other value).
  static int GetScrollCount(ScrollDataIdentifier scrollType);
};
