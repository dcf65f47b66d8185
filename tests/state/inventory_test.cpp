/*
 * Runs Inventory against the fixture's shop, where every change passes through the player data
 * that Persistent owns and, on success, ends up in the save file. SetUp starts the service first
 * and then adds the inventory and the talents node beside it. The tests put a count straight into
 * the player data, call the inventory, and compare the returned bool, the new count, the log and
 * sometimes the file. Talents, preference flags and the reloading of the shop table are covered
 * here as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "state/Inventory.h"
#include "state/PPrefs.h"
#include "state/SaveFile.h"
#include "state/TalentsManager.h"
#include "StateFixture.h"

namespace {

// Fixture shop: potions carry 3 / 5 / 7 at alchemist levels 1 / 2 / 3, tonics 2,
// a serum of Power 10 up to 55 base life; shields 4, swords 6 and stones 1 at the blacksmith.
class InventoryTest : public StateFixture {
 protected:
  void SetUp() override {
    StateFixture::SetUp();
    Start();
    inventory_ = eng::SceneManager::Instance().Root().AddChild<Inventory>();
    talents_ = eng::SceneManager::Instance().Root().AddChild<TalentsManager>();
  }
  // Fetched anew on each call, so a test reads the tree the service holds at that moment.
  PlayerData& Player() { return persistent_->Data().D_Player; }
  Inventory* inventory_ = nullptr;
  TalentsManager* talents_ = nullptr;
};

TEST_F(InventoryTest, AddingStopsAtTheLimitOfTheCurrentBuildingLevel) {
  ASSERT_EQ(Inventory::Instance(), inventory_);
  Player().D_PlayerPotions = 2;
  // Only one of the five fits, since 2 + 5 is cut to the level 1 limit of 3. A partly stored
  // purchase still counts as success; the add at the full limit below returns false.
  EXPECT_TRUE(inventory_->AddItem(TownItemsRoot::Potion, 5));
  EXPECT_EQ(Player().D_PlayerPotions, 3);
  EXPECT_TRUE(log_.Contains("Potion successully added"));
  EXPECT_EQ(SaveFile::Read(savePath_)->D_Player.D_PlayerPotions, 3);
  EXPECT_FALSE(inventory_->AddItem(TownItemsRoot::Potion, 1));
  EXPECT_FALSE(inventory_->CanCarry(TownItemsRoot::Potion, true));

  // The blacksmith does not sell potions; the alchemist does.
  persistent_->IncreaseBuildingLevel(TownBuildingType::Blacksmith);
  EXPECT_EQ(inventory_->GetMaxCarry(TownItemsRoot::Potion), 3);
  persistent_->IncreaseBuildingLevel(TownBuildingType::Alchemist);
  EXPECT_EQ(inventory_->GetMaxCarry(TownItemsRoot::Potion), 5);
  EXPECT_TRUE(inventory_->CanCarry(TownItemsRoot::Potion));
  persistent_->IncreaseBuildingLevel(TownBuildingType::Alchemist);
  EXPECT_EQ(inventory_->GetMaxCarry(TownItemsRoot::Potion), 7);
}

TEST_F(InventoryTest, EachFamilyHoldsItsOwnValue) {
  struct Case {
    TownItemsRoot root;
    // A pointer to member lets one loop set and check a different counter for each family.
    int PlayerData::*held;
    int start;
    int quantity;
    int expected;
  };
  // Serums raise base life by their Power: 40 becomes 50, but 50 would become 60 and is cut to 55.
  // Ten swords on top of 3 stop at the limit of 6.
  const std::vector<Case> cases = {
      {TownItemsRoot::Tonic, &PlayerData::D_PlayerTonics, 0, 1, 1},
      {TownItemsRoot::Sierum, &PlayerData::D_PlayerBaseLife, 50, 1, 55},
      {TownItemsRoot::Sierum, &PlayerData::D_PlayerBaseLife, 40, 1, 50},
      {TownItemsRoot::Shield, &PlayerData::D_PlayerDefense, 2, 1, 3},
      {TownItemsRoot::Sword, &PlayerData::D_PlayerAttack, 3, 10, 6},
      {TownItemsRoot::Stone, &PlayerData::D_PlayerStones, 0, 1, 1},
  };
  for (const auto& c : cases) {
    Player().*c.held = c.start;
    EXPECT_TRUE(inventory_->AddItem(c.root, c.quantity)) << EnumName(c.root);
    EXPECT_EQ(Player().*c.held, c.expected) << EnumName(c.root) << " from " << c.start;
  }
  // 11 is outside the item roots the shop knows, so it is refused instead of being booked on some
  // counter.
  EXPECT_FALSE(inventory_->CanCarry(static_cast<TownItemsRoot>(11)));
  EXPECT_FALSE(inventory_->AddItem(static_cast<TownItemsRoot>(11), 1));
}

TEST_F(InventoryTest, RemovingNeverGoesBelowZeroAndSerumsStay) {
  int verified = 0;
  // The event fires after a verified save, so the counter shows whether a refused removal still
  // wrote the file.
  Persistent::OnDataVerified.Subscribe([&] { ++verified; });
  Player().D_PlayerPotions = 0;
  EXPECT_FALSE(inventory_->RemoveItem(TownItemsRoot::Potion, 1));
  EXPECT_EQ(verified, 0);
  EXPECT_FALSE(inventory_->RemoveItem(TownItemsRoot::Sierum, 1));
  EXPECT_FALSE(inventory_->RemoveItem(static_cast<TownItemsRoot>(11), 1));

  Player().D_PlayerTonics = 2;
  // Taking exactly what is held is allowed: 2 - 2 leaves 0 and causes a single save.
  EXPECT_TRUE(inventory_->RemoveItem(TownItemsRoot::Tonic, 2));
  EXPECT_EQ(Player().D_PlayerTonics, 0);
  EXPECT_EQ(verified, 1);
  EXPECT_TRUE(log_.Contains("Tonic successully removed"));
}

TEST_F(InventoryTest, QuantitiesOfZeroOrLessAndNegativeWoundsAreRefused) {
  Player().D_PlayerPotions = 1;
  Player().D_PlayerTonics = 1;
  // The last value is INT_MIN, spelled as a subtraction because 2147483648 does not fit an int. It
  // has no positive counterpart, so code that negates the quantity would overflow.
  for (const int quantity : {0, -1, -2147483647 - 1}) {
    SCOPED_TRACE(quantity);
    // Without this, the messages of the previous quantity would satisfy the checks.
    log_.Clear();
    EXPECT_FALSE(inventory_->AddItem(TownItemsRoot::Potion, quantity));
    EXPECT_FALSE(inventory_->RemoveItem(TownItemsRoot::Tonic, quantity));
    EXPECT_EQ(Player().D_PlayerPotions, 1);
    EXPECT_EQ(Player().D_PlayerTonics, 1);
    EXPECT_TRUE(log_.Contains("AddItem refused a quantity of " + std::to_string(quantity), eng::LogLevel::Error));
    EXPECT_TRUE(log_.Contains("RemoveItem refused", eng::LogLevel::Error));
  }
  // Far more than the maximum, so life is full whatever the base life is, and the later checks can
  // be relative to it.
  persistent_->AddLife(1000);
  const int life = persistent_->CurrentPlayerLife();
  persistent_->RemoveLife(10);
  EXPECT_TRUE(persistent_->RemoveLife(-50));
  EXPECT_EQ(persistent_->CurrentPlayerLife(), life - 10) << "a negative wound heals nothing";
  EXPECT_TRUE(log_.Contains("RemoveLife refused a negative amount: -50", eng::LogLevel::Error));
}

TEST_F(InventoryTest, TalentsAreActiveWhenChosenInAnyTier) {
  ASSERT_EQ(TalentsManager::Instance(), talents_);
  // -1 is what an empty slot holds, so asking for it must not match the empty slots.
  for (int i = -1; i < 15; ++i) EXPECT_FALSE(talents_->IsTalentActive(i)) << i;
  // Talents come three to a tier, counted from 0: 7 / 3 = 2 is the third tier and 13 / 3 = 4 the
  // fifth.
  persistent_->Data().D_Town.D_TalentLevelThree = 7;
  persistent_->Data().D_Town.D_TalentLevelFive = 13;
  for (int i = 0; i < 15; ++i) EXPECT_EQ(talents_->IsTalentActive(i), i == 7 || i == 13) << i;
}

TEST_F(InventoryTest, FlagsLiveInThePreferenceStoreAcrossRuns) {
  const auto prefsFile = folder_ / "prefs.txt";
  eng::Prefs::Instance().Open(prefsFile);
  eng::Prefs::Instance().DeleteAll();
  EXPECT_FALSE(PPrefs::IsFlagTriggered(PPrefs::EPlayerPrefCode::ThiefTile));
  PPrefs::TriggerFlag(PPrefs::EPlayerPrefCode::ThiefTile);
  EXPECT_TRUE(PPrefs::IsFlagTriggered(PPrefs::EPlayerPrefCode::ThiefTile));
  // A flag is stored under its enum name as the integer 1.
  EXPECT_EQ(eng::Prefs::Instance().GetInt("ThiefTile"), 1);
  EXPECT_FALSE(PPrefs::IsFlagTriggered(PPrefs::EPlayerPrefCode::BombTile));
  eng::Prefs::Instance().SetInt("BombTile", 2);
  EXPECT_FALSE(PPrefs::IsFlagTriggered(PPrefs::EPlayerPrefCode::BombTile)) << "only 1 means set";

  // The next run opens the same store.
  eng::Prefs::Instance().Close();
  // With the store closed a flag reads as unset, so the later true can only come from the reopened
  // file.
  EXPECT_FALSE(PPrefs::IsFlagTriggered(PPrefs::EPlayerPrefCode::ThiefTile));
  eng::Prefs::Instance().Open(prefsFile);
  EXPECT_TRUE(PPrefs::IsFlagTriggered(PPrefs::EPlayerPrefCode::ThiefTile));
  EXPECT_FALSE(PPrefs::IsFlagTriggered(PPrefs::EPlayerPrefCode::ToxicGasTile));
  // The store is a singleton that outlives the test, so it is emptied and closed again.
  eng::Prefs::Instance().DeleteAll();
  eng::Prefs::Instance().Close();
}

}  // namespace

namespace {
// The shop's answers are those of the table loaded now, also after a reload.
TEST_F(InventoryTest, LimitsFollowTheTableLoadedNow) {
  persistent_->IncreaseBuildingLevel(TownBuildingType::Alchemist);
  EXPECT_EQ(inventory_->GetMaxCarry(TownItemsRoot::Potion), 5);
  const std::string fixtures = eng::App::AssetsFolder();
  eng::App::SetAssetsFolder(GH_TEST_ASSETS);
  // Drops the loaded tables; the next question to the inventory then reads from the folder set
  // above.
  ModelManager::Reset();
  EXPECT_EQ(inventory_->GetMaxCarry(TownItemsRoot::Potion), 4) << "the shipped shop carries 4 at level 2";
  // The assets folder is shared by the whole process, so it has to be put back for later tests.
  eng::App::SetAssetsFolder(fixtures);
  ModelManager::Reset();
  EXPECT_EQ(inventory_->GetMaxCarry(TownItemsRoot::Potion), 5);
}
}  // namespace
