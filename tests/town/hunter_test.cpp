// The bounty hunter: tile states, targets, rewards, level locks and the footer.

#include "data/EnemyDataRecord.h"
#include "town/TownWorld.h"

class Hunter : public TownWorld {
 protected:
  // Goes in through the building's button, so a test calls Veteran first; a locked town would
  // answer with a message. The result is null if the building is not a TownHunter.
  TownHunter* OpenHunter() { return Enter<TownHunter>(OpenTown(), TownBuildingType::Hunter); }
};

TEST_F(Hunter, EveryKindHasATileInAGridThatFitsTheScreen) {
  Veteran(0);
  TownHunter* hunter = OpenHunter();
  const auto enemies = RecordsHelper::GetAllEnemies();
  // Asserted, not just expected, because the loop below indexes into the tiles.
  ASSERT_EQ(hunter->BountyItems().size(), 33u);
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    EXPECT_EQ(hunter->BountyItems()[i]->BountyId(), enemies[i]->Identifier()) << "identifier order";
  }
  for (const char* boss : {"Bounty_Scarecrow", "Bounty_SpiderQueen", "Bounty_FireDragon", "Bounty_Executioner",
                           "Bounty_VoidKing"}) {
    EXPECT_NE(Find(boss), nullptr) << boss;
  }
  for (BountyItem* item : hunter->BountyItems()) {
    const eng::Rect r = item->CanvasRect();
    // On the 1080 wide screen this leaves a margin of 40 on both sides, and 1000 for the grid.
    EXPECT_TRUE(r.Left() >= 40.0f && r.Top() >= 0.0f && r.Right() <= 1040.0f && r.Bottom() <= 1920.0f) << item->Name();
    EXPECT_GE(r.Size().x, 120.0f);
    // The lookup must return this very tile, so a hidden tile or another element of the same name
    // above it fails the test.
    EXPECT_EQ(eng::Input::FindTopmostByName(item->Name()), item) << "visible and on top";
  }
  // Y grows downwards, so the last tile ends above the footer when its bottom is the smaller
  // number.
  EXPECT_LT(hunter->BountyItems().back()->CanvasRect().Bottom(), hunter->FooterDefaultText()->CanvasRect().Top());
  EXPECT_TRUE(hunter->FooterDefaultText()->ActiveSelf());
  EXPECT_FALSE(hunter->FooterContainer()->ActiveSelf());
}

