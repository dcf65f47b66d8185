// Whole fights on a real floor: opened by tapping the enemy's cell, played
// through the dialog's buttons.

#include "CombatWorld.h"

#include "dungeon/Tile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/popups/DeathPopup.h"

namespace {
int CountOpen(PopupsManager& popups, PopupsTypes) {
  int n = 0;
  for (BasePopup* popup : popups.OpenPopups()) n += dynamic_cast<DeathPopup*>(popup) != nullptr ? 1 : 0;
  return n;
}
}  // namespace

class FightTest : public CombatWorld {};

TEST_F(FightTest, OpensFromTheEnemyCellAndShowsTheEnemy) {
  StartFloor(2, "LightsUp");
  EnemyTile* tile = Enemy(EnemyDataIdentifier::Rat);
  EnemyPopup* fight = OpenPlayerFight(tile);
  ASSERT_NE(fight, nullptr);
  EXPECT_EQ(fight->UI()->NameLabel()->Text(), "Rat");
  EXPECT_EQ(fight->UI()->TypeLabel()->Text(), "Animal");
  EXPECT_EQ(fight->UI()->EnemyQuoteLabel()->Text().front(), '"');
  EXPECT_EQ(fight->UI()->EnemyQuoteByLabel()->Text(), "-The Bounty Hunter-");
  EXPECT_EQ(fight->UI()->LifeLabel()->Text(), std::to_string(tile->EnemyLife()));
  EXPECT_FALSE(HUD().IsBottomBarVisible());
  EXPECT_EQ(Plays(AudioEngine::Clips::Rat), 1);
  EXPECT_TRUE(Log().Contains("Player start first"));
}
