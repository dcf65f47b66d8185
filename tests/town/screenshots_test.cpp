// Draws the town and its panels at full size, so they can be looked at.

#include "town/TownWorld.h"

class TownShots : public TownWorld {};

// The pictures depend on one running state: locked hub, unlock message, panels at level 1, then
// the same panels at level 5. Each panel or message is closed before the next is opened, because a
// tap needs its target to be reachable.
TEST_F(TownShots, HubPanelsAndDetails) {
  Game().Data().D_Player.D_PlayerCoins = 0;
  Game().Data().D_Tutorial.D_ShopTutorialSeen = true;
  TownPopup* town = OpenTown();
  Shot("town_locked");
  town->CloseAndDestroy();
  Advance(0.5f);

  // The unlocked flag is not set yet, so having coins makes this visit open with the unlock
  // message on top.
  Game().Data().D_Player.D_PlayerCoins = 4321;
  town = OpenTown(Dungeons::DungeonType::TheCaves);
  Shot("town_unlock_message");
  TopMessage()->CloseAndDestroy();
  Advance(0.5f);
  Shot("town_unlocked");
  for (TownBuildingType type : {TownBuildingType::Alchemist, TownBuildingType::Blacksmith, TownBuildingType::Hunter,
                                TownBuildingType::Wizard}) {
    // Asks for the common base type, so one loop serves all four panels.
    Enter<TownBuilding>(town, type);
    Shot("panel_" + std::string(EnumName(type)) + "_level1");
    TapNamed("CloseTownBuildingsButton");
    Advance(0.3f);
  }
  town->OpenItemInfoVisibility("Potion");
  Advance(0.3f);
  Shot("item_details_potion");
  // A tap on the details themselves closes them and clears the way to the blacksmith's button.
  TapNode(town->ItemInfo());
  auto* smith = Enter<TownBlacksmith>(town, TownBuildingType::Blacksmith);
  TapNode(smith->LevelUpButton());
  // Twelve frames are 0.2 s, and Shot runs one more before saving, so the picture falls in the
  // middle of the level-up show. The 4321 coins cover its price of 3000.
  for (int i = 0; i < 12; ++i) loop_->Frame(1.0f / 60.0f);
  Shot("level_up_show");
  // Lets the show run out before the panel is closed.
  Advance(2.6f);
  TapNamed("CloseTownBuildingsButton");
  Advance(0.3f);

  for (TownBuildingType type : {TownBuildingType::Alchemist, TownBuildingType::Blacksmith, TownBuildingType::Hunter,
                                TownBuildingType::Wizard}) {
    SetLevel(type, 5);
  }
  // Set before the panels are entered again, so the second round of pictures shows an advanced
  // player.
  Game().Data().D_Player.D_PlayerAttack = 50;
  Game().Data().D_Player.D_PlayerPotions = 8;
  Game().Data().D_Player.D_PlayerBaseLife = 180;
  Game().Data().D_Town.D_TalentLevelOne = 1;
  Game().Data().D_Town.D_TalentLevelTwo = 5;
  Game().Data().D_Town.D_TalentLevelThree = 6;
  Game().Data().D_Town.D_TalentLevelFour = 10;
  Game().Data().D_Town.D_TalentLevelFive = 14;
  Kills(EnemyDataIdentifier::Rat, 9);                // counting
  Kills(EnemyDataIdentifier::Fly, 12);               // ready
  Kills(EnemyDataIdentifier::Ghost, 35, 1);          // ready again
  Kills(EnemyDataIdentifier::Scarecrow, 5, 5);       // all collected
  for (TownBuildingType type : {TownBuildingType::Alchemist, TownBuildingType::Blacksmith, TownBuildingType::Hunter,
                                TownBuildingType::Wizard}) {
    Enter<TownBuilding>(town, type);
    // Selects a talent first, so the picture shows the wizard's panel with a choice made.
    if (type == TownBuildingType::Wizard) TapNamed("TalentButton13");
    Shot("panel_" + std::string(EnumName(type)) + "_level5");
    TapNamed("CloseTownBuildingsButton");
    Advance(0.3f);
  }
  town->OpenItemInfoVisibility("Sword");
  Advance(0.3f);
  Shot("item_details_sword");
}

TEST_F(TownShots, BountyGridAndWizardLocks) {
  Veteran(100);
  Kills(EnemyDataIdentifier::Rat, 9);
  Kills(EnemyDataIdentifier::Fly, 10);
  // One reward is collected, which is as far as hunter level 1 goes, so the grid also has a tile
  // held back by the level.
  Kills(EnemyDataIdentifier::Doll, 40, 1);
  Kills(EnemyDataIdentifier::Scarecrow, 1);
  Kills(EnemyDataIdentifier::Bat, 3);
  TownPopup* town = OpenTown();
  Enter<TownHunter>(town, TownBuildingType::Hunter);
  // Gives the ready tiles time to turn visibly before the pictures are taken.
  Advance(1.0f);
  // Nine rats are one short of the target of 10, so the tap brings up the refusal message.
  TapNamed("Bounty_Rat");
  Advance(0.5f);
  Shot("bounty_cannot_collect");
  TopMessage()->CloseAndDestroy();
  Advance(0.5f);
  Shot("bounty_grid");
  TapNamed("CloseTownBuildingsButton");
  Advance(0.3f);
  Enter<TownWizard>(town, TownBuildingType::Wizard);
  // The wizard is still at the starting level here, which is what leaves this talent locked in the
  // picture.
  TapNamed("TalentButton7");
  Shot("wizard_locked");
}
