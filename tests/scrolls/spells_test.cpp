// The scrolls service: counts, the kind of a new scroll, the board's target check
// and the eight spells in their board and fight forms.

#include "ScrollsWorld.h"

#include <map>

#include "dungeon/BombTile.h"
#include "engine/core/Clock.h"
#include "engine/core/Prefs.h"
#include "state/TalentsManager.h"

namespace {
// These are the eight kinds a player can hold, with None left out. The tests that loop over this
// array therefore reach each real kind once, in this order.
constexpr ScrollDataIdentifier kKinds[] = {
    ScrollDataIdentifier::Vampirism, ScrollDataIdentifier::Healing, ScrollDataIdentifier::Fire,
    ScrollDataIdentifier::Ice,       ScrollDataIdentifier::Portal,  ScrollDataIdentifier::Vision,
    ScrollDataIdentifier::Strenght,  ScrollDataIdentifier::Gold,
};
}  // namespace

class Spells : public ScrollsWorld {
 protected:
  // Casts through the service alone, with no dialog and no target check first, so a test can also
  // cast a spell that has nothing to hit. At least one scroll is handed out beforehand. The
  // selection must be made anew for each cast, because casting clears it.
  void Cast(ScrollDataIdentifier kind) {
    Give(kind, std::max(1, Scrolls().GetScrollCount(kind)));
    Scrolls().SelectScroll(kind);
    Scrolls().CastCurrentlySelectedSpell();
  }
};

TEST_F(Spells, CountsChangeOnlyForTheEightKindsAndAGainSoundsThePickUp) {
  StartFloor();
  ClearSounds();
  Scrolls().ChangeScrollCount(ScrollDataIdentifier::Fire, 2);
  Scrolls().ChangeScrollCount(ScrollDataIdentifier::Gold, 1);
  // Gold goes from 1 to -2 here. The change is still applied and logged, but as a loss it makes no
  // sound, so three changes give two pick-up sounds.
  Scrolls().ChangeScrollCount(ScrollDataIdentifier::Gold, -3);  // no lower limit
  EXPECT_EQ(Plays(AudioEngine::Clips::ParcheminPickup), 2);
  EXPECT_TRUE(Log().Contains("Scroll count for Fire changed by 2"));
  EXPECT_TRUE(Log().Contains("Scroll count for Gold changed by -3"));
  EXPECT_EQ(Player().ScrollCount_Fire, 2);
  EXPECT_EQ(Scrolls().GetScrollCount(ScrollDataIdentifier::Gold), -2);
  // Negative counts enter the total as they are: 2 Fire and -2 Gold sum to 0.
  EXPECT_EQ(Scrolls().GetTotalScrollsCount(), 0);

  // The whole player record is compared, so a change written to the wrong kind's count would show
  // up too, not just a new entry for None or 42.
  const PlayerData before = Player();
  Scrolls().ChangeScrollCount(ScrollDataIdentifier::None, 5);
  Scrolls().ChangeScrollCount(static_cast<ScrollDataIdentifier>(42), 5);
  EXPECT_EQ(Player(), before);
  EXPECT_EQ(Scrolls().GetScrollCount(ScrollDataIdentifier::None), 0);
  EXPECT_TRUE(Log().Contains("Could not find scrolls count for None", eng::LogLevel::Error));
}

TEST_F(Spells, PortalIsPlacedHalfAsOftenAsAnyOtherKind) {
  std::map<ScrollDataIdentifier, int> bands;
  // Draws run from 1 to 75, both ends included. Seven kinds with 10 draws and Portal with 5 make
  // exactly 75, so no draw is left over that could give None.
  for (int draw = 1; draw <= 75; ++draw) ++bands[ScrollsManager::KindForDraw(draw)];
  for (ScrollDataIdentifier kind : kKinds) {
    EXPECT_EQ(bands[kind], kind == ScrollDataIdentifier::Portal ? 5 : 10) << EnumName(kind);
  }

  StartFloor();
  std::map<ScrollDataIdentifier, int> picks;
  constexpr int kPicks = 6000;
  for (int i = 0; i < kPicks; ++i) {
    // The step cycles from 7 to 19, so successive picks see the clock at uneven distances rather
    // than at one fixed interval.
    eng::Clock::Advance(7 + i % 13);  // placements happen at different moments
    const ScrollDataRecord* record = Scrolls().PickRandomScrollData();
    ASSERT_NE(record, nullptr);
    ++picks[record->Identifier()];
  }
  for (ScrollDataIdentifier kind : kKinds) {
    const double share = static_cast<double>(picks[kind]) / kPicks;
    const double expected = kind == ScrollDataIdentifier::Portal ? 5.0 / 75 : 10.0 / 75;
    // The margin is narrow enough to tell the two rates apart. Portal is expected near 0.067 and
    // may reach 0.092, while the other kinds are expected near 0.133 and may fall to 0.108. A
    // Portal as frequent as the rest would fail.
    EXPECT_NEAR(share, expected, 0.025) << EnumName(kind);
  }
}

