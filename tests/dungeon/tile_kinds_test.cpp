// What each kind of cell does when it is revealed and tapped.

#include "data/DungeonDataRecord.h"
#include "data/EnemyDataRecord.h"
#include "data/ModelManager.h"
#include "data/TreasureDataRecord.h"
#include "dungeon/BombTile.h"
#include "dungeon/DungeonWorld.h"
#include "dungeon/Dungeons.h"
#include "dungeon/EntranceTile.h"
#include "dungeon/ExitTile.h"
#include "dungeon/QuestTile.h"
#include "dungeon/ScrollTile.h"
#include "dungeon/ThiefTile.h"
#include "dungeon/TileElements.h"
#include "dungeon/ToxicGasTile.h"
#include "dungeon/TreasureTile.h"
#include "dungeon/WallTile.h"
#include "engine/core/Files.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "state/Inventory.h"
#include "state/PPrefs.h"
#include "ui/popups/MessagePopup.h"
#include "scrolls/ScrollsManager.h"

namespace {

// A dialog that only stands in for one that other parts of the game build.
class StandInPopup : public BasePopup {
 public:
  // The counter belongs to the test that registers the popup and must outlive every popup made
  // from that template.
  explicit StandInPopup(int* opened) : BasePopup("StandIn"), _opened(opened) {}
  void Open(const std::any& extra) override {
    BasePopup::Open(extra);
    ++*_opened;
  }

 private:
  int* _opened;
};

// Looks only at the popup opened last. It gives null both when nothing is open and when the top
// one is not a message, so an ASSERT on the result covers both cases.
MessagePopup* LastMessage() {
  auto& open = PopupsManager::Instance()->OpenPopups();
  return open.empty() ? nullptr : dynamic_cast<MessagePopup*>(open.back());
}

}  // namespace

class TileKinds : public DungeonWorld {
 protected:
  // Turns cell `index` into a fresh hidden cell of `kind`.
  template <class T>
  T* Replace(TileTypes kind, int index) {
    // The cast is unchecked, so T has to be the class that belongs to the given kind.
    return static_cast<T*>(Engine().ReplaceTile(index, kind));
  }
};

TEST_F(TileKinds, LockedCellTapDoesNothingNotEvenASound) {
  StartFloor("TheHauntedHouse", 2);
  ClearSounds();
  Tile* tile = TileAt(20);
  // The lock is the whole premise here: on an unlocked cell the tap would reveal it and the checks
  // below would mean nothing.
  ASSERT_TRUE(tile->IsLocked());
  tile->OnTileTapped();
  EXPECT_FALSE(tile->IsRevealed());
  EXPECT_EQ(sounds_->Plays().size(), 0u);
  EXPECT_TRUE(Popups().OpenPopups().empty());
}

TEST_F(TileKinds, EmptyCellShowsNothingAndIgnoresTaps) {
  StartOpenFloor("TheHauntedHouse", 2);
  Tile* empty = FirstOf(TileTypes::Empty);
  ASSERT_NE(empty, nullptr);
  ForceReveal(empty);
  EXPECT_TRUE(empty->IsRevealed());
  EXPECT_FALSE(empty->TileImage()->Enabled());
  empty->OnTileTapped();
  EXPECT_TRUE(Popups().OpenPopups().empty());
}

