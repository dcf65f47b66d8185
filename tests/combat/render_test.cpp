// The fight drawn headless over the board, in the states a player sees. The
// pictures go to $GH_SHOT_DIR (or the temporary folder) for a look.

#include "CombatWorld.h"

#include <cstdlib>

#include "combat/EnemyInfoPanel.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace {
std::string ShotPath(const std::string& name) {
  const char* dir = std::getenv("GH_SHOT_DIR");
  const std::filesystem::path folder = dir != nullptr ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(folder);
  return (folder / ("combat_" + name + ".png")).string();
}
}  // namespace

class RenderTest : public CombatWorld {
 protected:
  void Shot(const std::string& name) {
    World().Frames(1);
    EXPECT_TRUE(World().Screenshot(ShotPath(name))) << name;
  }
};

TEST_F(RenderTest, TheFightInTheStatesAPlayerSees) {
  StartFloor(2, "LightsUp");
  SetPlayer(40, 7, 3);
  Player().D_PlayerBaseLife = 50;
  EnemyTile* tile = Enemy(EnemyDataIdentifier::Zombie);
  tile->SetEnemyLife(40);
  EnemyPopup* fight = OpenPlayerFight(tile);
  ASSERT_NE(fight, nullptr);
  fight->AddToLoot(TreasureDataIdentifier::Coin, 12);
  World().Frames(20);
  Shot("opening");

  // The player strikes, the enemy strikes back: both bumps, the sword's thrust.
  Tap("AttackButton");
  Advance(0.3f);
  fight->UI()->OnPlayerHitEnemy(7);
  Advance(0.62f);
  eng::Time::SetTimeScale(0.0f);
  World().Frames(30);
  Shot("exchange");
  eng::Time::SetTimeScale(1.0f);
  Advance(0.2f);

  // A critical hit on the player, and the debuff it leaves.
  fight->GetEnemySkills()->InflictSkill(EnemySkillsDataIdentifier::Disease, 5);
  fight->UI()->ShowCriticalHitMessage();
  Tap("DefenseButton");
  fight->SetEnemySkipTurnsCount(2);
  fight->EndTurnAfterScrollCast();
  World().Frames(40);
  Shot("critical_debuff_frozen");

  fight->UI()->OnEnemyInfoButtonPressed();
  World().Frames(5);
  Shot("info_panel");
  World().Tap(eng::Vec2{540.0f, 200.0f});
  EXPECT_FALSE(fight->UI()->InfoPanel()->IsShown());

  // The wound's description, from the debuff icon.
  fight->UI()->OnDebuffInfoButtonPressed();
  World().Frames(30);
  Shot("skill_message");
  if (BasePopup* message = fight->UI()->DebuffInfoPopup()) message->CloseAndDestroy();
  World().Frames(30);

  fight->GetEnemySkills()->InflictSkill(EnemySkillsDataIdentifier::Trapper, 0);
  tile->SetEnemyLife(0);
  World().Frames(12);
  Shot("death_mark");
}

TEST_F(RenderTest, AnAmbushUnderHiddenAttacks) {
  StartFloor(2, "HiddenAttacks");
  EnemyTile* tile = Enemy(EnemyDataIdentifier::Rat);
  EnemyPopup* fight = nullptr;
  for (int i = 0; i < 40 && fight == nullptr; ++i) {
    EnemyPopup* opened = OpenFight(tile);
    if (opened->CurrentTurn() == EnemyPopup::ETurn::Enemy) {
      fight = opened;
    } else {
      opened->CloseAndDestroy();
      Advance(0.4f);
    }
  }
  ASSERT_NE(fight, nullptr);
  EXPECT_EQ(fight->UI()->NextAttackLabel()->Text(), "");
  // The message grows on game time; the game then stands still while the
  // dialog's real-time opening ends and the renderer settles on its sizes.
  World().Frames(8);
  eng::Time::SetTimeScale(0.0f);
  World().Frames(40);
  Shot("ambush");
  eng::Time::SetTimeScale(1.0f);
}

// One blow each way, frame by frame: the damage numbers must read all the way
// through the flash, the shake and the sparks, and "Critical Hit!" must leave
// the player's life and stats in sight.
TEST_F(RenderTest, AHitFrameByFrame) {
  StartFloor(2, "LightsUp");
  SetPlayer(40, 7, 3);
  Player().D_PlayerBaseLife = 50;
  EnemyTile* tile = Enemy(EnemyDataIdentifier::Ghost);
  tile->SetEnemyLife(40);
  EnemyPopup* fight = OpenPlayerFight(tile);
  ASSERT_NE(fight, nullptr);
  World().Frames(30);
  fight->UI()->OnPlayerHitEnemy(7);
  for (int frame : {3, 9, 15, 21, 27}) {
    World().Frames(frame - (frame == 3 ? 1 : 7));
    Shot("hit_enemy_f" + std::to_string(frame));
  }
  World().Frames(60);
  fight->UI()->OnEnemyHitPlayer(12);
  fight->UI()->ShowCriticalHitMessage();
  for (int frame : {6, 18, 30}) {
    World().Frames(frame - (frame == 6 ? 1 : 12));
    Shot("hit_player_crit_f" + std::to_string(frame));
  }
}
