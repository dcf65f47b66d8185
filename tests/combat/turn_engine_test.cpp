// The fight's turn engine on a real floor: damage rules, critical hits, the
// shield and its cooldown, shield wear, frozen turns, who starts, the boss
// events and the talents.

#include "CombatWorld.h"
#include "ui/menus/TutorialPopup.h"

#include "dungeon/Tile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace {
// The rat's row with its chances and skill replaced.
CombatWorld::TableEdits Rat(int chanceToDamageDefense, int chanceToCrit, int damageToDefense,
                            const std::string& skill = "", int skillStack = 0) {
  // The pair holds the rat's row as it stands and the row that replaces it. Rat(100, 0, 2) turns
  // the cells 3,5,1 into 100,0,2, and the default skill arguments turn Bleed,1 into an empty skill
  // with stack 0, so a test that leaves them out fights a rat with plain attacks.
  return {{"EnemyData.csv",
           {"Rat,4,7,2,4,0,1,3,5,1,TheHauntedHouse,1,false,Bleed,1,Animal",
            "Rat,4,7,2,4,0,1," + std::to_string(chanceToDamageDefense) + "," + std::to_string(chanceToCrit) + "," +
                std::to_string(damageToDefense) + ",TheHauntedHouse,1,false," + skill + "," +
                std::to_string(skillStack) + ",Animal"}}};
}

// Compares whole texts, so an entry that merely contains the text is not counted.
int CountLog(eng::LogCapture& log, const std::string& text) {
  int n = 0;
  for (const auto& entry : log.Entries()) n += entry.text == text ? 1 : 0;
  return n;
}
}  // namespace

// Fixture for the turn tests. PlayerFight starts a floor, stores the enemy in tile_ and opens the
// fight; tests then change the player's stats, tap buttons and move time on. A test that reads
// tile_ has to call PlayerFight or set it first.
class TurnEngineTest : public CombatWorld {
 protected:
  // A floor where the player always starts, and a fight against a rat that
  // cannot die of ordinary hits.
  EnemyPopup* PlayerFight(EnemyDataIdentifier enemy = EnemyDataIdentifier::Rat, const std::string& event = "LightsUp") {
    // The floor must exist before an enemy can be looked up on it. Passing another event replaces
    // LightsUp, and with it the rule that the player starts, so the opening is then left to
    // OpenPlayerFight.
    StartFloor(2, event);
    tile_ = Enemy(enemy);
    if (tile_ == nullptr) return nullptr;
    // Enough for the longest series here: 200 hits of 6 take 1200.
    tile_->SetEnemyLife(100000);
    return OpenPlayerFight(tile_);
  }

  // Null until a fight has been set up.
  EnemyTile* tile_ = nullptr;
};