TEST_F(TileKinds, InfectedWoundsCostsTwoPercentOfLifeAtLeastOne) {
  struct Case {
    int life;
    int cost;
  };
  // The fraction is dropped: 2 percent of 99 is 1.98 and costs 1, and 149 gives 2.98 and costs 2.
  // Only at 100 and 150 does the cost step up.
  for (const Case c : {Case{60, 1}, Case{99, 1}, Case{100, 2}, Case{149, 2}, Case{150, 3}}) {
    Boot({});
    Game().Data().D_Player.D_PlayerBaseLife = 150;
    StartOpenFloor("TheHauntedHouse", 2, std::string("InfectedWounds"));
    // The player starts with 150 life, so taking away the difference leaves exactly the life of
    // the case.
    Game().RemoveLife(150 - c.life);
    Tile* target = nullptr;
    for (Tile* t : Engine().ListOfTiles()) {
      if (!t->IsLocked() && !t->IsRevealed() && t->TileType() == TileTypes::Empty) target = t;
    }
    // A floor may have no unlocked empty cell. A replaced cell starts locked and would ignore the
    // tap, so it is unlocked by hand.
    if (target == nullptr) {
      target = Replace<Tile>(TileTypes::Empty, 0);
      target->ForceUnlock();
    }
    target->OnTileTapped();
    EXPECT_EQ(Game().CurrentPlayerLife(), c.life - c.cost) << "life " << c.life;
  }
}

TEST_F(TileKinds, EnemyLocksHiddenNeighboursButNotRevealedOnes) {
  StartOpenFloor("TheHauntedHouse", 2);
  auto* enemy = Replace<EnemyTile>(TileTypes::Enemy, 22);
  Tile* revealed = TileAt(21);
  // The neighbour is opened before the enemy. The other way round it would still be hidden when
  // the enemy appears and would be locked with the rest.
  ForceReveal(revealed);
  ForceReveal(enemy);
  CloseAllPopups();
  EXPECT_FALSE(revealed->IsLocked());
  for (Tile* n : Engine().GetListOfSurroundingTilesName(enemy)) {
    if (!n->IsRevealed() && n->TileType() != TileTypes::Wall) {
      EXPECT_TRUE(n->IsLocked());
    }
  }
  // A dead enemy's cell opens nothing.
  int fights = 0;
  // Counts fights without building the real fight dialog. The template captures a local variable
  // by reference, so it has to be unregistered before the test ends.
  PopupsManager::RegisterTemplate(PopupsTypes::EnemyPopup, [&fights] { return std::make_unique<StandInPopup>(&fights); });
  enemy->OnTileTappedWhenRevealed();
  EXPECT_EQ(fights, 1);
  EXPECT_EQ(HUD().OpenEnemyPopup(), Popups().OpenPopups().back());
  CloseAllPopups();
  HUD().SetOpenEnemyPopup(nullptr);
  enemy->KillEnemy();
  enemy->OnTileTappedWhenRevealed();
  EXPECT_EQ(fights, 1);
  PopupsManager::UnregisterTemplate(PopupsTypes::EnemyPopup);
}

TEST_F(TileKinds, EnemyDrawsStayBelowTheUpperBounds) {
  struct Case {
    int min, max;
  };
  // The draw takes the minimum but not the maximum: 3 and 9 give 3 to 8, and 10 and 11 always give
  // 10. Equal or reversed bounds such as 7 and 4 fall back to the minimum.
  for (const Case c : {Case{10, 11}, Case{5, 5}, Case{3, 9}, Case{7, 4}}) {
    for (int i = 0; i < 200; ++i) {
      const int v = EnemyTile::DrawBelow(c.min, c.max);
      if (c.max <= c.min) {
        ASSERT_EQ(v, c.min);
      } else {
        ASSERT_GE(v, c.min);
        ASSERT_LT(v, c.max);
      }
    }
  }
}

