// The alchemist and the blacksmith: purchases, limits, labels and the item details panel.

#include "town/TownWorld.h"

// Opens the alchemist or the blacksmith on a prepared player, taps buttons by name and compares
// labels, coins, sounds and saved data with fixed numbers. Veteran sets the coins and SetLevel the
// building level, both before OpenTown and Enter build the shop panel. A purchase made by a tap
// refreshes the labels itself, while a test that writes the player data directly calls UpdateUI
// before it reads them again.
class Shops : public TownWorld {};

TEST_F(Shops, AlchemistSellsUpToTheLimitAndSaves) {
  Veteran(1000);
  auto* alchemist = Enter<TownAlchemist>(OpenTown(), TownBuildingType::Alchemist);
  // The row is held by reference, so its labels can be read again after each purchase without
  // looking them up.
  const auto& potion = alchemist->RowOf(TownItemsRoot::Potion);
  EXPECT_EQ(potion.costLabel->Text(), "30");
  EXPECT_EQ(potion.nameLabel->Text(), "Potion");
  EXPECT_EQ(potion.ownedLabel->Text(), "2 / 3");
  EXPECT_FALSE(potion.maxItemMessage->ActiveSelf());

  // Plays counts from the last clearing, so sounds made while the shop opened do not disturb the
  // count of 1 below.
  ClearSounds();
  TapNamed("PotionButton");
  EXPECT_EQ(Game().Data().D_Player.D_PlayerPotions, 3);
  EXPECT_EQ(Game().Data().D_Player.D_PlayerCoins, 970);
  // Memory and the stored data are checked separately: the purchase itself has to save, as nothing
  // here asks for it.
  EXPECT_EQ(Saved().D_Player.D_PlayerPotions, 3);
  EXPECT_EQ(Saved().D_Player.D_PlayerCoins, 970);
  EXPECT_EQ(Plays("PotionPickup"), 1);
  EXPECT_EQ(potion.ownedLabel->Text(), "3 / 3");
  EXPECT_TRUE(potion.maxItemMessage->ActiveSelf());
  // The owned label is animated by a purchase; after 0.6 s its scale must be back at exactly 1, or
  // repeated purchases would leave it resized.
  Advance(0.6f);
  EXPECT_EQ(potion.ownedLabel->Rect().localScale, (eng::Vec2{1.0f, 1.0f}));

  // At the limit nothing is bought and nothing is said.
  ClearSounds();
  TapNamed("PotionButton");
  EXPECT_EQ(Game().Data().D_Player.D_PlayerCoins, 970);
  EXPECT_EQ(Plays("PotionPickup"), 0);
  // The one popup is the town itself, so a tap at the limit opened no message on top of it.
  EXPECT_EQ(Popups().OpenPopups().size(), 1u);

  TapNamed("TonicButton");
  EXPECT_EQ(Game().Data().D_Player.D_PlayerTonics, 2);
  // The tonic costs 40: 970 - 40 = 930.
  EXPECT_EQ(Game().Data().D_Player.D_PlayerCoins, 930);

  TapNamed("SierumButton");
  EXPECT_EQ(Game().Data().D_Player.D_PlayerBaseLife, 55);
  EXPECT_EQ(Plays("DrinkPotion"), 1);
  EXPECT_EQ(alchemist->RowOf(TownItemsRoot::Sierum).ownedLabel->Text(), "55 / 80");

  // Too few coins: nothing, the price already in the missing-coins colour.
  Game().Data().D_Player.D_PlayerCoins = 74;
  // The coins were changed behind the shop's back, so the colour follows only after this refresh.
  // 74 is one coin short of the price of 75.
  alchemist->UpdateUI();
  EXPECT_EQ(alchemist->RowOf(TownItemsRoot::Sierum).costLabel->GetColor(), GameColors::Instance()->MissingCoinsColor());
  TapNamed("SierumButton");
  EXPECT_EQ(Game().Data().D_Player.D_PlayerBaseLife, 55);
  EXPECT_EQ(Game().Data().D_Player.D_PlayerCoins, 74);
}

