// Whole fights on a real floor: opened by tapping the enemy's cell, played
// through the dialog's buttons.

#include "CombatWorld.h"

#include "dungeon/Tile.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "scrolls/ScrollsPopup.h"
#include "ui/popups/DeathPopup.h"

namespace {
// Open dialogs are matched by dynamic type DeathPopup, so another dialog still on the stack does
// not add to the number.
int CountOpen(PopupsManager& popups, PopupsTypes) {
  int n = 0;
  for (BasePopup* popup : popups.OpenPopups()) n += dynamic_cast<DeathPopup*>(popup) != nullptr ? 1 : 0;
  return n;
}
}  // namespace

// Nothing is added to CombatWorld: its SetUp boots a new world with the same default seed for each
// test, so no test inherits life, coins or preferences through the fixture's own state.
class FightTest : public CombatWorld {};

TEST_F(FightTest, OpensFromTheEnemyCellAndShowsTheEnemy) {
  StartFloor(2, "LightsUp");
  EnemyTile* tile = Enemy(EnemyDataIdentifier::Rat);
  // OpenPlayerFight closes ambushes and taps again until the player has the first turn, then runs
  // 0.55 s; without it, the turn checked below would depend on a random draw.
  EnemyPopup* fight = OpenPlayerFight(tile);
  ASSERT_NE(fight, nullptr);
  EXPECT_EQ(fight->UI()->NameLabel()->Text(), "Rat");
  EXPECT_EQ(fight->UI()->TypeLabel()->Text(), "Animal");
  EXPECT_EQ(fight->UI()->EnemyQuoteLabel()->Text().front(), '"');
  EXPECT_EQ(fight->UI()->EnemyQuoteByLabel()->Text(), "-The Bounty Hunter-");
  EXPECT_EQ(fight->UI()->LifeLabel()->Text(), std::to_string(tile->EnemyLife()));
  EXPECT_FALSE(HUD().IsBottomBarVisible());
  // ClearSounds has not been called in this test, so the single cry covers the opening as a whole.
  EXPECT_EQ(Plays(AudioEngine::Clips::Rat), 1);
  EXPECT_TRUE(Log().Contains("Player start first"));

  // A fresh installation's first blows: the first clip of each rotation.
  tile->SetEnemyLife(1000);
  // With 1000 enemy life against an attack of 3, and 500 player life, neither side can fall in the
  // round, so both attack sounds get their chance to play.
  SetPlayer(500, 3, 0);
  Round();
  EXPECT_EQ(Plays(AudioEngine::Clips::PlayerAttack1), 1);
  EXPECT_EQ(Plays(AudioEngine::Clips::EnemyAttack1), 1);
}