TEST_F(TileKinds, KillingTheBossRecordsItOpensTheDialogOnceAndCountsTheBounty) {
  StartOpenFloor("TheHauntedHouse", Dungeons::CurrentBossDepth());
  ASSERT_TRUE(Engine().IsBossDepth());
  EnemyTile* boss = nullptr;
  for (EnemyTile* e : Engine().ListOfEnemiesTiles()) {
    if (e->IsBoss()) boss = e;
  }
  ASSERT_NE(boss, nullptr);
  ForceReveal(boss);
  boss->KillEnemy();
  EXPECT_TRUE(Game().CurrentDungeonData().D_BossKilled);
  EXPECT_EQ(Game().CurrentDungeonData().D_Difficulty, 2);
  int bossDialogs = 0;
  // Counts by name instead of looking at the top popup, so a second boss dialog anywhere in the
  // stack would be noticed.
  for (BasePopup* p : Popups().OpenPopups()) bossDialogs += p->Name() == "BossKillPopup";
  EXPECT_EQ(bossDialogs, 1);
  // The list of bounties starts out empty, so the first kill has to add the entry as well as count
  // it.
  ASSERT_EQ(Game().Data().D_Bounties.size(), 1u);
  EXPECT_EQ(Game().Data().D_Bounties[0].D_Key, "Scarecrow");
  EXPECT_EQ(Game().Data().D_Bounties[0].D_BountyCount, 1);
  EXPECT_TRUE(log_.Contains("Boss Scarecrow KILLED!") || log_.Contains("KILLED!"));
}

TEST_F(TileKinds, CoinValuesFollowTheRoundedRangeAndLuck) {
  struct Case {
    int difficulty, value, multiplier, depth, low, high;
  };
  // s = 7 -> 7..9 (10.5 rounds to 10); s = 5 -> 5..7 (7.5 rounds to 8).
  for (const Case c : {Case{1, 4, 1, 1, 7, 9}, Case{1, 2, 1, 1, 5, 7}}) {
    // Both starting values lie outside any expected range, so the first draw replaces them. 400
    // draws over three possible values are meant to reach both ends.
    int seenLow = 1000, seenHigh = -1;
    for (int i = 0; i < 400; ++i) {
      const int v = TreasureTile::ValueInCoins(c.difficulty, c.value, c.multiplier, c.depth, false);
      seenLow = std::min(seenLow, v);
      seenHigh = std::max(seenHigh, v);
    }
    EXPECT_EQ(seenLow, c.low);
    EXPECT_EQ(seenHigh, c.high);
  }
  // Luck adds a fifth of the value in whole coins: 12 would gain 2.4 and gets 2.
  EXPECT_EQ(TreasureTile::WithLuck(12), 14);
  EXPECT_EQ(TreasureTile::WithLuck(5), 6);    // 1.0
  EXPECT_EQ(TreasureTile::WithLuck(10), 12);  // 2.0
  // Luck is applied after the draw, so the only possible results are those of the three plain
  // values 7, 8 and 9.
  for (int i = 0; i < 100; ++i) {
    const int lucky = TreasureTile::ValueInCoins(1, 4, 1, 1, true);
    EXPECT_TRUE(lucky == TreasureTile::WithLuck(7) || lucky == TreasureTile::WithLuck(8) ||
                lucky == TreasureTile::WithLuck(9));
  }
}

TEST_F(TileKinds, FullPotionStockShowsTheMessageUntilAPotionIsDrunk) {
  StartOpenFloor("TheHauntedHouse", 2);
  const int maxPotions = Inventory::Instance()->GetMaxCarry(TownItemsRoot::Potion);
  ASSERT_GT(maxPotions, 0);
  // With the stock exactly at its limit the treasure cannot be taken: the label shows, and a tap
  // leaves the cell uncollected and the stock unchanged.
  Game().Data().D_Player.D_PlayerPotions = maxPotions;
  auto* potion = Replace<TreasureTile>(TileTypes::Treasure, 12);
  potion->SetTreasureData(GetRecord(TreasureDataIdentifier::Potion));
  ForceReveal(potion);
  EXPECT_TRUE(potion->Elements()->IsMaxItemsLabelVisible());
  potion->OnTileTapped();
  Advance(0.5f);
  EXPECT_FALSE(potion->Collected());
  EXPECT_EQ(Game().Data().D_Player.D_PlayerPotions, maxPotions);

  // Life is taken first so that the potion has something to heal.
  Game().RemoveLife(20);
  HUD().OnPotionButtonPressed();
  EXPECT_EQ(Game().Data().D_Player.D_PlayerPotions, maxPotions - 1);
  // Drinking one potion makes room, and the cell already lying open has to drop its label without
  // being revealed again.
  EXPECT_FALSE(potion->Elements()->IsMaxItemsLabelVisible());
  potion->OnTileTapped();
  // The cell counts as collected from the tap on, but the potion reaches the stock only after the
  // shrink, hence the short wait before the last check.
  EXPECT_TRUE(potion->Collected());
  Advance(0.4f);
  EXPECT_EQ(Game().Data().D_Player.D_PlayerPotions, maxPotions);
}