// The 46 coins are chosen to lie between the base price of 45 and the adjusted 47. A colour check
// against the base price would show white here although the purchase is refused.
TEST_F(Shops, CostColourComparesWithThePriceShown) {
  // Level 2 potion: base 45, +5 % = 47. With 46 coins the player cannot pay.
  Veteran(46);
  SetLevel(TownBuildingType::Alchemist, 2);
  auto* alchemist = Enter<TownAlchemist>(OpenTown(), TownBuildingType::Alchemist);
  const auto& potion = alchemist->RowOf(TownItemsRoot::Potion);
  EXPECT_EQ(potion.costLabel->Text(), "47");
  EXPECT_EQ(potion.costLabel->GetColor(), GameColors::Instance()->MissingCoinsColor());
  // Exactly the price is enough: the label turns white at 47 coins, and the tap below spends them
  // down to 0.
  Game().Data().D_Player.D_PlayerCoins = 47;
  alchemist->UpdateUI();
  EXPECT_EQ(potion.costLabel->GetColor(), eng::Color::White());
  TapNamed("PotionButton");
  EXPECT_EQ(Game().Data().D_Player.D_PlayerCoins, 0);
}

// The table is changed from +5 up to 80 to +10 up to 70, so a step or limit fixed in the code
// instead of read from the record would fail. Two purchases go 50, 60, 70 and cost 2 x 75, leaving
// 350 of 500 coins; the third tap changes neither life nor coins.
TEST_F(Shops, SerumRaisesBaseLifeToItsLimit) {
  Boot({{"TownItemsData.csv", {"Raises your maximum life by 5 for good.,Alchemist,75,1,0,5,80",
                               "Raises your maximum life by 10 for good.,Alchemist,75,1,0,10,70"}}});
  // The town template is registered again after Boot and before OpenTown, which needs it to create
  // the popup.
  TownPopup::RegisterTemplate();
  Veteran(500);
  auto* alchemist = Enter<TownAlchemist>(OpenTown(), TownBuildingType::Alchemist);
  const auto& serum = alchemist->RowOf(TownItemsRoot::Sierum);
  EXPECT_EQ(serum.ownedLabel->Text(), "50 / 70");
  ClearSounds();
  TapNamed("SierumButton");
  EXPECT_EQ(Game().Data().D_Player.D_PlayerBaseLife, 60);
  EXPECT_EQ(Game().Data().D_Player.D_PlayerCoins, 425);
  EXPECT_EQ(serum.ownedLabel->Text(), "60 / 70");
  TapNamed("SierumButton");
  EXPECT_EQ(Game().Data().D_Player.D_PlayerBaseLife, 70);
  TapNamed("SierumButton");
  EXPECT_EQ(Game().Data().D_Player.D_PlayerBaseLife, 70);
  EXPECT_EQ(Game().Data().D_Player.D_PlayerCoins, 350);
  EXPECT_TRUE(serum.maxItemMessage->ActiveSelf());
}