TEST_F(Spells, BoardTargetsFollowEachSpellsRule) {
  StartFloor();
  ClearBoard();
  // One board and the answers it must give. A layout runs only when its turn comes in the loop,
  // after the board is cleared, and `expected` may list just the kinds that the layout has
  // something to say about.
  struct Case {
    const char* board;
    std::function<void()> layout;
    std::map<ScrollDataIdentifier, bool> expected;
  };
  const std::vector<Case> cases = {
      {"nothing left", [] {},
       {{ScrollDataIdentifier::None, false},
        {ScrollDataIdentifier::Vampirism, false},
        {ScrollDataIdentifier::Fire, false},
        {ScrollDataIdentifier::Ice, false},
        {ScrollDataIdentifier::Vision, false},
        {ScrollDataIdentifier::Gold, false},
        {ScrollDataIdentifier::Healing, true},
        {ScrollDataIdentifier::Portal, true},
        {ScrollDataIdentifier::Strenght, true}}},
      {"a hidden enemy and a hidden treasure",
       [this] {
         // Hidden tiles separate the two groups of spells: Vision and Gold look for what is still
         // covered, while Vampirism, Fire and Ice need an enemy that is already revealed.
         PlaceEnemy(FreeCell(0), false);
         PlaceTreasure(FreeCell(1), false);
       },
       {{ScrollDataIdentifier::Vampirism, false},
        {ScrollDataIdentifier::Fire, false},
        {ScrollDataIdentifier::Ice, false},
        {ScrollDataIdentifier::Vision, true},
        {ScrollDataIdentifier::Gold, true}}},
      {"a revealed boss, a revealed treasure",
       [this] {
         // A boss shows that Ice has a wider rule than Fire and Vampirism, which refuse it. With
         // everything revealed, Vision and Gold have nothing left to point out.
         PlaceEnemy(FreeCell(0), true, EnemyDataIdentifier::Scarecrow);
         PlaceTreasure(FreeCell(1), true);
       },
       {{ScrollDataIdentifier::Vampirism, false},
        {ScrollDataIdentifier::Fire, false},
        {ScrollDataIdentifier::Ice, true},
        {ScrollDataIdentifier::Vision, false},
        {ScrollDataIdentifier::Gold, false}}},
      {"a revealed rat, a dead hidden one",
       [this] {
         PlaceEnemy(FreeCell(0), true);
         // The dead enemy is the only hidden one, so Vision's false answer proves that it asks for
         // a living hidden enemy. The revealed rat alone satisfies the three attacking spells.
         PlaceEnemy(FreeCell(1), false)->SetEnemyLife(0);
       },
       {{ScrollDataIdentifier::Vampirism, true},
        {ScrollDataIdentifier::Fire, true},
        {ScrollDataIdentifier::Ice, true},
        {ScrollDataIdentifier::Vision, false}}},
  };
  for (const Case& c : cases) {
    ClearBoard();
    c.layout();
    for (const auto& [kind, available] : c.expected) {
      // The check takes no argument and answers for the current selection, so each kind has to be
      // selected before it is asked about.
      Scrolls().SelectScroll(kind);
      EXPECT_EQ(Scrolls().TargetAvailableCurrentSelectedSpell(), available) << c.board << ": " << EnumName(kind);
    }
  }
}