TEST_F(TileKinds, CursedTreasureHurtsOnlyWhenSomethingIsPickedUp) {
  StartOpenFloor("TheHauntedHouse", 2, std::string("CursedTreasure"));
  const int life = Game().CurrentPlayerLife();
  auto* potion = Replace<TreasureTile>(TileTypes::Treasure, 12);
  potion->SetTreasureData(GetRecord(TreasureDataIdentifier::Potion));
  ForceReveal(potion);
  Game().Data().D_Player.D_PlayerPotions = 0;
  potion->OnTileTapped();
  Advance(0.2f);
  EXPECT_EQ(Game().CurrentPlayerLife(), life) << "nothing is awarded before the shrink ends";
  Advance(0.3f);
  EXPECT_EQ(Game().CurrentPlayerLife(), life - 3);
  EXPECT_EQ(Game().Data().D_Player.D_PlayerPotions, 1);

  // Fills the stock again so that the second potion cannot be picked up. The curse charges 3 life
  // for a pickup and not for a tap, so life must stay where the first one left it.
  Game().Data().D_Player.D_PlayerPotions = Inventory::Instance()->GetMaxCarry(TownItemsRoot::Potion);
  auto* second = Replace<TreasureTile>(TileTypes::Treasure, 17);
  second->SetTreasureData(GetRecord(TreasureDataIdentifier::Potion));
  ForceReveal(second);
  second->OnTileTapped();
  Advance(0.5f);
  EXPECT_EQ(Game().CurrentPlayerLife(), life - 3);
}

TEST_F(TileKinds, CoinTreasureCreditsItsValueWithAFloatingText) {
  StartOpenFloor("TheHauntedHouse", 2);
  const int coins = Game().Data().D_Player.D_PlayerCoins;
  auto* coin = Replace<TreasureTile>(TileTypes::Treasure, 12);
  coin->SetTreasureData(GetRecord(TreasureDataIdentifier::Coin));
  ForceReveal(coin);
  ClearSounds();
  coin->OnTileTapped();
  coin->OnTileTapped();  // the second tap finds it collected
  Advance(0.5f);
  const int gained = Game().Data().D_Player.D_PlayerCoins - coins;
  // difficulty 1 + (4 + multiplier 1) + depth 2 = 8 -> 8..11
  EXPECT_GE(gained, 8);
  // The upper bound also guards against paying twice: two payments would be at least 16.
  EXPECT_LE(gained, 11);
  EXPECT_GE(Plays("CoinPickup"), 1);
  bool floating = false;
  // The cell's extras can hold several labels, shown or not, so only a visible one with exactly
  // the credited amount counts.
  for (auto* label : coin->Elements()->FindAllOfType<eng::Label>()) {
    floating = floating || (label->IsActiveInHierarchy() && label->Text() == "+" + std::to_string(gained));
  }
  EXPECT_TRUE(floating);
}