// Each case puts the player exactly at the limit of the current forge level and tries one more
// upgrade. Below level 5 a better forge would help, so a message says so; at level 5 nothing is
// left to build and only the maximum label shows.
TEST_F(Shops, BlacksmithUpgradesAndSaysWhenTheForgeIsTooLow) {
  struct Case {
    TownItemsRoot root;
    int forgeLevel;
    bool dialog;
  };
  const Case cases[] = {{TownItemsRoot::Shield, 3, true}, {TownItemsRoot::Shield, 5, false},
                        {TownItemsRoot::Sword, 3, true}, {TownItemsRoot::Sword, 4, true},
                        {TownItemsRoot::Sword, 5, false}};
  for (const Case& c : cases) {
    Boot({});
    TownPopup::RegisterTemplate();
    Veteran(100000);
    SetLevel(TownBuildingType::Blacksmith, c.forgeLevel);
    // The limit comes from the record of this forge level, so the case follows the table. For the
    // shield at forge 3 it is 16.
    const int limit = RecordsHelper::GetTownItem(c.root, c.forgeLevel)->MaxCarry();
    // The reference is taken after Boot, since each case starts the game anew.
    PlayerData& player = Game().Data().D_Player;
    (c.root == TownItemsRoot::Sword ? player.D_PlayerAttack : player.D_PlayerDefense) = limit;
    auto* smith = Enter<TownBlacksmith>(OpenTown(), TownBuildingType::Blacksmith);
    TapNamed(c.root == TownItemsRoot::Sword ? "UpgradeAttackButton" : "UpgradeDefenseButton");
    // With 100000 coins a lack of money cannot be what stops the purchase.
    EXPECT_EQ(player.D_PlayerCoins, 100000) << "nothing is paid at the limit";
    MessagePopup* message = TopMessage();
    // Both directions are checked: a missing message fails where one is due, and an unexpected one
    // fails at the top level.
    ASSERT_EQ(message != nullptr, c.dialog) << EnumName(c.root) << " at forge " << c.forgeLevel;
    if (message != nullptr) {
      EXPECT_EQ(message->TitleLabel()->Text(), "The Blacksmith level is too low.");
      EXPECT_EQ(message->BodyLabel()->Text(), c.root == TownItemsRoot::Sword
                                                  ? "Level up this building to be able to upgrade your Sword"
                                                  : "Level up this building to be able to upgrade your Shield");
    }
    EXPECT_TRUE((c.root == TownItemsRoot::Sword ? smith->SwordMaxItemMessage() : smith->DefenseMaxItemMessage())->ActiveSelf());
  }
}

TEST_F(Shops, BlacksmithLabelsPicturesAndPurchases) {
  Veteran(1000);
  auto* smith = Enter<TownBlacksmith>(OpenTown(), TownBuildingType::Blacksmith);
  EXPECT_EQ(smith->SwordCostLabel()->Text(), "80");
  EXPECT_EQ(smith->CurrentAttackLabel()->Text(), "3");
  EXPECT_EQ(smith->UpgradedAttackLabel()->Text(), "4");
  EXPECT_EQ(smith->ShieldCostLabel()->Text(), "30");
  EXPECT_EQ(smith->UpgradedDefenseLabel()->Text(), "3");

  ClearSounds();
  TapNamed("UpgradeAttackButton");
  TapNamed("UpgradeDefenseButton");
  EXPECT_EQ(Game().Data().D_Player.D_PlayerAttack, 4);
  EXPECT_EQ(Game().Data().D_Player.D_PlayerDefense, 3);
  // One sword step at 80 and one shield step at 30: 1000 - 110 = 890.
  EXPECT_EQ(Game().Data().D_Player.D_PlayerCoins, 890);
  EXPECT_EQ(Saved().D_Player.D_PlayerAttack, 4);
  EXPECT_EQ(Plays("WeaponPurchase"), 1);
  EXPECT_EQ(Plays("ShieldPickup"), 1);
  EXPECT_EQ(smith->CurrentAttackLabel()->Text(), "4");

  // The pictures follow the attack: one blade per five points.
  Game().Data().D_Player.D_PlayerAttack = 9;
  smith->UpdateUI();
  // Attack 9 and 10 lie on either side of a five-point step (9 / 5 = 1, 10 / 5 = 2), so the
  // current and the upgraded picture have to differ. Values such as 6 and 7 would share one.
  EXPECT_EQ(smith->CurrentSwordImage()->GetTexture(), Game().GetSwordTexture(9));
  EXPECT_EQ(smith->UpgradedSwordImage()->GetTexture(), Game().GetSwordTexture(10));
  EXPECT_NE(smith->CurrentSwordImage()->GetTexture(), smith->UpgradedSwordImage()->GetTexture());

  // Past the top band: 1000 and "Max".
  Game().Data().D_Player.D_PlayerCoins = 5000;
  Game().Data().D_Player.D_PlayerAttack = 50;
  Game().Data().D_Player.D_PlayerDefense = 35;
  smith->UpdateUI();
  EXPECT_EQ(smith->SwordCostLabel()->Text(), "1000");
  EXPECT_EQ(smith->UpgradedAttackLabel()->Text(), "Max");
  EXPECT_EQ(smith->UpgradedDefenseLabel()->Text(), "Max");
  // White because 5000 coins cover the 1000 shown.
  EXPECT_EQ(smith->SwordCostLabel()->GetColor(), eng::Color::White());
}