TEST_F(Spells, CastingSpendsTheScrollClearsTheSelectionAndNothingSelectedDoesNothing) {
  StartFloor();
  Give(ScrollDataIdentifier::Strenght, 2);
  int notices = 0;
  // The subscription is kept in a local so that it stays alive while the scroll is selected. The
  // count is read before the cast, so this test fixes one notice per selection and leaves open
  // what clearing the selection sends.
  eng::Subscription watch =
      eng::Subscription::To(Scrolls().SelectedScrollAction, [&](ScrollDataIdentifier) { ++notices; });
  Scrolls().SelectScroll(ScrollDataIdentifier::Strenght);
  EXPECT_EQ(notices, 1);
  Scrolls().CastCurrentlySelectedSpell();
  EXPECT_EQ(Scrolls().GetScrollCount(ScrollDataIdentifier::Strenght), 1);
  EXPECT_EQ(Scrolls().SelectedScroll(), ScrollDataIdentifier::None);

  const PlayerData before = Player();
  const int defenceBonus = Game().MagicBonusDefense;
  // One Strenght scroll is still held at this point, so it is the empty selection, not an empty
  // stock, that stops the cast. The defence bonus is compared separately because it is read from
  // the game and not from the player record.
  Scrolls().CastCurrentlySelectedSpell();
  EXPECT_EQ(Player(), before);
  EXPECT_EQ(Game().MagicBonusDefense, defenceBonus);
}

TEST_F(Spells, FireOnTheBoardWithOneTargetSendsOneFireballThatKillsOnArrival) {
  StartFloor();
  ClearBoard();
  EnemyTile* rat = PlaceEnemy(FreeCell(0), true);
  EnemyTile* boss = PlaceEnemy(FreeCell(1), true, EnemyDataIdentifier::Scarecrow);
  // Bounties are a list searched by key. A missing "Rat" row counts as 0, so the later comparison
  // with one more also holds when the kill creates the row.
  const int ratBounty = [&] {
    for (const auto& b : Game().Data().D_Bounties) {
      if (b.D_Key == "Rat") return b.D_BountyCount;
    }
    return 0;
  }();
  eng::Image* fireball = HUD().Fireball1();
  // The resting position is taken before the cast moves the image. After landing, the fireball
  // must be back there, ready for another flight.
  const eng::Vec2 home = fireball->Rect().anchoredPosition;
  ClearSounds();
  Cast(ScrollDataIdentifier::Fire);
  EXPECT_EQ(Plays(AudioEngine::Clips::FireSpellCast), 1);
  EXPECT_TRUE(Log().Contains("Fireball for tile " + rat->CellName() + ", Rat"));
  EXPECT_TRUE(Log().Contains("Fireball 2 - Cannot find second enemy revealed"));
  EXPECT_FALSE(HUD().Fireball2()->ActiveSelf());
  // The two steps bracket the arrival: at 0.9 seconds the rat still lives, at 1.1 it is dead.
  // Changing the flight time beyond these bounds means changing the waits in the other fire tests
  // as well.
  Advance(0.9f);
  EXPECT_TRUE(rat->IsAlive()) << "the kill waits for the fireball";
  EXPECT_TRUE(fireball->ActiveSelf());
  Advance(0.2f);
  EXPECT_FALSE(rat->IsAlive());
  EXPECT_TRUE(boss->IsAlive());
  EXPECT_EQ(Plays(AudioEngine::Clips::FireSpellHit), 1);
  EXPECT_FALSE(fireball->ActiveSelf());
  EXPECT_EQ(fireball->Rect().anchoredPosition, home);
  int bounty = 0;
  for (const auto& b : Game().Data().D_Bounties) {
    if (b.D_Key == "Rat") bounty = b.D_BountyCount;
  }
  EXPECT_EQ(bounty, ratBounty + 1);
  EXPECT_EQ(Game().Data().D_Player.D_PlayerCoins, 0) << "a spell kill drops no coins";
}

TEST_F(Spells, FireOnTheBoardWithTwoTargetsKillsBothAndWithNoneNothing) {
  StartFloor();
  ClearBoard();
  Cast(ScrollDataIdentifier::Fire);
  EXPECT_TRUE(Log().Contains("Fireball 1 - Cannot find first enemy revealed"));
  EXPECT_FALSE(HUD().Fireball1()->ActiveSelf());

  EnemyTile* a = PlaceEnemy(FreeCell(0), true);
  EnemyTile* b = PlaceEnemy(FreeCell(1), true, EnemyDataIdentifier::Ghost);
  // A third enemy that is alive but hidden checks that the fireballs choose among revealed ones
  // only.
  EnemyTile* hidden = PlaceEnemy(FreeCell(2), false);
  Cast(ScrollDataIdentifier::Fire);
  EXPECT_TRUE(HUD().Fireball1()->ActiveSelf());
  EXPECT_TRUE(HUD().Fireball2()->ActiveSelf());
  Advance(1.1f);
  EXPECT_FALSE(a->IsAlive());
  EXPECT_FALSE(b->IsAlive());
  EXPECT_TRUE(hidden->IsAlive());
}