TEST_F(TileKinds, ThiefTakesOnlyRevealedUncollectedTreasure) {
  StartOpenFloor("TheHauntedHouse", 2);
  auto* first = Replace<TreasureTile>(TileTypes::Treasure, 11);
  auto* second = Replace<TreasureTile>(TileTypes::Treasure, 13);
  auto* hidden = Replace<TreasureTile>(TileTypes::Treasure, 30);
  for (auto* t : {first, second, hidden}) t->SetTreasureData(GetRecord(TreasureDataIdentifier::Coin));
  auto* scroll = Replace<ScrollTile>(TileTypes::Scroll, 21);
  ForceReveal(first);
  ForceReveal(second);
  ForceReveal(scroll);
  // The kind of the scroll cell was left to the draw, so all eight counters are added up;
  // whichever kind it is, a pickup would change the sum.
  const int scrolls = Game().Data().D_Player.ScrollCount_Vampirism + Game().Data().D_Player.ScrollCount_Healing +
                      Game().Data().D_Player.ScrollCount_Fire + Game().Data().D_Player.ScrollCount_Ice +
                      Game().Data().D_Player.ScrollCount_Portal + Game().Data().D_Player.ScrollCount_Vision +
                      Game().Data().D_Player.ScrollCount_Strenght + Game().Data().D_Player.ScrollCount_Gold;
  // Tapped just before the thief appears, so its coins are still on the way when the theft
  // happens. The other two treasures are left, one open and one hidden.
  first->OnTileTapped();
  auto* thief = Replace<ThiefTile>(TileTypes::Thief, 16);
  // Read after the first treasure was tapped but before it pays, so the rise checked further down
  // can come from that payment.
  const int coins = Game().Data().D_Player.D_PlayerCoins;
  ForceReveal(thief);
  EXPECT_TRUE(second->Collected());
  EXPECT_TRUE(scroll->Collected());
  EXPECT_FALSE(hidden->Collected());
  scroll->OnTileTapped();
  EXPECT_EQ(Game().Data().D_Player.ScrollCount_Vampirism + Game().Data().D_Player.ScrollCount_Healing +
                Game().Data().D_Player.ScrollCount_Fire + Game().Data().D_Player.ScrollCount_Ice +
                Game().Data().D_Player.ScrollCount_Portal + Game().Data().D_Player.ScrollCount_Vision +
                Game().Data().D_Player.ScrollCount_Strenght + Game().Data().D_Player.ScrollCount_Gold,
            scrolls)
      << "a stolen scroll is gone";
  Advance(0.5f);
  // The first was already being picked up: it still pays.
  EXPECT_GT(Game().Data().D_Player.D_PlayerCoins, coins);
  // The first-time message, once per device.
  ASSERT_NE(LastMessage(), nullptr);
  EXPECT_EQ(LastMessage()->TitleLabel()->Text(), "A Thief!");
  EXPECT_TRUE(PPrefs::IsFlagTriggered(PPrefs::EPlayerPrefCode::ThiefTile));
  CloseAllPopups();
  // The first thief has set the flag, so revealing a second one opens no message. Tapping it once
  // it is open still explains what it does.
  auto* another = Replace<ThiefTile>(TileTypes::Thief, 26);
  ForceReveal(another);
  EXPECT_TRUE(Popups().OpenPopups().empty());
  another->OnTileTapped();
  ASSERT_NE(LastMessage(), nullptr);
  EXPECT_EQ(LastMessage()->BodyLabel()->Text(),
            "When you uncover a Thief, all the treasures you have not yet collected, will disappear!");
}

