// Prices of the town: the formulas with their worked numbers, the sword's bands
// over the shipped shop table, and buying building levels.

#include "town/TownPrices.h"
#include "town/TownWorld.h"

TEST(TownPriceRules, FormulasRoundAsTheShopsDo) {
  struct Case {
    // A positive discount raises the price and a negative one lowers it: 100 with 25 costs 125.
    int base, discount, alchemist, shield;
  };
  // The alchemist takes the discount as a percentage of the base, rounding halves to even. The
  // shield multiplies it by the whole hundreds in the base, so a base below 100 never changes: 80
  // / 100 = 0.
  const Case cases[] = {
      {150, -10, 135, 140},  // 15 off; the shield counts whole hundreds: 150 / 100 = 1
      {50, 5, 52, 50},       // 2.5 rounds to the even 2
      {100, 25, 125, 125},
      {30, 5, 32, 30},       // 1.5 rounds to 2
      {250, 10, 275, 270},   // 250 / 100 = 2, 2 x 10
      {80, 0, 80, 80},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TownPrices::AlchemistPrice(c.base, c.discount), c.alchemist) << c.base << " " << c.discount;
    EXPECT_EQ(TownPrices::ShieldPrice(c.base, c.discount), c.shield) << c.base << " " << c.discount;
  }
  // Each step costs 2000 more than the last, starting from 3000. Level 5 is missing because it
  // cannot be raised.
  const int levelUp[][2] = {{1, 3000}, {2, 5000}, {3, 7000}, {4, 9000}};
  for (const auto& [level, cost] : levelUp) EXPECT_EQ(TownPrices::LevelUpCost(level), cost) << level;
}

// Adds nothing to TownWorld but gives these tests a suite of their own. The trailing underscore
// keeps the name apart from TownPrices, which holds the formulas.
class TownPrices_ : public TownWorld {};

TEST_F(TownPrices_, SwordPriceFollowsTheBandOfTheAttack) {
  // Shipped swords: limits 7/12/20/32/50, band adjustments 0/20/40/60/80, base 80/150/270/800/5200.
  struct Case {
    int forgeLevel, attack, price;
  };
  // A limit belongs to the band above it: attack 11 is in the second band, 12 in the third. The
  // premium is the whole hundreds of the base times the band's adjustment. Forge 5 with attack 12
  // gives 52 x 40 = 2080, so 5200 + 2080 = 7280. From attack 50 on the price is a flat 1000, the
  // same at forge 2 and forge 5.
  const Case cases[] = {
      {1, 3, 80},      {1, 6, 80},       {1, 7, 80},  // 80 / 100 = 0: no premium at the first forge
      {2, 3, 150},     {2, 6, 150},      {2, 7, 170}, {2, 11, 170}, {2, 12, 190},
      {2, 20, 210},    {2, 32, 230},     {2, 49, 230}, {2, 50, 1000}, {5, 3, 5200},
      {5, 12, 7280},   {5, 49, 9360},    {5, 50, 1000}, {5, 120, 1000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TownPrices::SwordPrice(c.attack, c.forgeLevel), c.price) << "forge " << c.forgeLevel << " attack " << c.attack;
  }
}

TEST_F(TownPrices_, LevelUpNeedsTheWholePriceAndStopsAtFive) {
  struct Case {
    int level, coins;
    bool bought;
    int coinsAfter;
  };
  // Pairs around the price: 2999 fails and 3000 is enough at level 1, and likewise 8999 and 9000
  // at level 4. At level 5 no sum buys anything.
  const Case cases[] = {{1, 2999, false, 2999}, {1, 3000, true, 0}, {4, 9000, true, 0}, {4, 8999, false, 8999},
                        {5, 100000, false, 100000}};
  for (const Case& c : cases) {
    Boot({});
    TownPopup::RegisterTemplate();
    Veteran(c.coins);
    SetLevel(TownBuildingType::Alchemist, c.level);
    auto* alchemist = Enter<TownAlchemist>(OpenTown(), TownBuildingType::Alchemist);
    ClearSounds();
    TapNode(alchemist->LevelUpButton());
    const int expected = c.bought ? c.level + 1 : c.level;
    EXPECT_EQ(Game().GetBuildingLevel(TownBuildingType::Alchemist), expected) << c.level << " " << c.coins;
    EXPECT_EQ(Game().Data().D_Player.D_PlayerCoins, c.coinsAfter);
    // SetLevel raises the level in memory only. Without a purchase the file therefore still holds
    // 1, even when the running game is at level 4 or 5.
    EXPECT_EQ(Saved().D_Town.D_AlchemistLevel, c.bought ? expected : 1) << "a level is saved at once";
    // The click sounds once whether or not the purchase goes through.
    EXPECT_EQ(Plays("Button"), 1);
    EXPECT_EQ(alchemist->LevelUpParticle()->IsPlaying(), c.bought);
    EXPECT_EQ(alchemist->BuildingLevelLabel()->Text(), std::to_string(expected));
  }
}