TEST_F(Spells, AFireballLandsOnceWhateverHappensDuringItsFlight) {
  StartFloor();
  ClearBoard();
  auto bounty = [this] {
    for (const auto& b : Game().Data().D_Bounties) {
      if (b.D_Key == "Rat") return b.D_BountyCount;
    }
    return 0;
  };
  // Its target killed some other way on the way: no second kill, no second bounty.
  EnemyTile* rat = PlaceEnemy(FreeCell(0), true);
  Cast(ScrollDataIdentifier::Fire);
  Advance(0.5f);
  rat->KillEnemy();
  const int afterKill = bounty();
  // The total of 1.2 seconds goes past the landing, so an unwanted second kill would have had time
  // to raise the bounty.
  Advance(0.7f);
  EXPECT_EQ(bounty(), afterKill);

  // A second fire while the first is in flight: the first lands at once, then
  // the second picks among the living.
  EnemyTile* first = PlaceEnemy(FreeCell(0), true);
  Cast(ScrollDataIdentifier::Fire);
  Advance(0.3f);
  // Placed only after the first cast, so the first fireball cannot have chosen it and the second
  // fire has exactly one living target left.
  EnemyTile* second = PlaceEnemy(FreeCell(1), true);
  Cast(ScrollDataIdentifier::Fire);
  EXPECT_FALSE(first->IsAlive());
  EXPECT_TRUE(Log().Contains("Fireball for tile " + second->CellName()));
  Advance(1.1f);
  EXPECT_FALSE(second->IsAlive());
  // Two kills since `afterKill` was read, one for each enemy. A fireball landed early by the
  // second cast must not land again at its own time, or this would be higher.
  EXPECT_EQ(bounty(), afterKill + 2);
}

TEST_F(Spells, VampirismOnTheBoardSlaysANonBossAndHeals) {
  StartFloor();
  ClearBoard();
  Player().D_PlayerBaseLife = 100;
  SetPlayer(50, 5, 2);
  // The boss stands on the board beside the rat, so the spell has to pass over it rather than take
  // whichever revealed enemy it meets. With a base life of 100 the heal is 5 points, from 50 to
  // 55.
  EnemyTile* boss = PlaceEnemy(FreeCell(0), true, EnemyDataIdentifier::Scarecrow);
  EnemyTile* rat = PlaceEnemy(FreeCell(1), true);
  ClearSounds();
  Cast(ScrollDataIdentifier::Vampirism);
  EXPECT_FALSE(rat->IsAlive());
  EXPECT_TRUE(boss->IsAlive());
  EXPECT_EQ(Game().CurrentPlayerLife(), 55);
  EXPECT_EQ(Plays(AudioEngine::Clips::CombatVampirism), 1);

  // With only the boss left the spell does nothing at all.
  Cast(ScrollDataIdentifier::Vampirism);
  EXPECT_TRUE(boss->IsAlive());
  EXPECT_EQ(Game().CurrentPlayerLife(), 55);
}

TEST_F(Spells, IceOnTheBoardOpensAroundEveryRevealedEnemyBossAndDeadIncluded) {
  StartFloor();
  ClearBoard();
  EnemyTile* boss = PlaceEnemy(FreeCell(0), true, EnemyDataIdentifier::Scarecrow);
  EnemyTile* dead = PlaceEnemy(FreeCell(3), true);
  // Life is set to 0 directly instead of calling KillEnemy, which leaves a revealed tile holding a
  // dead enemy. Ice must still open around it, unlike Vision, which skips the dead.
  dead->SetEnemyLife(0);
  for (Tile* tile : {static_cast<Tile*>(boss), static_cast<Tile*>(dead)}) {
    for (Tile* n : Engine().GetListOfSurroundingTilesName(tile)) {
      // Locks are put on the covered neighbours first; otherwise the check after the cast could
      // pass on tiles that had never been locked.
      if (!n->IsRevealed()) n->TryLock();
    }
  }
  Cast(ScrollDataIdentifier::Ice);
  for (Tile* tile : {static_cast<Tile*>(boss), static_cast<Tile*>(dead)}) {
    for (Tile* n : Engine().GetListOfSurroundingTilesName(tile)) EXPECT_FALSE(n->IsLocked()) << n->CellName();
  }
}

