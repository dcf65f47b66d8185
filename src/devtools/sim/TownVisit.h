#pragma once
// The simulated player's stop in town between two descents, through the town's
// own rules (prices, bounty progress, carrying limits, level-up costs) and the
// game-state service's operations, in the order the shops' buttons apply them:
// collect every bounty due, choose the talents the wizard's level opens, refill
// potions and tonics, buy sword, serum and shield points while coins last, and
// once the kit is at the forge's limits raise the lowest building.

#include <array>
#include <vector>

class TownVisit {
 public:
  // The talent chosen in each wizard tier (indexes into the talents table).
  static constexpr std::array<int, 5> kTalentChoice{2, 5, 8, 11, 12};

  struct Receipt {
    int bountyCoins = 0;
    int spent = 0;
    int levelsRaised = 0;
    int upgrades = 0;  // what never wears off: sword and serum points, building levels
    int shieldPoints = 0;  // bought back as often as enemies wear them down
  };

  Receipt Visit();
};