TEST_F(TileKinds, BombCountsDownOnlyWithoutDialogsAndExplodesOnce) {
  struct Case {
    int difficulty, seconds, damage;
  };
  // Higher difficulty shortens the fuse and raises the damage. The base life of 200 lets the
  // player survive even the 50 of difficulty 5.
  for (const Case c : {Case{2, 45, 20}, Case{3, 30, 30}, Case{4, 25, 40}, Case{5, 20, 50}}) {
    Boot({});
    Game().Data().D_Player.D_PlayerBaseLife = 200;
    StartOpenFloor("TheHauntedHouse", 2, std::string(), c.difficulty);
    auto* bomb = Replace<BombTile>(TileTypes::Bomb, 12);
    const int life = Game().CurrentPlayerLife();
    ForceReveal(bomb);
    EXPECT_EQ(bomb->Elements()->CountdownLabel()->Text(), std::to_string(c.seconds));
    EXPECT_EQ(bomb->Elements()->CountdownLabel()->GetColor(), dungeon_links::BombTileTextColor());
    if (c.difficulty == 2) {
      // The first bomb ever opens its message, which holds the count.
      ASSERT_NE(LastMessage(), nullptr);
      EXPECT_EQ(LastMessage()->BodyLabel()->Text(),
                "You have triggered a Bomb! Find the exit of this level before the bomb explodes causing 20 damage!");
      Advance(30.0f);
      // Thirty seconds passed with the message open and the timer has not moved from its 45.
      EXPECT_EQ(bomb->CurrentTimer(), c.seconds);
    }
    CloseAllPopups();
    // Brackets the explosion: at difficulty 2 the life is checked after 43.5 seconds, when it must
    // be untouched, and again after 45.5, when the damage must have landed.
    Advance(static_cast<float>(c.seconds) - 1.5f);
    EXPECT_EQ(Game().CurrentPlayerLife(), life);
    Advance(2.0f);
    EXPECT_EQ(Game().CurrentPlayerLife(), life - c.damage) << "difficulty " << c.difficulty;
    EXPECT_FALSE(bomb->Elements()->CountdownLabel()->IsActiveInHierarchy());
    // Another minute is longer than any of the fuses, so a bomb that started over would show up as
    // a second loss.
    Advance(60.0f);
    EXPECT_EQ(Game().CurrentPlayerLife(), life - c.damage);
  }
}

TEST_F(TileKinds, ToxicGasHurtsEveryCycleUntilStopped) {
  struct Case {
    int difficulty, seconds, damage;
  };
  for (const Case c : {Case{2, 7, 1}, Case{3, 7, 3}, Case{4, 6, 4}, Case{5, 5, 5}}) {
    Boot({});
    Game().Data().D_Player.D_PlayerBaseLife = 200;
    StartOpenFloor("TheHauntedHouse", 2, std::string(), c.difficulty);
    auto* gas = Replace<ToxicGasTile>(TileTypes::ToxicGas, 12);
    ForceReveal(gas);
    EXPECT_EQ(gas->Elements()->CountdownLabel()->Text(), std::to_string(c.seconds));
    EXPECT_EQ(gas->Elements()->CountdownLabel()->GetColor(), dungeon_links::ToxicGasTileTextColor());
    // An open dialog holds the gas effect back as well as the count, and closing it must start the
    // effect without another tap.
    EXPECT_FALSE(gas->Elements()->IsToxicGasPlaying()) << "its own message is open";
    CloseAllPopups();
    EXPECT_TRUE(gas->Elements()->IsToxicGasPlaying());
    const int life = Game().CurrentPlayerLife();
    // The extra 0.2 seconds put each check just past the end of a cycle. At difficulty 2 they fall
    // at 7.2 and 14.2 seconds, after one and two doses.
    Advance(static_cast<float>(c.seconds) + 0.2f);
    EXPECT_EQ(Game().CurrentPlayerLife(), life - c.damage) << "difficulty " << c.difficulty;
    Advance(static_cast<float>(c.seconds));
    EXPECT_EQ(Game().CurrentPlayerLife(), life - 2 * c.damage);
    Engine().StopAllTimers();
    // Long enough for at least two more cycles at every difficulty, so a timer that kept running
    // would be seen.
    Advance(20.0f);
    EXPECT_EQ(Game().CurrentPlayerLife(), life - 2 * c.damage);
  }
}