TEST_F(Spells, VisionMarksEveryLivingEnemyAndGoldEveryTreasureNotCollected) {
  StartFloor();
  ClearBoard();
  EnemyTile* hidden = PlaceEnemy(FreeCell(0), false);
  EnemyTile* shown = PlaceEnemy(FreeCell(1), true);
  EnemyTile* dead = PlaceEnemy(FreeCell(2), true);
  dead->SetEnemyLife(0);
  TreasureTile* hiddenTreasure = PlaceTreasure(FreeCell(3), false);
  ClearSounds();
  Cast(ScrollDataIdentifier::Vision);
  EXPECT_TRUE(hidden->Elements()->IsAuraPlaying());
  EXPECT_TRUE(shown->Elements()->IsAuraPlaying());
  EXPECT_FALSE(dead->Elements()->IsAuraPlaying());
  EXPECT_EQ(hidden->Elements()->AuraColor(), shown->Elements()->AuraColor());
  // The sound plays once per marked enemy, so two plays also confirm that the dead one was
  // skipped.
  EXPECT_EQ(Plays(AudioEngine::Clips::DemonEyeVision), 2);

  Cast(ScrollDataIdentifier::Gold);
  EXPECT_TRUE(hiddenTreasure->Elements()->IsAuraPlaying());
  EXPECT_NE(hiddenTreasure->Elements()->AuraColor(), shown->Elements()->AuraColor());
  EXPECT_EQ(Plays(AudioEngine::Clips::GoldDigger), 1);
}

TEST_F(Spells, HealingStrengthAndPortalOnTheBoard) {
  StartFloor();
  Player().D_PlayerBaseLife = 90;
  SetPlayer(20, 5, 2);
  Cast(ScrollDataIdentifier::Healing);
  // 20 % of 90 is 18, and 20 + 18 gives 38. The share is taken from the base life, not from the
  // current life of 20, which would add only 4.
  EXPECT_EQ(Game().CurrentPlayerLife(), 38);  // 20 % of 90
  const int defence = Game().PlayerBonusedDefense();
  Cast(ScrollDataIdentifier::Strenght);
  EXPECT_EQ(Game().PlayerBonusedDefense(), defence + 3);
  EXPECT_EQ(HUD().DefenseLabel()->Text(), std::to_string(defence + 3));

  ClearSounds();
  const int depth = Game().CurrentDepth();
  Cast(ScrollDataIdentifier::Portal);
  EXPECT_EQ(Plays(AudioEngine::Clips::GoingDeeper), 1);
  // The descent is not finished when the cast returns, so the depth is read only after a short
  // advance.
  Advance(0.1f);
  EXPECT_EQ(Game().CurrentDepth(), depth + 1);
  EXPECT_EQ(Game().MagicBonusDefense, 0) << "the strength lasts until the depth changes";
  ASSERT_NE(ScrollsManager::Instance(), nullptr) << "the new floor has its scrolls service";
}

TEST_F(Spells, PortalStopsTheHazardsBeforeTheDescent) {
  StartFloor();
  ClearBoard();
  auto* bomb = static_cast<BombTile*>(Engine().ReplaceTile(FreeCell(0), TileTypes::Bomb));
  bomb->ForceUnlock();
  // Revealing the bomb starts its countdown, and the assertion below makes sure it is running.
  // Without that, the check after the cast would prove nothing. No time passes between cast and
  // check, so the cast itself must stop the routine.
  bomb->Reveal();
  ASSERT_TRUE(bomb->IsRoutineRunning("StartCountdown"));
  Cast(ScrollDataIdentifier::Portal);
  EXPECT_FALSE(bomb->IsRoutineRunning("StartCountdown")) << "no explosion behind the curtain";
}

// ---- in a fight ----

class FightSpells : public Spells {
 protected:
  // Opens a fight with known numbers: player life 40 and weapon 7 against a zombie. The tile gets
  // its life and defence before the popup opens. The default life of 60 outlasts a spell hit, and
  // callers must check the result for null.
  EnemyPopup* Fight(int life = 60, int defence = 2) {
    StartFloor(2);
    SetPlayer(40, 7, 3);
    EnemyTile* tile = Enemy(EnemyDataIdentifier::Zombie);
    tile->SetEnemyLife(life);
    tile->SetEnemyDefense(defence);
    return OpenPlayerFight(tile);
  }
};