TEST_F(TurnEngineTest, PlayerHitsFollowTheDamageRules) {
  using E = EnemyDataIdentifier;
  struct Case {
    const char* what;
    E enemy;
    int attack;
    int enemyDefence;
    int talentTier;  // 0: none
    // Talent numbers run on across the tiers instead of starting again in each: tier 2 begins at
    // 3, tier 3 at 6 and tier 4 at 9.
    int talent;
    int damage;
  };
  const Case cases[] = {
      {"weapon above defence", E::Rat, 8, 3, 0, 0, 5},
      {"weapon equal to defence deals 1", E::Rat, 5, 5, 0, 0, 1},
      {"weapon below defence deals 1", E::Rat, 2, 9, 0, 0, 1},
      {"animal slayer adds 30 % of the raw damage", E::Rat, 8, 3, 1, 0, 7},  // 5 + 1.5 rounded to 2
      {"undead slayer does nothing against an animal", E::Rat, 8, 3, 2, 3, 5},
      {"undead slayer against an undead", E::Zombie, 13, 3, 2, 3, 13},      // 10 + 3
      {"humanoid slayer against a humanoid", E::Orc, 9, 4, 3, 6, 7},        // 5 + 1.5 rounded to 2
      {"magical slayer against a magical enemy", E::Doll, 7, 0, 4, 9, 9},   // 7 + 2.1 rounded to 2
      {"the bonus of a negative raw damage is negative", E::Rat, 3, 10, 1, 0, 1},  // -7 - 2, then at least 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new Boot for each row keeps the talent and the stats of the row before out of this one.
    Boot({});
    StartFloor(2, "LightsUp");
    if (c.talentTier > 0) Talent(c.talentTier, c.talent);
    SetPlayer(50, c.attack, 0);
    EnemyTile* tile = Enemy(c.enemy);
    tile->SetEnemyLife(1000);
    tile->SetEnemyDefense(c.enemyDefence);
    EnemyPopup* fight = OpenPlayerFight(tile);
    ASSERT_NE(fight, nullptr);
    // The expected damage is worked out from the bare attack value, so a bonus from elsewhere
    // would spoil the row. This stops the case before that happens.
    ASSERT_EQ(Game().PlayerBonusedAttack(), c.attack);
    std::vector<int> hits;
    fight->PlayerHitEnemyEvent.Subscribe([&hits](int damage) { hits.push_back(damage); });
    // The hit lands within the tap itself, so the checks below need no Advance. The enemy's answer
    // waits for time to pass, which is why the turn still reads Enemy.
    Tap("AttackButton");
    EXPECT_EQ(tile->EnemyLife(), 1000 - c.damage);
    EXPECT_EQ(hits, std::vector<int>{c.damage});
    EXPECT_EQ(fight->UI()->EnemyLifeLossBumpLabel()->Text(), "-" + std::to_string(c.damage));
    EXPECT_EQ(fight->CurrentTurn(), EnemyPopup::ETurn::Enemy);
  }
}