TEST_F(FightTest, AWinPaysTheLootFadesTheCellAndOpensItsNeighbours) {
  StartFloor(2, "LightsUp");
  EnemyTile* tile = Enemy(EnemyDataIdentifier::Rat);
  // A hidden neighbour that the living enemy keeps locked.
  Tile* locked = nullptr;
  for (Tile* neighbour : DungeonEngine::Instance()->GetListOfSurroundingTilesName(tile)) {
    // No break here: the last matching neighbour wins. If none matches, locked stays null and the
    // unlocking check further down is skipped.
    if (!neighbour->IsRevealed() && neighbour->IsLocked() && neighbour->TileType() != TileTypes::Wall) locked = neighbour;
  }
  // One blow has to win: attack 20 against defence 0 is more than the 5 life left. The tile is set
  // before the fight opens on it.
  SetPlayer(50, 20, 0);
  tile->SetEnemyDefense(0);
  tile->SetEnemyLife(5);
  EnemyPopup* fight = OpenPlayerFight(tile);
  ASSERT_NE(fight, nullptr);
  fight->AddToLoot(TreasureDataIdentifier::Coin, 9);
  // Read back instead of taken as 9, because a fight may already open with the enemy's own coins
  // as loot.
  const int loot = fight->CoinsLoot();
  const int coins = Player().D_PlayerCoins;

  // There is no Advance after the tap: death, payout, pickup sound, unlocking and the bounty entry
  // are all expected at once, before the closing animation runs.
  Tap("AttackButton");
  EXPECT_FALSE(tile->IsAlive());
  EXPECT_EQ(Player().D_PlayerCoins, coins + loot);
  EXPECT_EQ(Plays(AudioEngine::Clips::CoinPickup), 1);
  if (locked != nullptr) {
    EXPECT_FALSE(locked->IsLocked());
  }
  // An assertion rather than an expectation, since back() on an empty list is undefined.
  ASSERT_FALSE(Game().Data().D_Bounties.empty());
  EXPECT_EQ(Game().Data().D_Bounties.back().D_Key, "Rat");
  EXPECT_EQ(Game().Data().D_Bounties.back().D_BountyCount, 1);

  // The closing is checked in stages counted from the blow: at 0.1 s the skull shows and the
  // dialog is still open, at 0.4 s it is closed, and at 0.9 s the cell has faded out.
  Advance(0.1f);
  EXPECT_TRUE(fight->DeathAnimPlayed());
  EXPECT_GT(fight->SkullContainer()->Rect().localScale.x, 0.0f);
  EXPECT_TRUE(fight->IsOpen());
  Advance(0.3f);
  EXPECT_FALSE(fight->IsOpen());
  EXPECT_EQ(HUD().OpenEnemyPopup(), nullptr);
  EXPECT_TRUE(HUD().IsBottomBarVisible());
  Advance(0.5f);
  EXPECT_FLOAT_EQ(tile->TileImage()->Opacity(), 0.0f);
  EXPECT_TRUE(Popups().OpenPopups().empty());
  // The dead enemy's cell opens no fight.
  tile->OnTileTappedWhenRevealed();
  EXPECT_EQ(HUD().OpenEnemyPopup(), nullptr);
}

TEST_F(FightTest, LootIsLostWhenTheFightEndsAnyOtherWay) {
  StartFloor(2, "LightsUp");
  EnemyTile* tile = Enemy();
  tile->SetEnemyLife(1000);
  EnemyPopup* fight = OpenPlayerFight(tile);
  ASSERT_NE(fight, nullptr);
  fight->AddToLoot(TreasureDataIdentifier::Coin, 9);
  EXPECT_TRUE(fight->UI()->Loot()->ActiveSelf());
  const int coins = Player().D_PlayerCoins;
  // Closing by the button is the other way out; the coins added to the loot must not reach the
  // purse.
  Tap("CloseButton");
  Advance(0.4f);
  EXPECT_EQ(Player().D_PlayerCoins, coins);
}

TEST_F(FightTest, FleeingKeepsTheEnemysLifeAndALaterTapStartsANewFight) {
  StartFloor(2, "LightsUp");
  EnemyTile* tile = Enemy();
  SetPlayer(500, 6, 0);
  tile->SetEnemyLife(100);
  // Attack 6 less defence 2 takes 4 life per blow, so one round brings the enemy from 100 to 96.
  tile->SetEnemyDefense(2);
  EnemyPopup* fight = OpenPlayerFight(tile);
  ASSERT_NE(fight, nullptr);
  Round();
  EXPECT_EQ(tile->EnemyLife(), 96);
  // Drops the sounds of the round, so that the next count belongs to the close button alone.
  ClearSounds();
  Tap("CloseButton");
  EXPECT_EQ(Plays(AudioEngine::Clips::Button), 1);
  EXPECT_EQ(HUD().OpenEnemyPopup(), nullptr);
  EXPECT_TRUE(HUD().IsBottomBarVisible());
  Advance(0.4f);
  EXPECT_TRUE(Popups().OpenPopups().empty());
  EXPECT_EQ(tile->EnemyLife(), 96);
  EXPECT_EQ(tile->EnemyDefense(), 2);
  EXPECT_TRUE(tile->IsAlive());
  for (Tile* neighbour : DungeonEngine::Instance()->GetListOfSurroundingTilesName(tile)) {
    // A living enemy goes on locking its hidden neighbours; fleeing must not release them as a win
    // does.
    if (!neighbour->IsRevealed()) {
      EXPECT_TRUE(neighbour->IsLocked()) << neighbour->CellName();
    }
  }

  // The same tile is tapped again: life is kept on the tile, while the cooldown belongs to the
  // fight and starts over.
  EnemyPopup* again = OpenPlayerFight(tile);
  ASSERT_NE(again, nullptr);
  Advance(0.05f);
  EXPECT_EQ(again->UI()->LifeLabel()->Text(), "96");
  EXPECT_EQ(again->ShieldCooldown(), -1);  // a fresh fight
}