TEST_F(FightSpells, FireAndVampirismHitWithTheWeaponCountedTwiceTalentSevenSharpensIt) {
  struct Case {
    ScrollDataIdentifier spell;
    bool talent;
    // Without the talent 7 + 7 - 2 makes 12, leaving 48 of 60 life; with it 9 + 7 - 2 makes 14,
    // leaving 46.
    int damage;  // 7 extra (+2 with the talent) + weapon 7 - defence 2
  };
  for (const Case c : {Case{ScrollDataIdentifier::Fire, false, 12}, Case{ScrollDataIdentifier::Fire, true, 14},
                       Case{ScrollDataIdentifier::Vampirism, false, 12},
                       Case{ScrollDataIdentifier::Vampirism, true, 14}}) {
    SCOPED_TRACE(std::string(EnumName(c.spell)) + (c.talent ? " with talent 7" : ""));
    // Each case boots a new game, so neither the talent nor the life lost in one case carries over
    // into the next. The talent is given before the fight opens.
    Boot({});
    Wire();
    if (c.talent) Talent(3, 7);
    EnemyPopup* fight = Fight();
    ASSERT_NE(fight, nullptr);
    Player().D_PlayerBaseLife = 100;
    SetPlayer(40, 7, 3);
    ClearSounds();
    Cast(c.spell);
    EXPECT_EQ(fight->GetEnemyTile()->EnemyLife(), 60 - c.damage);
    if (c.spell == ScrollDataIdentifier::Vampirism) {
      EXPECT_EQ(Game().CurrentPlayerLife(), 45);
      EXPECT_EQ(Plays(AudioEngine::Clips::CombatVampirism), 1);
    } else {
      EXPECT_EQ(Plays(AudioEngine::Clips::CombatFireSpell), 1);
      EXPECT_EQ(Plays(AudioEngine::Clips::FireSpellCast), 0);
    }
    EXPECT_TRUE(fight->ScrollCastPending());
    Advance(0.55f);
    EXPECT_EQ(fight->CurrentTurn(), EnemyPopup::ETurn::Enemy) << "the turn passes half a second after the cast";
  }
}

TEST_F(FightSpells, AFireballThatSlaysInAFightPaysTheLootAndTheFightCloses) {
  // With no defence the hit is 14, well above the 5 life, so the spell is sure to slay.
  EnemyPopup* fight = Fight(5, 0);
  ASSERT_NE(fight, nullptr);
  fight->AddToLoot(TreasureDataIdentifier::Coin, 9);
  const int coins = Player().D_PlayerCoins;
  Cast(ScrollDataIdentifier::Fire);
  EXPECT_FALSE(fight->GetEnemyTile()->IsAlive());
  // A lower bound is enough here, since the fight may hold other loot besides the 9 coins added
  // above.
  EXPECT_GE(Player().D_PlayerCoins, coins + 9);
  Advance(1.5f);
  EXPECT_EQ(HUD().OpenEnemyPopup(), nullptr);
}

TEST_F(FightSpells, IceFreezesTheEnemyForThreeTurns) {
  EnemyPopup* fight = Fight();
  ASSERT_NE(fight, nullptr);
  Cast(ScrollDataIdentifier::Ice);
  EXPECT_EQ(fight->EnemySkipTurnsInCombat(), 3);
  // Lets the cast's own turn change pass before counting. The frozen enemy then gives up three
  // turns, and the counter is back at 0 after the third round.
  Advance(1.1f);
  for (int turn = 0; turn < 3; ++turn) {
    EXPECT_EQ(fight->CurrentTurn(), EnemyPopup::ETurn::Player) << "player turn " << turn + 1 << " in a row";
    Round();
  }
  EXPECT_EQ(fight->EnemySkipTurnsInCombat(), 0);
}