TEST_F(TownPrices_, PanelShowsCostThenMaxAndTheLevelUpShow) {
  Veteran(9000);
  SetLevel(TownBuildingType::Wizard, 4);
  auto* wizard = Enter<TownWizard>(OpenTown(), TownBuildingType::Wizard);
  EXPECT_EQ(wizard->LevelUpCostLabel()->Text(), "9000");
  EXPECT_EQ(wizard->LevelUpCostLabel()->GetColor(), eng::Color::White()) << "exactly enough coins can pay";
  EXPECT_EQ(wizard->LevelUpDescriptionLabel()->Text(), "Upgrade the Wizard building level");
  EXPECT_EQ(wizard->BuildingLevelBg()->GetColor(), GameColors::Instance()->GetLevelColor(4));

  // Spends the 9000 coins on the last step, from 4 to 5. The checks that follow expect the colours
  // of the new level, not of the one paid from.
  TapNode(wizard->LevelUpButton());
  EXPECT_EQ(wizard->LevelUpCostLabel()->Text(), "-");
  EXPECT_EQ(wizard->LevelUpDescriptionLabel()->Text(), "Max level reached!");
  EXPECT_EQ(wizard->BuildingLevelBg()->GetColor(), GameColors::Instance()->GetLevelColor(5));
  EXPECT_EQ(wizard->LevelUpAnimator()->CurrentTrigger(), "ShopLevelUpTrigger");
  EXPECT_TRUE(wizard->FireballTop()->IsPlaying());
  EXPECT_EQ(wizard->FireballTop()->Settings().startColor, GameColors::Instance()->GetLevelColor(5));
  // Long enough for the whole show to end, so fireballs and label must be back at rest.
  Advance(2.6f);
  EXPECT_FALSE(wizard->FireballTop()->IsPlaying());
  EXPECT_FALSE(wizard->FireballBot()->IsPlaying());
  EXPECT_EQ(wizard->BuildingLevelLabel()->Rect().localScale, (eng::Vec2{1.0f, 1.0f})) << "the shake ends at rest";

  // With coins to spare, a refused tap can only be due to the level limit.
  Game().Data().D_Player.D_PlayerCoins = 50000;
  TapNode(wizard->LevelUpButton());
  EXPECT_EQ(Game().GetBuildingLevel(TownBuildingType::Wizard), 5);
  EXPECT_EQ(Game().Data().D_Player.D_PlayerCoins, 50000);

  // Short of the price the cost turns to the missing-coins colour.
  SetLevel(TownBuildingType::Hunter, 1);
  Game().Data().D_Player.D_PlayerCoins = 2999;
  // The coins were changed directly in the data, so the panel is told to refresh. 2999 is one
  // short of the 3000 for level 1.
  wizard->Town()->Hunter()->UpdateUI();
  EXPECT_EQ(wizard->Town()->Hunter()->LevelUpCostLabel()->GetColor(), GameColors::Instance()->MissingCoinsColor());
}

TEST_F(TownPrices_, CoinTalentDoesNotDiscountPayments) {
  Veteran(3000);
  // The talent pays extra on bounties. If it also touched this payment, the 3000 coins would not
  // come out at exactly 0.
  Game().Data().D_Town.D_TalentLevelFour = 10;
  auto* hunter = Enter<TownHunter>(OpenTown(), TownBuildingType::Hunter);
  TapNode(hunter->LevelUpButton());
  EXPECT_EQ(Game().GetBuildingLevel(TownBuildingType::Hunter), 2);
  EXPECT_EQ(Game().Data().D_Player.D_PlayerCoins, 0);
}