TEST_F(FightTest, DyingWithPoisonActiveClosesTheFightAndOpensOneDeathDialog) {
  StartFloor(2, "LightsUp");
  EnemyTile* tile = Enemy();
  tile->SetEnemyLife(1000);
  EnemyPopup* fight = OpenPlayerFight(tile);
  ASSERT_NE(fight, nullptr);
  // Life is lowered to 1 after the opening turn has run, so the poison's immediate damage is what
  // kills.
  SetPlayer(1, 3, 0);
  fight->GetEnemySkills()->InflictSkill(EnemySkillsDataIdentifier::Poison, 0);
  ASSERT_EQ(Game().CurrentPlayerLife(), 0);
  EXPECT_FALSE(fight->IsOpen());
  EXPECT_EQ(CountOpen(Popups(), PopupsTypes::DeathPopup), 1);
  CloseAllPopups();

  // The same through an enemy attack with a poison stack already carried.
  Boot({});
  StartFloor(2, "LightsUp");
  // Boot has replaced the whole world, so the earlier tile and fight pointers are stale and both
  // are fetched again.
  tile = Enemy();
  tile->SetEnemyLife(1000);
  fight = OpenPlayerFight(tile);
  ASSERT_NE(fight, nullptr);
  // The poison has to be inflicted at high life: at 1 life the inflicting itself would kill, as in
  // the first half. Only then is life cut to 1 for the enemy's turn to finish.
  SetPlayer(500, 3, 0);
  fight->GetEnemySkills()->InflictSkill(EnemySkillsDataIdentifier::Poison, 0);
  SetPlayer(1, 3, 0);
  Tap("AttackButton");
  Advance(0.55f);
  EXPECT_LE(Game().CurrentPlayerLife(), 0);
  EXPECT_FALSE(fight->IsOpen());
  EXPECT_EQ(CountOpen(Popups(), PopupsTypes::DeathPopup), 1);
  // Time keeps running after the death, to show that no leftover turn or poison step opens a
  // second dialog.
  Advance(2.0f);
  EXPECT_EQ(CountOpen(Popups(), PopupsTypes::DeathPopup), 1);
  EXPECT_EQ(HUD().OpenEnemyPopup(), nullptr);
}

TEST_F(FightTest, WithoutAnEnemyTileTheDialogOpensWithoutAFight) {
  StartFloor(2, "LightsUp");
  // Opened straight through the manager with a plain number instead of a tapped cell, which leaves
  // GetEnemyTile null.
  BasePopup* popup = Popups().OpenPopup(PopupsTypes::EnemyPopup, 42);
  auto* fight = dynamic_cast<EnemyPopup*>(popup);
  ASSERT_NE(fight, nullptr);
  EXPECT_TRUE(fight->IsOpen());
  EXPECT_EQ(fight->GetEnemyTile(), nullptr);
  // Longer than the 0.55 s OpenPlayerFight allows for the first turn routine, so a turn change
  // would have been logged by now.
  Advance(1.0f);
  EXPECT_FALSE(Log().Contains("Switching to Enemy Turn"));
  // The handler is called directly, so the null tile is met even if the button itself would not
  // take a tap.
  fight->OnAttackButtonPressed();
  EXPECT_FALSE(Log().Contains("Player damaged enemy by"));
  fight->CloseAndDestroy();
  Advance(0.4f);
  EXPECT_TRUE(Popups().OpenPopups().empty());
}

