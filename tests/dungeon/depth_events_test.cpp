// Choosing a floor's depth event.

#include "data/DepthEventDataRecord.h"
#include "state/DepthEventsManager.h"
#include "dungeon/DungeonWorld.h"
#include "dungeon/EnemyStats.h"
#include "dungeon/EnemyStatsSO.h"

// Draws depth events directly from the manager and by entering floors, and checks which event is
// active afterwards. Tests that need a certain chance call UseChances first, because it restarts
// the whole game on an edited table and discards the earlier state. Forced events go through the
// same manager by name.
class DepthEvents : public DungeonWorld {
 protected:
  void UseChances(int percent) {
    // The commas on both sides make the edit replace the whole field, so 100 turns "Scarecrow,20,"
    // into "Scarecrow,100,". Boot destroys the old game, so references taken from Game() earlier
    // must be fetched again.
    Boot({{"DungeonData.csv", {"The Haunted House,Scarecrow,20,", "The Haunted House,Scarecrow," + std::to_string(percent) + ","}}});
  }
};

TEST_F(DepthEvents, ChanceOfZeroNeverAndHundredAlways) {
  UseChances(0);
  auto& events = Game().DepthEventsManager();
  for (int i = 0; i < 200; ++i) {
    events.PickDepthEvent();
    ASSERT_FALSE(events.HasActiveEvent());
  }
  UseChances(100);
  auto& always = Game().DepthEventsManager();
  std::set<int> kinds;
  for (int i = 0; i < 400; ++i) {
    always.PickDepthEvent();
    ASSERT_TRUE(always.HasActiveEvent());
    const int id = static_cast<int>(always.CurrentActiveEvent()->Identifier());
    ASSERT_GE(id, 1);
    ASSERT_LE(id, 11);
    kinds.insert(id);
  }
  EXPECT_EQ(kinds.size(), 11u);
}

TEST_F(DepthEvents, TalentFourteenCancelsAboutHalf) {
  UseChances(100);
  // The chance is 100 here, so each draw without an event is the talent's doing.
  Game().Data().D_Town.D_TalentLevelFive = 14;
  int happened = 0;
  for (int i = 0; i < 1000; ++i) {
    Game().DepthEventsManager().PickDepthEvent();
    happened += Game().DepthEventsManager().HasActiveEvent();
  }
  // For 1000 even draws the standard deviation is about 16, so the bounds lie some five deviations
  // from 500.
  EXPECT_GT(happened, 420);
  EXPECT_LT(happened, 580);
}

TEST_F(DepthEvents, OverridesNamesAndNone) {
  auto& events = Game().DepthEventsManager();
  events.PickDepthEvent("Lucky");
  ASSERT_TRUE(events.IsActive(DepthEventDataIdentifier::Lucky));
  events.PickDepthEvent("None");
  EXPECT_TRUE(events.IsActive(DepthEventDataIdentifier::Lucky)) << "None keeps the current event";
  // Unlike "None", an unknown name clears the event that was active.
  events.PickDepthEvent("NoSuchEvent");
  EXPECT_FALSE(events.HasActiveEvent());
}

TEST_F(DepthEvents, BossDepthHasTheBossEventAndDepthOneNone) {
  UseChances(0);
  // Passing nullopt keeps the event drawn on entry; StartFloor's default of an empty string would
  // cancel it.
  StartFloor("TheHauntedHouse", 10, std::nullopt);
  EXPECT_TRUE(Game().DepthEventsManager().IsActive(DepthEventDataIdentifier::Scarecrow));
  UseChances(100);
  StartFloor("TheHauntedHouse", 1, std::nullopt);
  EXPECT_FALSE(Game().DepthEventsManager().HasActiveEvent());
  EXPECT_FALSE(HUD().DepthEventButton()->ActiveSelf());
  // Entering deeper (as through a portal stone) draws an event like a descent.
  StartFloor("TheHauntedHouse", 5, std::nullopt);
  EXPECT_TRUE(Game().DepthEventsManager().HasActiveEvent());
}

TEST_F(DepthEvents, EnragedMonstersChangeTheAttackRangeOfNewEnemies) {
  Game().DepthEventsManager().PickDepthEvent("EnragedMonsters");
  EnemyStatsSO so = EnemyStatsSO::Neutral();
  const EnemyDataRecord* rat = GetRecord(EnemyDataIdentifier::Rat);
  ASSERT_NE(rat, nullptr);
  // The last argument leaves the active event out; the next line relies on its default to apply
  // it.
  const EnemyStats calm(so, 0.0f, 1, 0, *rat, false);
  const EnemyStats enraged(so, 0.0f, 1, 0, *rat);
  EXPECT_EQ(enraged.EnemyMinAttack(), 2 * calm.EnemyMinAttack());
  // Both bounds derive from the calm minimum: a calm minimum of 3 would give an enraged range of 6
  // to 12.
  EXPECT_EQ(enraged.EnemyMaxAttack(), 4 * calm.EnemyMinAttack());
  EXPECT_EQ(enraged.EnemyMinLife(), calm.EnemyMinLife());
}