TEST_F(TileKinds, StairsSoundPlaysOncePerFiveSecondsAndTheBossBlocksTheWay) {
  StartOpenFloor("TheHauntedHouse", 10);  // the Scarecrow's depth
  ASSERT_TRUE(Engine().IsBossDepth());
  auto* stairs = FirstOf<ExitTile>(TileTypes::Exit);
  ASSERT_NE(stairs, nullptr);
  ForceReveal(stairs);
  CloseAllPopups();
  ClearSounds();
  // The taps fall at 0, 1 and 2 seconds, all within five seconds of the first sound. The tap after
  // the loop comes at 6 seconds and may sound again.
  for (int i = 0; i < 3; ++i) {
    stairs->OnTileTapped();
    Advance(1.0f);
    CloseAllPopups();
  }
  EXPECT_EQ(Plays("StairFound"), 1);
  Advance(3.0f);
  stairs->OnTileTapped();
  EXPECT_EQ(Plays("StairFound"), 2);
  ASSERT_NE(LastMessage(), nullptr);
  EXPECT_EQ(LastMessage()->TitleLabel()->Text(), "Exit blocked");
  EXPECT_EQ(LastMessage()->BodyLabel()->Text(),
            "Kill " + GetRecord(EnemyDataIdentifier::Scarecrow)->NameEn() + ", and the passage will open for you!");
  CloseAllPopups();
  // Once the boss has been beaten, later visits may descend.
  Game().CurrentDungeonData().D_BossKilled = true;
  stairs->OnTileTapped();
  ASSERT_FALSE(Popups().OpenPopups().empty());
  EXPECT_EQ(Popups().OpenPopups().back()->Name(), "ExitPopup");
}

TEST_F(TileKinds, QuestStartsOneMinigame) {
  int minigames = 0;
  // The quest may choose any of the three games, so all of them share one counter, which must read
  // 1 whichever was chosen.
  for (auto type : {PopupsTypes::TriviaPopup, PopupsTypes::CardsMatchPopup, PopupsTypes::TapTapPopup}) {
    PopupsManager::RegisterTemplate(type, [&minigames] { return std::make_unique<StandInPopup>(&minigames); });
  }
  StartOpenFloor("TheHauntedHouse", 2);
  auto* quest = Replace<QuestTile>(TileTypes::Quest, 12);
  ForceReveal(quest);
  quest->OnTileTapped();
  quest->OnTileTapped();
  EXPECT_EQ(minigames, 1);
  EXPECT_TRUE(quest->QuestStarted());
  EXPECT_FALSE(quest->TileImage()->Enabled());
  // The templates hold a reference to this test's counter, so they must not stay registered after
  // it returns.
  for (auto type : {PopupsTypes::TriviaPopup, PopupsTypes::CardsMatchPopup, PopupsTypes::TapTapPopup}) {
    PopupsManager::UnregisterTemplate(type);
  }
}

TEST_F(TileKinds, EntranceAsksBeforeLeavingToTheMap) {
  StartOpenFloor("TheHauntedHouse", 3);
  Engine().Entrance()->OnTileTapped();
  ASSERT_NE(LastMessage(), nullptr);
  EXPECT_EQ(LastMessage()->TitleLabel()->Text(), "Exit to Map");
  EXPECT_EQ(LastMessage()->ConfirmButtonLabel()->Text(), "Exit");
  EXPECT_EQ(LastMessage()->CancelButtonLabel()->Text(), "Cancel");
  // Cancelling must leave the run in place: the scene is still the dungeon half a second later,
  // and the entrance can be tapped again.
  LastMessage()->OnCancelButtonPressed();
  Advance(0.5f);
  EXPECT_EQ(eng::SceneManager::Instance().CurrentName(), "Dungeon");
  Engine().Entrance()->OnTileTapped();
  // Set to something other than zero so that the check below shows that leaving the dungeon clears
  // it.
  Game().MagicBonusAttack = 4;
  LastMessage()->OnConfirmButtonPressed();
  Advance(0.2f);
  EXPECT_EQ(Game().MagicBonusAttack, 0);
  EXPECT_EQ(eng::SceneManager::Instance().CurrentName(), "MainMenuDungeon");
}