TEST_F(FightTest, ThePotionHealsAtAnyTimeButNotAtFullLife) {
  StartFloor(2, "LightsUp");
  EnemyTile* tile = Enemy();
  tile->SetEnemyLife(1000);
  EnemyPopup* fight = OpenPlayerFight(tile);
  ASSERT_NE(fight, nullptr);
  SetPlayer(50, 3, 0);
  Player().D_PlayerPotions = 2;
  Tap("PotionsButton");  // full life
  EXPECT_EQ(Player().D_PlayerPotions, 2);
  // From 50 life this leaves 20, the mark that the healed life must exceed.
  Game().RemoveLife(30);
  Tap("AttackButton");  // the potion also works on the enemy's turn
  // No time passes between the two taps, so the enemy has not struck yet and the turn is still the
  // enemy's at the end.
  Tap("PotionsButton");
  EXPECT_EQ(Player().D_PlayerPotions, 1);
  EXPECT_GT(Game().CurrentPlayerLife(), 20);
  EXPECT_EQ(fight->CurrentTurn(), EnemyPopup::ETurn::Enemy);
}

TEST_F(FightTest, AttackSoundsRotateThroughThePreferenceEntry) {
  // A fresh installation plays the first clip.
  EXPECT_EQ(eng::Prefs::Instance().GetInt("_soundTurn", 0), 0);
  ClearSounds();
  // The second argument is the first clip of the rotation; the stored number is the offset added
  // to it.
  EnemyPopupUI::PlayRotatingSound("_soundTurn", static_cast<int>(AudioEngine::Clips::PlayerAttack1));
  EXPECT_EQ(Plays(AudioEngine::Clips::PlayerAttack1), 1);
  struct Case {
    int stored;
    AudioEngine::Clips played;  // Button: none
    int next;                   // -1: a draw from 0 to 2
  };
  // Offsets 0 to 2 play a clip and others are silent. After 2 the entry returns to 0; -3 only
  // steps up to -2, and 7 falls back to 0.
  const Case cases[] = {{0, AudioEngine::Clips::EnemyAttack1, -1}, {1, AudioEngine::Clips::EnemyAttack2, -1},
                        {2, AudioEngine::Clips::EnemyAttack3, 0},  {-3, AudioEngine::Clips::Button, -2},
                        {7, AudioEngine::Clips::Button, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    eng::Prefs::Instance().SetInt("_esoundTurn", c.stored);
    ClearSounds();
    EnemyPopupUI::PlayRotatingSound("_esoundTurn", static_cast<int>(AudioEngine::Clips::EnemyAttack1));
    // The default 99 lies outside every expected result, so a missing entry cannot pass for a
    // stored one.
    const int next = eng::Prefs::Instance().GetInt("_esoundTurn", 99);
    if (c.played == AudioEngine::Clips::Button) {
      EXPECT_TRUE(World().Sounds().Plays().empty());
    } else {
      EXPECT_EQ(Plays(c.played), 1);
    }
    if (c.next == -1) {
      EXPECT_GE(next, 0);
      EXPECT_LE(next, 2);
    } else {
      EXPECT_EQ(next, c.next);
    }
  }
}

TEST_F(FightTest, EveryEnemyCriesItsOwnClip) {
  int clip = 0;
  // Clip names do not always equal enemy names, as with Doll and HauntedDoll, so the mapping is
  // checked where they differ.
  ASSERT_TRUE(EnemyPopupUI::EnemyCryFor("Doll", clip));
  EXPECT_EQ(static_cast<AudioEngine::Clips>(clip), AudioEngine::Clips::HauntedDoll);
  ASSERT_TRUE(EnemyPopupUI::EnemyCryFor("Executioner", clip));
  EXPECT_EQ(static_cast<AudioEngine::Clips>(clip), AudioEngine::Clips::Executioneer);
  ASSERT_TRUE(EnemyPopupUI::EnemyCryFor("Fly", clip));
  EXPECT_EQ(static_cast<AudioEngine::Clips>(clip), AudioEngine::Clips::fly);
  for (const char* silent : {"Imp", "VoidSpider", "VoidMadWizard", ""}) EXPECT_FALSE(EnemyPopupUI::EnemyCryFor(silent, clip));
  // Every other enemy of the tables has a cry.
  int crying = 0;
  // A new enemy with a cry raises this total, so the expected 30 must change along with the
  // tables.
  for (const auto& [id, name] : EnumEntriesOf<EnemyDataIdentifier>()) crying += EnemyPopupUI::EnemyCryFor(name, clip) ? 1 : 0;
  EXPECT_EQ(crying, 30);
}

TEST_F(FightTest, AboutOneFightInFourOpensWithTheEnemysCoinsAsLootButABossNever) {
  StartFloor(2, "LightsUp");
  for (const EnemyDataIdentifier enemy : {EnemyDataIdentifier::Rat, EnemyDataIdentifier::Scarecrow}) {
    // Enemy refills the floor's first non-boss cell with the given record; whether it now counts
    // as a boss is asked of the tile afterwards.
    EnemyTile* tile = Enemy(enemy);
    // Loot of zero coins would look the same as a fight without loot and spoil the count.
    ASSERT_GT(tile->EnemyCoinsLoot(), 0);
    const bool boss = tile->IsBoss();
    SCOPED_TRACE(boss ? "boss" : "enemy");
    int withLoot = 0;
    for (int i = 0; i < 60; ++i) {
      // OpenFight, not OpenPlayerFight: ambushes count too, and each pass is exactly one opening.
      EnemyPopup* fight = OpenFight(tile);
      ASSERT_NE(fight, nullptr);
      if (fight->CoinsLoot() > 0) {
        ++withLoot;
        EXPECT_EQ(fight->CoinsLoot(), tile->EnemyCoinsLoot());
        EXPECT_TRUE(fight->UI()->Loot()->ActiveSelf());
        EXPECT_EQ(fight->UI()->CoinsLootLabel()->Text(), std::to_string(tile->EnemyCoinsLoot()));
      } else {
        EXPECT_FALSE(fight->UI()->Loot()->ActiveSelf());
      }
      fight->CloseAndDestroy();
      Advance(0.4f);
    }
    if (boss) {
      EXPECT_EQ(withLoot, 0);
    } else {
      // One in four of 60 fights is 15; the limits 6 to 27 leave room for chance.
      EXPECT_GT(withLoot, 5);
      EXPECT_LT(withLoot, 28);
    }
  }
}

TEST_F(FightTest, OneDeathOpensOneDialogAndTakesTheCoinPenaltyOnce) {
  StartFloor(2, "LightsUp");
  Player().D_PlayerCoins = 100;
  SetPlayer(5, 3, 0);
  // 10 damage against 5 life kills, and the death costs 30 of the 100 coins.
  HUD().DamagePlayer(10, false);
  ASSERT_EQ(CountOpen(Popups(), PopupsTypes::DeathPopup), 1);
  EXPECT_EQ(Player().D_PlayerCoins, 70);
  // A curse landing a moment later, while the dialog is up.
  Advance(0.35f);
  // Both values of the flag are tried on the dead player; a second penalty would take the coins
  // below 70.
  HUD().DamagePlayer(4, false);
  HUD().DamagePlayer(4, true);
  EXPECT_EQ(CountOpen(Popups(), PopupsTypes::DeathPopup), 1);
  EXPECT_EQ(Player().D_PlayerCoins, 70);
}

TEST_F(FightTest, TwoTapsInOneFrameOpenOneDialog) {
  // Boot registers only the enemy dialog's template of the popups, so this one is added here and
  // removed again at the end.
  ScrollsPopup::RegisterTemplate();
  StartFloor(2, "LightsUp");
  eng::Node* button = eng::Input::FindTopmostByName("ScrollsButton");
  ASSERT_NE(button, nullptr);
  const eng::Vec2 at = button->CanvasCenter();
  // Both taps go to the same point with no tick between them, so the second arrives before a frame
  // has passed.
  eng::Input::Tap(at);
  eng::Input::Tap(at);
  int scrolls = 0;
  for (BasePopup* popup : Popups().OpenPopups()) scrolls += popup->Type() == PopupsTypes::ScrollsPopup ? 1 : 0;
  EXPECT_EQ(scrolls, 1);
  // The total is checked as well, so the second tap may not open a dialog of another type either.
  EXPECT_EQ(Popups().OpenPopups().size(), 1u);
  PopupsManager::UnregisterTemplate(PopupsTypes::ScrollsPopup);
}