TEST_F(Hunter, TileStatesFollowKillsCollectionsAndLevel) {
  // Rats: targets 10/30/60/120/250, 3 coins each.
  struct Case {
    // Kills are a running total. The number of rewards already collected picks the target: 0 gives
    // 10, 1 gives 30, 4 gives 250, and 5 is past the last one and gives 9999.
    int kills, collected, hunterLevel;
    BountyItem::EBountyState state;
    int target;
    bool yellow, lock, collect;
  };
  using S = BountyItem::EBountyState;
  // A reached target can be collected while the collected count is below the hunter's level. With
  // 30 kills and 1 collected, level 1 is locked and level 2 can collect. At 29 kills the target of
  // 30 is missed by one, so the level does not matter.
  const Case cases[] = {
      {9, 0, 1, S::NotEnoughBounties, 10, false, false, false},
      {10, 0, 1, S::CanCollect, 10, true, false, true},
      {30, 1, 1, S::CanCollectButLockedByLevel, 30, true, true, false},
      {30, 1, 2, S::CanCollect, 30, true, false, true},
      {29, 1, 2, S::NotEnoughBounties, 30, false, false, false},
      {250, 4, 5, S::CanCollect, 250, true, false, true},
      {10000, 5, 5, S::CanCollectButLockedByLevel, 9999, true, true, false},
      {260, 5, 5, S::NotEnoughBounties, 9999, false, false, false},
  };
  for (const Case& c : cases) {
    // Each case needs a new game: SetLevel can only raise a level and Kills adds to the count, so
    // values from the case before would carry over.
    Boot({});
    TownPopup::RegisterTemplate();
    Veteran(0);
    SetLevel(TownBuildingType::Hunter, c.hunterLevel);
    Kills(EnemyDataIdentifier::Rat, c.kills, c.collected);
    BountyItem* rat = OpenHunter()->ItemFor(EnemyDataIdentifier::Rat);
    const std::string what = std::to_string(c.kills) + " kills, " + std::to_string(c.collected) + " collected, level " +
                             std::to_string(c.hunterLevel);
    EXPECT_EQ(rat->State(), c.state) << what;
    EXPECT_EQ(rat->CurrentTarget(), c.target) << what;
    // Three coins a kill: a target of 10 pays 30, and 9999 would pay 29997.
    EXPECT_EQ(rat->CoinsReward(), c.target * 3) << what;
    // Yellow is tested as any colour other than the dark one of a tile whose target is not
    // reached.
    EXPECT_EQ(rat->Background()->GetColor() != (eng::Color{0.02f, 0.02f, 0.03f, 1.0f}), c.yellow) << what;
    EXPECT_EQ(rat->LockMark()->ActiveSelf(), c.lock) << what;
    EXPECT_EQ(rat->CollectMark()->ActiveSelf(), c.collect) << what;
    EXPECT_TRUE(rat->CountBadge()->ActiveSelf());
    EXPECT_EQ(rat->CountLabel()->Text(), std::to_string(c.kills));
    // The spin follows the reached target, not the right to collect, so a tile locked by level
    // spins as well.
    EXPECT_EQ(rat->IsSpinning(), c.yellow) << what;
    if (c.collect) {
      EXPECT_EQ(rat->RewardLabel()->Text(), std::to_string(c.target * 3) + " coins");
    }
  }
}

TEST_F(Hunter, CollectingPaysTheRewardAndMovesToTheNextTarget) {
  for (bool coinTalent : {false, true}) {
    // The changed row raises the rats' pay from 3 to 5 coins a kill. The first target then pays 10
    // x 5 = 50, and the talent's extra 5 is a whole number.
    Boot({{"EnemyData.csv", {"The Bounty Hunter,10,30,60,120,250,3,2", "The Bounty Hunter,10,30,60,120,250,5,2"}}});
    TownPopup::RegisterTemplate();
    Veteran(0);
    if (coinTalent) Game().Data().D_Town.D_TalentLevelFour = 10;
    Kills(EnemyDataIdentifier::Rat, 10);
    TownHunter* hunter = OpenHunter();
    BountyItem* rat = hunter->ItemFor(EnemyDataIdentifier::Rat);
    // The label shows 50 in both runs; the talent's extra coins appear only in what is paid out.
    EXPECT_EQ(rat->RewardLabel()->Text(), "50 coins");
    TapNamed("Bounty_Rat");
    EXPECT_EQ(Game().Data().D_Player.D_PlayerCoins, coinTalent ? 55 : 50);
    // Read from disk right after the tap, with no other step that could have caused the save.
    const GameData saved = Saved();
    EXPECT_EQ(saved.D_Player.D_PlayerCoins, coinTalent ? 55 : 50) << "the coins reach the file with the count";
    ASSERT_EQ(saved.D_Bounties.size(), 1u);
    EXPECT_EQ(saved.D_Bounties[0].D_CollectedCount, 1);
    EXPECT_EQ(saved.D_Bounties[0].D_BountyCount, 10) << "kills are never spent";
    // One collection moves the target from 10 to 30. The 10 kills stay, so the tile is short again
    // and stops spinning.
    EXPECT_EQ(rat->CurrentTarget(), 30);
    EXPECT_EQ(rat->State(), BountyItem::EBountyState::NotEnoughBounties);
    EXPECT_FALSE(rat->IsSpinning());
    EXPECT_TRUE(rat->CollectParticle()->IsPlaying());
    EXPECT_EQ(hunter->PlayerCoinsLabel()->Text(), std::to_string(coinTalent ? 55 : 50));
    EXPECT_EQ(hunter->FooterText()->Text(), "Hunt 10 of these creatures to gain 50 coins!")
        << "the footer shows the tile as it was tapped";
  }
}