// Every cell hears of dialogs: those of the floor's build and one given a new
// tile since (its old tile, gone, must hear nothing more).
TEST_F(TileKinds, ClosingOneOfTwoDialogsKeepsTheCellsPaused) {
  StartOpenFloor("TheHauntedHouse", 2);
  Replace<ToxicGasTile>(TileTypes::ToxicGas, 17);
  // Gives the replaced cell's old tile time to go before the dialogs open.
  Advance(0.1f);
  auto expectAll = [this](bool open, const char* when) {
    for (int i = 0; i < 40; ++i) EXPECT_EQ(TileAt(i)->AnyPopupOpen(), open) << when << " cell " << i;
  };
  Message m;
  m.Title = "one";
  BasePopup* a = Popups().OpenPopup(PopupsTypes::MessagePopup, m);
  Popups().OpenPopup(PopupsTypes::MessagePopup, m);
  expectAll(true, "two open");
  // Closes the dialog opened first and leaves the later one on top. The cells must go by whether
  // any dialog is left and not by the last close they heard of.
  a->CloseAndDestroy();
  expectAll(true, "one of two closed");
  Popups().OpenPopups().back()->CloseAndDestroy();
  expectAll(false, "both closed");
}

TEST_F(TileKinds, AFailedSaveWhilePickingUpKeepsThePlayGoing) {
  StartOpenFloor("TheHauntedHouse", 2);
  Game().Data().D_Player.D_PlayerPotions = 0;
  auto* potion = Replace<TreasureTile>(TileTypes::Treasure, 12);
  potion->SetTreasureData(GetRecord(TreasureDataIdentifier::Potion));
  ForceReveal(potion);
  // Only the next write fails, so it is armed right before the tap whose pickup triggers the save.
  eng::Files::FailNextWrite(eng::Files::FailStage::Write);
  potion->OnTileTapped();
  Advance(0.5f);
  // Cleared in case the failure was not used up, so that it cannot reach later writes.
  eng::Files::ClearFailure();
  // The failed save costs the player nothing in memory: the potion is counted, the error is logged
  // and the dungeon scene stays.
  EXPECT_EQ(Game().Data().D_Player.D_PlayerPotions, 1);
  EXPECT_TRUE(log_.Contains("saving failed", eng::LogLevel::Error));
  EXPECT_EQ(eng::SceneManager::Instance().CurrentName(), "Dungeon");
}

TEST_F(TileKinds, AScrollIsPickedUpOnceWithoutALimit) {
  StartOpenFloor("TheHauntedHouse", 2);
  // The floor's scene brings its scrolls service, which the scroll cells use.
  ASSERT_NE(ScrollsManager::Instance(), nullptr);
  EXPECT_FALSE(log_.Contains("built without one"));
  Game().Data().D_Player.ScrollCount_Fire = 40;
  auto* scroll = Replace<ScrollTile>(TileTypes::Scroll, 12);
  scroll->SetScrollDataRecord(GetRecord(ScrollDataIdentifier::Fire));
  ForceReveal(scroll);
  ClearSounds();
  scroll->OnTileTapped();
  scroll->OnTileTapped();
  // One scroll comes on top of a stock of 40: there is no carry limit as there is for potions, and
  // the second tap adds nothing.
  EXPECT_EQ(Game().Data().D_Player.ScrollCount_Fire, 41);
  EXPECT_EQ(Plays("ParcheminPickup"), 1);
  EXPECT_TRUE(scroll->Collected());
  // The kind of a new scroll cell follows the draw's bands.
  EXPECT_EQ(ScrollsManager::KindForDraw(1), ScrollDataIdentifier::Vampirism);
  // Checks the edges of a band: 41 and 45 both give Portal, so the upper end belongs to it, and 46
  // already gives Vision.
  EXPECT_EQ(ScrollsManager::KindForDraw(41), ScrollDataIdentifier::Portal);
  EXPECT_EQ(ScrollsManager::KindForDraw(45), ScrollDataIdentifier::Portal);
  EXPECT_EQ(ScrollsManager::KindForDraw(46), ScrollDataIdentifier::Vision);
  EXPECT_EQ(ScrollsManager::KindForDraw(75), ScrollDataIdentifier::Gold);
}