TEST_F(FightSpells, VisionBreaksTheArmourForGoodEvenAfterTheFightIsLeft) {
  // A defence of 4 makes the last check telling: if the armour came back on reopening, the weapon
  // would take 3 life instead of 7. The same tile is fought again, so the broken armour has to be
  // stored on it.
  EnemyPopup* fight = Fight(60, 4);
  ASSERT_NE(fight, nullptr);
  EnemyTile* tile = fight->GetEnemyTile();
  Cast(ScrollDataIdentifier::Vision);
  EXPECT_EQ(tile->EnemyDefense(), 0);
  EXPECT_EQ(Plays(AudioEngine::Clips::CombatDemonEyeVision), 1);
  Advance(1.2f);
  fight->CloseAndDestroy();
  Advance(0.4f);
  EnemyPopup* again = OpenPlayerFight(tile);
  ASSERT_NE(again, nullptr);
  const int life = tile->EnemyLife();
  Round();
  EXPECT_EQ(tile->EnemyLife(), life - 7) << "the full weapon lands";
}

TEST_F(FightSpells, StrengthTwiceAddsSixAttackAndGoldTwiceDoublesTheLoot) {
  EnemyPopup* fight = Fight();
  ASSERT_NE(fight, nullptr);
  const int attack = Game().PlayerBonusedAttack();
  const int defence = Game().PlayerBonusedDefense();
  Cast(ScrollDataIdentifier::Strenght);
  Advance(1.2f);
  Cast(ScrollDataIdentifier::Strenght);
  Advance(1.2f);
  // In a fight Strenght adds 3 attack per cast and leaves defence alone, the reverse of its effect
  // on the board, where it adds 3 defence.
  EXPECT_EQ(Game().PlayerBonusedAttack(), attack + 6);
  EXPECT_EQ(Game().PlayerBonusedDefense(), defence);

  EnemyTile* tile = fight->GetEnemyTile();
  tile->SetEnemyCoinsLoot(11);
  const int loot = fight->CoinsLoot();
  Cast(ScrollDataIdentifier::Gold);
  Advance(1.2f);
  Cast(ScrollDataIdentifier::Gold);
  // Each cast adds the enemy's own 11 coins, so two add 22. Doubling the already doubled amount
  // would have added 33.
  EXPECT_EQ(fight->CoinsLoot(), loot + 22);
  EXPECT_EQ(Plays(AudioEngine::Clips::CombatGoldDigger), 2);
}

TEST_F(FightSpells, PortalEndsTheFightAndGoesDown) {
  EnemyPopup* fight = Fight();
  ASSERT_NE(fight, nullptr);
  const int depth = Game().CurrentDepth();
  Cast(ScrollDataIdentifier::Portal);
  EXPECT_EQ(HUD().OpenEnemyPopup(), nullptr) << "the enemy gets no turn during the descent";
  Advance(0.1f);
  EXPECT_EQ(Game().CurrentDepth(), depth + 1);
  // By now the player is on the next floor, so this also shows that the spent scroll does not
  // return with the descent.
  EXPECT_EQ(Scrolls().GetScrollCount(ScrollDataIdentifier::Portal), 0);
}

TEST_F(FightSpells, AHealInAFightShowsTheLifeWithoutAnEnemyBlowSound) {
  for (const ScrollDataIdentifier spell : {ScrollDataIdentifier::Healing, ScrollDataIdentifier::Vampirism}) {
    SCOPED_TRACE(std::string(EnumName(spell)));
    Boot({});
    Wire();
    EnemyPopup* fight = Fight();
    ASSERT_NE(fight, nullptr);
    Player().D_PlayerBaseLife = 100;
    SetPlayer(40, 7, 3);
    // Set after the fight has opened, so nothing done on opening can disturb it. The later read
    // falls back to 0, which means a deleted key would fail the test as surely as an advanced one.
    eng::Prefs::Instance().SetInt("_esoundTurn", 1);
    ClearSounds();
    Cast(spell);
    for (AudioEngine::Clips blow :
         {AudioEngine::Clips::EnemyAttack1, AudioEngine::Clips::EnemyAttack2, AudioEngine::Clips::EnemyAttack3}) {
      EXPECT_EQ(Plays(blow), 0) << EnumName(blow);
    }
    EXPECT_EQ(eng::Prefs::Instance().GetInt("_esoundTurn", 0), 1) << "the blow rotation does not advance";
    EXPECT_EQ(fight->UI()->LifeValueLabel()->Text(), std::to_string(Game().CurrentPlayerLife()));
    EXPECT_GT(Game().CurrentPlayerLife(), 40);
  }
}