TEST_F(Hunter, LockedTilesExplainAndUnknownKindsOnlyFillTheFooter) {
  Veteran(0);
  Kills(EnemyDataIdentifier::Rat, 5);
  // One reward is already collected and the hunter is at level 1, so this tile is reached but
  // locked by level. The rats' 5 kills are short of their first target of 10.
  Kills(EnemyDataIdentifier::Fly, 30, 1);
  TownHunter* hunter = OpenHunter();

  TapNamed("Bounty_Ghost");
  EXPECT_EQ(Popups().OpenPopups().size(), 1u) << "a kind never met opens nothing";
  EXPECT_EQ(hunter->FooterName()->Text(), "Unknown");
  EXPECT_EQ(hunter->FooterText()->Text(), "This creature has yet to be discovered.");
  EXPECT_TRUE(hunter->FooterContainer()->ActiveSelf());
  EXPECT_FALSE(hunter->FooterDefaultText()->ActiveSelf());
  BountyItem* ghost = hunter->ItemFor(EnemyDataIdentifier::Ghost);
  EXPECT_FALSE(ghost->CountBadge()->ActiveSelf());
  // The tile must not give an unknown creature away, so its picture has to differ from the real
  // one.
  EXPECT_NE(ghost->BountyImage()->GetTexture(), Game().ImagesManager().GetTexture("Ghost", "Enemies"));

  struct Case {
    const char* tile;
    const char* text;
  };
  const Case cases[] = {
      {"Bounty_Rat", "Defeat more of this type of enemy to collect your bounty!"},
      {"Bounty_Fly", "Your bounty is ready to collect, but the building level is too low.\nLevel up this building to be "
                     "able to collect your reward!"},
  };
  for (const Case& c : cases) {
    TapNamed(c.tile);
    MessagePopup* message = TopMessage();
    ASSERT_NE(message, nullptr) << c.tile;
    EXPECT_EQ(message->TitleLabel()->Text(), "Cannot collect this bounty");
    EXPECT_EQ(message->BodyLabel()->Text(), c.text);
    message->CloseAndDestroy();
    // The closed message must be gone before the next tap, or TopMessage could return the old one.
    Advance(0.4f);
  }
  // The last tile tapped was the fly: a refused tap still fills the footer.
  EXPECT_EQ(hunter->FooterName()->Text(), "Fly");
  EXPECT_EQ(Game().Data().D_Player.D_PlayerCoins, 0);
}

TEST_F(Hunter, ReadyTilesSpinAtThirtyDegreesASecond) {
  Veteran(0);
  Kills(EnemyDataIdentifier::Bat, 50);
  BountyItem* bat = OpenHunter()->ItemFor(EnemyDataIdentifier::Bat);
  // The spin is already running by now, so the checks use the difference from this angle.
  const float start = bat->RotatingBackground()->Rect().rotation;
  Advance(2.0f);
  // Two seconds at 30 degrees is 60, negative for the direction of the turn. The tolerance of 3.5
  // degrees is about 0.12 s of spin.
  EXPECT_NEAR(bat->RotatingBackground()->Rect().rotation - start, -60.0f, 3.5f);
  // Setup runs on a tile that is already spinning. A second spin added to the first would turn 60
  // degrees in the next second and end near -120 instead of -90.
  bat->Setup(EnemyDataIdentifier::Bat);
  Advance(1.0f);
  EXPECT_NEAR(bat->RotatingBackground()->Rect().rotation - start, -90.0f, 3.5f) << "a refresh keeps the one spin";
}