TEST_F(Shops, ItemDetailsShowEveryLevelAndCloseAtAnyTouch) {
  Veteran(10);
  SetLevel(TownBuildingType::Blacksmith, 3);
  TownPopup* town = OpenTown();
  auto* smith = Enter<TownBlacksmith>(town, TownBuildingType::Blacksmith);
  (void)smith;
  TapNamed("ItemInfo_Shield");
  TownItemInfo* info = town->ItemInfo();
  ASSERT_TRUE(info->IsActiveInHierarchy());
  // Record names count from 0 while building levels count from 1, so forge level 3 gives Shield2
  // and alchemist level 1 gives Potion0 further down.
  EXPECT_EQ(info->ItemData()->Identifier(), TownItemsDataIdentifier::Shield2);
  EXPECT_EQ(info->NameLabel()->Text(), "Shield");
  EXPECT_TRUE(log_.Contains("SHOP --- Purchased id: Shield2"));
  // What the blacksmith asks at each level (adjustment per whole hundred), not the alchemist's rounding.
  const char* prices[] = {"30", "60", "120", "230", "410"};
  // For the shield the carry limit and the power are the same numbers, so one list serves both
  // checks below.
  const char* limits[] = {"6", "10", "16", "24", "35"};
  for (int level = 1; level <= 5; ++level) {
    EXPECT_EQ(info->PriceLabel(level)->Text(), prices[level - 1]) << level;
    EXPECT_EQ(info->MaxCarryLabel(level)->Text(), limits[level - 1]) << level;
    EXPECT_EQ(info->PowerLabel(level)->Text(), limits[level - 1]) << level;
    EXPECT_EQ(info->LevelMarker(level)->ActiveSelf(), level == 3) << level;
  }
  EXPECT_EQ(info->ItemImage()->GetTexture(), Game().ImagesManager().GetTexture("Shield", "Town"));

  // A touch on the panel itself, or far from it, closes it and nothing else.
  eng::Input::Tap({540.0f, 960.0f});
  EXPECT_FALSE(info->IsActiveInHierarchy());
  // Defence still 2 shows that the closing touch did not also reach an upgrade button beneath the
  // panel.
  EXPECT_EQ(Game().Data().D_Player.D_PlayerDefense, 2);
  TapNamed("ItemInfo_Sword");
  ASSERT_TRUE(info->IsActiveInHierarchy());
  // The sword at attack 3 sits below every band: each forge level's plain base price.
  const char* swords[] = {"80", "150", "270", "800", "5200"};
  for (int level = 1; level <= 5; ++level) EXPECT_EQ(info->PriceLabel(level)->Text(), swords[level - 1]) << level;
  eng::Input::Tap({20.0f, 20.0f});
  EXPECT_FALSE(info->IsActiveInHierarchy());
  // The touch outside is used up by the details panel; the town below it must not take it as its
  // own signal to close.
  EXPECT_TRUE(town->IsOpen());

  TapNamed("CloseTownBuildingsButton");
  Advance(0.3f);
  // The same details panel serves both shops, so the earlier pointer stays in use. Its marker has
  // to move from the forge's level 3 to the alchemist's level 1.
  Enter<TownAlchemist>(town, TownBuildingType::Alchemist);
  TapNamed("ItemInfo_Potion");
  EXPECT_EQ(info->ItemData()->Identifier(), TownItemsDataIdentifier::Potion0);
  EXPECT_TRUE(info->LevelMarker(1)->ActiveSelf());
}