TEST_F(TurnEngineTest, EnemyPlainAttacksDoubleOnACriticalHitAndNeverDealLessThanOne) {
  struct Case {
    const char* what;
    int crit;
    // An offset, because the prepared value is known only once the fight is open. An offset of
    // -1000 ends up as defence 0 through the clamp below.
    int defenceAbovePrepared;  // player defence = prepared value + this
    bool critical;
  };
  const Case cases[] = {
      {"plain hit against no defence", 0, -1000, false},
      {"plain hit into a thick shield deals 1", 0, 3, false},
      {"critical hit against no defence", 100, -1000, true},
      {"critical hit into a defence above twice the attack deals 1", 100, 1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The critical chance is 0 or 100, so the outcome does not hang on a random draw.
    Boot(Rat(0, c.crit, 1));
    EnemyPopup* fight = PlayerFight();
    ASSERT_NE(fight, nullptr);
    const int prepared = fight->PreparedAttackValue();
    ASSERT_GT(prepared, 0);
    const int defence = std::max(0, prepared + c.defenceAbovePrepared);
    SetPlayer(500, 3, defence);
    // The doubling comes before the defence is taken off. With a prepared value of 4 and no
    // defence a critical hit deals 8; with defence 7 a plain hit gives 4 - 7 = -3, which is raised
    // to 1.
    const int strike = c.critical ? prepared * 2 : prepared;
    const int expected = std::max(1, strike - defence);
    std::vector<int> hits;
    fight->EnemyHitPlayerEvent.Subscribe([&hits](int damage) { hits.push_back(damage); });
    int criticalMessages = 0;
    HUD().CombatCriticalHit.Subscribe([&criticalMessages] { ++criticalMessages; });

    Tap("AttackButton");
    // Just past the half second the enemy waits before it strikes.
    Advance(0.55f);
    EXPECT_EQ(hits, std::vector<int>{expected});
    EXPECT_EQ(Game().CurrentPlayerLife(), 500 - expected);
    EXPECT_EQ(criticalMessages, c.critical ? 1 : 0);
    EXPECT_EQ(fight->UI()->LifeLossBumpLabel()->Text(), "-" + std::to_string(expected));
    EXPECT_EQ(fight->CurrentTurn(), EnemyPopup::ETurn::Player);
  }
}

TEST_F(TurnEngineTest, ShieldAbsorbsOneAttackAndCoolsDownOverThreePlayerTurns) {
  Boot(Rat(0, 0, 1));
  EnemyPopup* fight = PlayerFight();
  ASSERT_NE(fight, nullptr);
  // Raising the shield costs one point of defence, so 2 leaves a 1 that the refused second tap
  // could still take.
  SetPlayer(500, 3, 2);
  EnemyPopupUI& ui = *fight->UI();

  Tap("DefenseButton");
  EXPECT_TRUE(ui.ShieldIsUp());
  EXPECT_EQ(Player().D_PlayerDefense, 1);
  EXPECT_EQ(ui.DefenseCooldownLabel()->Text(), "Cooldown\n3 turns");
  EXPECT_FLOAT_EQ(ui.DefenseImage()->FillAmount(), 0.0f);
  EXPECT_EQ(Plays(AudioEngine::Clips::ShieldPickup), 1);
  Tap("DefenseButton");  // already up: refused
  EXPECT_EQ(Player().D_PlayerDefense, 1);
  EXPECT_EQ(fight->CurrentTurn(), EnemyPopup::ETurn::Player);  // the shield does not end the turn

  // The enemy's attack in this round uses up the shield instead of life, and the cooldown drops
  // from 3 to 2. The tolerance below is tight enough to tell a fill of 0.33 from an exact third.
  Round();
  EXPECT_FALSE(ui.ShieldIsUp());
  EXPECT_EQ(Game().CurrentPlayerLife(), 500);
  EXPECT_EQ(Plays(AudioEngine::Clips::ShieldBreak), 1);
  EXPECT_EQ(ui.DefenseCooldownLabel()->Text(), "Cooldown\n2 turns");
  EXPECT_NEAR(ui.DefenseImage()->FillAmount(), 0.33f, 1e-4);

  Tap("DefenseButton");  // cooling down
  EXPECT_FALSE(ui.ShieldIsUp());
  Round();
  EXPECT_EQ(ui.DefenseCooldownLabel()->Text(), "Cooldown\n1 turn");
  EXPECT_NEAR(ui.DefenseImage()->FillAmount(), 0.66f, 1e-4);
  Round();
  EXPECT_EQ(ui.DefenseCooldownLabel()->Text(), "");
  EXPECT_FLOAT_EQ(ui.DefenseImage()->FillAmount(), 1.0f);
  EXPECT_EQ(fight->ShieldCooldown(), 0);

  Tap("DefenseButton");  // the third player turn after raising it
  EXPECT_TRUE(ui.ShieldIsUp());

  // Without defence there is no shield to raise.
  Round();
  // Set after the raised shield has been spent, so that the later refusal has to come from the
  // missing defence.
  Player().D_PlayerDefense = 0;
  for (int i = 0; i < 3; ++i) Round();
  // Four rounds have passed since the shield went up on a cooldown of three, so the counter may
  // have gone below 0. Without this check a running cooldown could explain the refusal as well.
  ASSERT_LE(fight->ShieldCooldown(), 0);
  Tap("DefenseButton");
  EXPECT_FALSE(ui.ShieldIsUp());
  EXPECT_EQ(Player().D_PlayerDefense, 0);
}

TEST_F(TurnEngineTest, ShieldWearChanceAndItsTalent) {
  struct Case {
    int chance;
    bool talent;
    int expected;
  };
  // Without the talent the chance passes through unchanged. With it, 10 and 100 are halved exactly
  // and 5 gives 3, half rounded up, while the rows from 0 to 3 expect 1, so even a chance of 0
  // becomes 1.
  const Case cases[] = {{0, false, 0}, {10, false, 10}, {0, true, 1},  {2, true, 1},
                        {3, true, 1},  {5, true, 3},    {10, true, 5}, {100, true, 50}};
  for (const Case& c : cases) {
    EXPECT_EQ(EnemyPopup::ShieldWearChance(c.chance, c.talent), c.expected) << c.chance << " " << c.talent;
  }
}

TEST_F(TurnEngineTest, PlainAttacksWearTheShieldOnlyWhileThePlayerHasDefence) {
  // Wear is certain and takes 2 points per hit, so the defence goes 3, 1, 0: the second hit finds
  // one point left, and the third finds none.
  Boot(Rat(100, 0, 2));
  EnemyPopup* fight = PlayerFight();
  ASSERT_NE(fight, nullptr);
  SetPlayer(500, 3, 3);
  Round();
  EXPECT_EQ(Player().D_PlayerDefense, 1);
  EXPECT_EQ(fight->UI()->DefenseValueLabel()->Text(), "1");
  Round();
  EXPECT_EQ(Player().D_PlayerDefense, 0);  // never below 0
  Round();
  EXPECT_EQ(Player().D_PlayerDefense, 0);
}

TEST_F(TurnEngineTest, IceSkipsThreeEnemyTurnsAndPreparesAgainOnTheLastFrozenTurn) {
  Boot(Rat(0, 0, 1));
  EnemyPopup* fight = PlayerFight();
  ASSERT_NE(fight, nullptr);
  SetPlayer(500, 3, 0);
  const std::string prepared = "Preparing upcoming attack skill: None";
  // The opening has already prepared one attack, so the counts further down start from 1.
  ASSERT_EQ(CountLog(Log(), prepared), 1);

  // The count has to be set before the turn ends, because the switch that follows decides whether
  // the enemy acts or is skipped.
  fight->SetEnemySkipTurnsCount(3);
  fight->EndTurnAfterScrollCast();
  const int lifeBefore = tile_->EnemyLife();
  Tap("AttackButton");  // the cast's half second: refused
  Tap("DefenseButton");
  EXPECT_EQ(tile_->EnemyLife(), lifeBefore);
  EXPECT_FALSE(fight->UI()->ShieldIsUp());
  fight->EndTurnAfterScrollCast();  // a second cast in the window starts no second switch
  Advance(0.5f);
  EXPECT_EQ(CountLog(Log(), "Enemy skips this Turn"), 1);
  EXPECT_TRUE(fight->UI()->EnemyFrozenIcon()->ActiveSelf());
  // Long enough for a second switch to show itself. If the repeated cast had started one, the skip
  // message would now be there twice.
  Advance(0.55f);
  EXPECT_EQ(CountLog(Log(), "Enemy skips this Turn"), 1);
  EXPECT_EQ(CountLog(Log(), prepared), 1);

  // The cast used up the first frozen turn and these two attacks use up the others. The icon goes
  // out as soon as the second tap starts the last one, before its half second is over.
  Tap("AttackButton");
  Advance(0.55f);
  Tap("AttackButton");
  EXPECT_FALSE(fight->UI()->EnemyFrozenIcon()->ActiveSelf());
  Advance(0.55f);
  EXPECT_EQ(CountLog(Log(), "Enemy skips this Turn"), 3);
  EXPECT_EQ(CountLog(Log(), prepared), 2);  // the third extra turn prepares the enemy's attack
  EXPECT_EQ(CountLog(Log(), "Switching to Enemy Turn"), 0);
  EXPECT_EQ(Game().CurrentPlayerLife(), 500);

  // With the frozen turns spent, the same tap now hands over to the enemy, and the attack prepared
  // on the last of them lands.
  Tap("AttackButton");
  EXPECT_EQ(CountLog(Log(), "Switching to Enemy Turn"), 1);
  Advance(0.55f);
  EXPECT_LT(Game().CurrentPlayerLife(), 500);
}

TEST_F(TurnEngineTest, TheEnemyAmbushesAboutOneFightInThreeButNeverUnderLightsUp) {
  for (const std::string event : {"", "LightsUp"}) {
    SCOPED_TRACE(event);
    Boot({});
    StartFloor(2, event);
    EnemyTile* tile = Enemy();
    int ambushes = 0;
    // At one in three, about 10 of 30 fights open with an ambush. The limits below accept 4 to 19,
    // so ordinary luck does not fail the test.
    for (int i = 0; i < 30; ++i) {
      EnemyPopup* fight = OpenFight(tile);
      ASSERT_NE(fight, nullptr);
      if (fight->CurrentTurn() == EnemyPopup::ETurn::Enemy) {
        ++ambushes;
        // Gives the message time to grow to its full height.
        Advance(0.15f);
        EXPECT_FLOAT_EQ(fight->UI()->AmbushedMessage()->Rect().localScale.y, 1.0f);
      }
      fight->CloseAndDestroy();
      // Lets the dialog finish closing before the next fight opens on the same tile.
      Advance(0.4f);
    }
    if (event.empty()) {
      EXPECT_GT(ambushes, 3);
      EXPECT_LT(ambushes, 20);
      EXPECT_TRUE(Log().Contains("Enemy start first"));
    } else {
      EXPECT_EQ(ambushes, 0);
    }
  }
}

TEST_F(TurnEngineTest, AnAmbushingEnemyStrikesHalfASecondAfterTheOpening) {
  Boot(Rat(0, 0, 1));
  StartFloor(2);
  EnemyTile* tile = Enemy();
  // Without defence the life lost equals the prepared attack value exactly.
  SetPlayer(500, 3, 0);
  EnemyPopup* fight = nullptr;
  // An ambush is a matter of chance, so fights are opened and closed until one comes. At one in
  // three, 40 misses in a row happen about once in ten million runs.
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
  const int prepared = fight->PreparedAttackValue();
  Tap("AttackButton");  // not the player's turn
  // The two steps, 0.4 and then 0.55 seconds in total, lie on either side of the strike at half a
  // second.
  Advance(0.4f);
  EXPECT_EQ(Game().CurrentPlayerLife(), 500);
  Advance(0.15f);
  EXPECT_EQ(Game().CurrentPlayerLife(), 500 - prepared);
  EXPECT_EQ(fight->CurrentTurn(), EnemyPopup::ETurn::Player);
}

TEST_F(TurnEngineTest, BossEventsChangeTheDialog) {
  EnemyPopup* fight = PlayerFight(EnemyDataIdentifier::Rat, "VoidKing");
  ASSERT_NE(fight, nullptr);
  EXPECT_FALSE(fight->Xbutton()->ActiveSelf());
  EXPECT_TRUE(fight->PotionsButton()->ActiveSelf());
  fight->CloseAndDestroy();
  Advance(0.4f);
  // The event changes on the running floor, and the next dialog takes it up when it opens. The
  // first event hides the X button and leaves the potions, the second does the reverse.
  Game().DepthEventsManager().PickDepthEvent("Scarecrow");
  fight = OpenFight(tile_);
  EXPECT_FALSE(fight->PotionsButton()->ActiveSelf());
  EXPECT_TRUE(fight->Xbutton()->ActiveSelf());
}

TEST_F(TurnEngineTest, UnderTheExecutionerOneHitInTenMissesAndShowsMinusZero) {
  EnemyPopup* fight = PlayerFight(EnemyDataIdentifier::Rat, "Executioner");
  ASSERT_NE(fight, nullptr);
  SetPlayer(500, 6, 0);
  tile_->SetEnemyDefense(0);
  std::vector<int> hits;
  fight->PlayerHitEnemyEvent.Subscribe([&hits](int damage) { hits.push_back(damage); });
  // Calling HitEnemy directly lands the hits one after another without waiting for enemy turns.
  // About 20 of the 200 should miss.
  for (int i = 0; i < 200; ++i) fight->HitEnemy(0, false);
  const auto misses = std::count(hits.begin(), hits.end(), 0);
  EXPECT_GT(misses, 5);
  EXPECT_LT(misses, 45);
  // A miss must cost no life at all, not the usual minimum of 1. With 20 misses the rat is left
  // with 100000 - 6 * 180 = 98920.
  EXPECT_EQ(tile_->EnemyLife(), 100000 - 6 * (200 - static_cast<int>(misses)));
  EXPECT_EQ(std::count(hits.begin(), hits.end(), 6), 200 - misses);
  // The label shows the latest hit, so the loop goes on until that hit is a miss. The empty check
  // has to come first, since back() on an empty vector is undefined.
  hits.clear();
  while (hits.empty() || hits.back() != 0) fight->HitEnemy(0, false);
  EXPECT_EQ(fight->UI()->EnemyLifeLossBumpLabel()->Text(), "-0");
}

TEST_F(TurnEngineTest, SlayingOutrightPaysTheLootAndKillsOnce) {
  StartFloor(2, "LightsUp");
  Talent(5, 12);
  EnemyTile* tile = Enemy();
  // Ordinary hits would have to deal 200 each to use this up within the 500 allowed below, so a
  // death in the loop points to the talent.
  tile->SetEnemyLife(100000);
  EnemyPopup* fight = OpenPlayerFight(tile);
  ASSERT_NE(fight, nullptr);
  fight->AddToLoot(TreasureDataIdentifier::Coin, 7);
  const int loot = fight->CoinsLoot();  // 7, and the opening loot when the enemy dropped some
  EXPECT_EQ(fight->UI()->CoinsLootLabel()->Text(), std::to_string(loot));
  // Read after the loot was added and before the kill, so the difference at the end is the payout
  // alone.
  const int coins = Player().D_PlayerCoins;
  int hits = 0;
  while (tile->IsAlive() && hits < 500) {
    fight->HitEnemy(0, false);
    ++hits;
  }
  EXPECT_LT(hits, 500);
  EXPECT_LE(tile->EnemyLife(), 0);
  EXPECT_EQ(CountLog(Log(), "Enemy is dead"), 1);
  EXPECT_EQ(Player().D_PlayerCoins, coins + loot);
  fight->HitEnemy(0, false);  // a dead enemy takes no more hits
  EXPECT_EQ(CountLog(Log(), "Enemy is dead"), 1);
  // The bounty must count one kill even though the rat was hit again after its death.
  const BountyData* bounty = nullptr;
  for (const BountyData& b : Game().Data().D_Bounties) {
    if (b.D_Key == "Rat") bounty = &b;
  }
  ASSERT_NE(bounty, nullptr);
  EXPECT_EQ(bounty->D_BountyCount, 1);
}

TEST_F(TurnEngineTest, DodgingKeepsARaisedShieldForTheNextAttack) {
  for (const bool talent : {true, false}) {
    SCOPED_TRACE(talent);
    Boot(Rat(0, 0, 1));
    EnemyPopup* fight = PlayerFight();
    ASSERT_NE(fight, nullptr);
    if (talent) Talent(4, 11);
    SetPlayer(500, 3, 5);
    int dodges = 0;
    for (int i = 0; i < 200; ++i) {
      // Puts the shield back up without a tap, so neither the turn nor the cooldown gets in the
      // way and each attack meets a raised shield.
      if (!fight->UI()->ShieldIsUp()) fight->UI()->EnableShieldOnHearth();
      fight->HitPlayer();
      // An absorbed attack takes the shield down, so a shield that is still up means the attack
      // was dodged.
      if (fight->UI()->ShieldIsUp()) ++dodges;
    }
    EXPECT_EQ(Game().CurrentPlayerLife(), 500);  // every attack was dodged or absorbed
    if (talent) {
      EXPECT_GT(dodges, 3);
      EXPECT_LT(dodges, 40);
    } else {
      EXPECT_EQ(dodges, 0);
    }
  }
}

TEST_F(TurnEngineTest, TheOpeningHealTalentHealsEightPercentOfBaseLife) {
  StartFloor(2, "LightsUp");
  Talent(2, 4);
  EnemyTile* tile = Enemy();
  int heals = 0;
  for (int i = 0; i < 40; ++i) {
    SetPlayer(10, 3, 0);
    // Base life differs from current life on purpose: 8 % of 50 is 4 and gives 14, while 8 % of
    // the current 10 would give 11.
    Player().D_PlayerBaseLife = 50;
    // The healing sound is counted per fight, so plays from earlier rounds have to go.
    ClearSounds();
    EnemyPopup* fight = OpenFight(tile);
    const int life = Game().CurrentPlayerLife();
    if (life != 10) {
      EXPECT_EQ(life, 14);  // 8 % of 50
      EXPECT_EQ(Plays(AudioEngine::Clips::Healing), 1);
      ++heals;
    }
    fight->CloseAndDestroy();
    Advance(0.4f);
  }
  // The talent works by chance: 4 to 24 heals in 40 openings are accepted.
  EXPECT_GT(heals, 3);
  EXPECT_LT(heals, 25);
}

TEST_F(TurnEngineTest, TheFirstFightAtDepthOneOpensTheCombatTutorialOnce) {
  std::vector<int> pages;
  // Takes the place of the real tutorial dialog and notes the page number it is opened with. An
  // extra of another type gives a null pointer and is not noted.
  struct Tutorial : BasePopup {
    explicit Tutorial(std::vector<int>* pages) : BasePopup("TutorialPopup"), pages_(pages) {}
    void Open(const std::any& extra) override {
      BasePopup::Open(extra);
      if (const auto* page = ExtraAs<TutorialPopup::Pages>(extra)) pages_->push_back(static_cast<int>(*page));
    }
    std::vector<int>* pages_;
  };
  PopupsManager::RegisterTemplate(PopupsTypes::TutorialPopup, [&pages] { return std::make_unique<Tutorial>(&pages); });
  StartFloor(1);
  CloseAllPopups();
  // Pages noted while the floor was starting do not belong to the fight and are dropped.
  pages.clear();
  EnemyTile* tile = Enemy();
  EnemyPopup* fight = OpenFight(tile);
  // The page opens between 0.3 and 0.45 seconds after the fight. The flag must not be set sooner,
  // or closing the fight early would lose the tutorial for good.
  Advance(0.3f);
  EXPECT_TRUE(pages.empty());
  EXPECT_FALSE(Game().Data().D_Tutorial.D_CombatTutorialSeen) << "seen only once the page opens";
  Advance(0.15f);
  EXPECT_EQ(pages, std::vector<int>{1});
  EXPECT_TRUE(Game().Data().D_Tutorial.D_CombatTutorialSeen);
  fight->CloseAndDestroy();
  CloseAllPopups();
  // A second fight on the same tile, given a full second, must add no page.
  OpenFight(tile);
  Advance(1.0f);
  EXPECT_EQ(pages, std::vector<int>{1});
}

TEST_F(TurnEngineTest, AScrollCastOnTheEnemysTurnStartsNoSecondChainOfTurns) {
  int scrollDialogs = 0;
  // The factory counts how often the dialog is created, which shows whether a tap opened it.
  PopupsManager::RegisterTemplate(PopupsTypes::ScrollsPopup, [&scrollDialogs] {
    ++scrollDialogs;
    return std::make_unique<BasePopup>("ScrollsPopup");
  });
  Boot(Rat(0, 0, 1));
  StartFloor(2);
  EnemyTile* tile = Enemy();
  tile->SetEnemyLife(100000);
  SetPlayer(500, 3, 0);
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
  std::vector<int> hits;
  fight->EnemyHitPlayerEvent.Subscribe([&hits](int damage) { hits.push_back(damage); });

  // The scrolls button is still there before the ambush lands: it opens nothing.
  Advance(0.1f);
  Tap("ScrollsButton");
  EXPECT_EQ(scrollDialogs, 0);
  // A cast that arrives anyway ends no turn.
  fight->EndTurnAfterScrollCast();
  EXPECT_FALSE(fight->ScrollCastPending());
  // Time enough for several half-second turns. A second chain would strike again here and make it
  // two hits.
  Advance(3.0f);
  EXPECT_EQ(hits.size(), 1u);  // one attack, then the player's turn waits
  EXPECT_EQ(fight->CurrentTurn(), EnemyPopup::ETurn::Player);
  EXPECT_EQ(CountLog(Log(), "Switching to Player Turn"), 1);

  // On the player's turn the scrolls open, and a cast ends the turn once.
  Tap("ScrollsButton");
  EXPECT_EQ(scrollDialogs, 1);
  // The newest popup is the last in the list, so this closes the scrolls and leaves the fight
  // open.
  Popups().OpenPopups().back()->CloseAndDestroy();
  Advance(0.4f);
  fight->EndTurnAfterScrollCast();
  Tap("ScrollsButton");  // the cast's half second
  EXPECT_EQ(scrollDialogs, 1);
  // Covers the half second of the cast and the half second before the enemy strikes.
  Advance(1.1f);
  EXPECT_EQ(hits.size(), 2u);
  EXPECT_EQ(fight->CurrentTurn(), EnemyPopup::ETurn::Player);
  // The factory refers to a local counter, so it must be gone before the test returns.
  PopupsManager::UnregisterTemplate(PopupsTypes::ScrollsPopup);
}

TEST_F(TurnEngineTest, NoActionIsTakenBeforeTheOpeningRoutineHasPreparedTheTurn) {
  StartFloor(2, "LightsUp");
  SetPlayer(50, 5, 3);
  // Leaves 30 of 50 life, so that a potion drunk too early would show in the life as well as in
  // the potion count.
  Game().RemoveLife(20);
  Player().D_PlayerPotions = 2;
  tile_ = Enemy();
  ASSERT_NE(tile_, nullptr);
  tile_->SetEnemyLife(1000);
  // OpenFight returns while the opening routine is still to run. The turn already reads Player, so
  // the turn alone cannot tell whether an action is allowed.
  EnemyPopup* fight = OpenFight(tile_);
  ASSERT_NE(fight, nullptr);
  ASSERT_EQ(fight->CurrentTurn(), EnemyPopup::ETurn::Player);

  for (const char* button : {"AttackButton", "DefenseButton", "PotionsButton"}) Tap(button);
  EXPECT_EQ(tile_->EnemyLife(), 1000);
  EXPECT_EQ(Player().D_PlayerDefense, 3);
  EXPECT_EQ(Player().D_PlayerPotions, 2);
  EXPECT_EQ(Game().CurrentPlayerLife(), 30);
  EXPECT_EQ(fight->CurrentTurn(), EnemyPopup::ETurn::Player);

  Advance(0.55f);
  // A positive value shows that the opening routine has prepared the enemy's attack; from here on
  // taps count.
  ASSERT_GT(fight->PreparedAttackValue(), 0);
  Tap("AttackButton");
  EXPECT_LT(tile_->EnemyLife(), 1000);
  EXPECT_EQ(fight->CurrentTurn(), EnemyPopup::ETurn::Enemy);
  // A second tap in the enemy's half second changes nothing.
  const int life = tile_->EnemyLife();
  Tap("AttackButton");
  EXPECT_EQ(tile_->EnemyLife(), life);
}
