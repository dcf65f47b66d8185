// The depth-event picker as the game state owns it: what it reads of the descent,
// and how the dungeon's rules reach the picker of the live service.

#include <gtest/gtest.h>

#include "data/DepthEventDataRecord.h"
#include "state/DepthEventsManager.h"
#include "state/DungeonTypes.h"
#include "StateFixture.h"

namespace {

class DepthEventsManagerTest : public StateFixture {
 protected:
  static int EventsIn(DepthEventsManager& events, int picks) {
    int happened = 0;
    for (int i = 0; i < picks; ++i) {
      events.PickDepthEvent();
      happened += events.HasActiveEvent() ? 1 : 0;
    }
    return happened;
  }
};

TEST_F(DepthEventsManagerTest, APickerWithoutADescentRollsNothingButTakesAForcedEvent) {
  DepthEventsManager alone;
  EXPECT_EQ(EventsIn(alone, 200), 0);
  alone.PickDepthEvent("Lucky");
  EXPECT_TRUE(alone.IsActive(DepthEventDataIdentifier::Lucky));
  // The dungeon's rules ask the service's picker, not any picker that exists.
  EXPECT_FALSE(DepthEventsManager::IsEventActive(DepthEventDataIdentifier::Lucky));
}

TEST_F(DepthEventsManagerTest, TheServicesPickerRollsWithTheChanceOfTheDungeonBeingPlayed) {
  Persistent& p = Start();
  struct Case {
    DungeonTypes::DungeonType dungeon;
    bool anyEvent;
  };
  // The fixture's volcano has a chance of 30 in 100 (of the events the fixture has);
  // the prisons have no row at all.
  const Case cases[] = {
      {DungeonTypes::DungeonType::TheVolcano, true},
      {DungeonTypes::DungeonType::ThePrisons, false},
  };
  for (const Case& c : cases) {
    p.Data().D_Dungeons.D_CurrentDungeonType = c.dungeon;
    const int happened = EventsIn(p.DepthEventsManager(), 200);
    EXPECT_EQ(happened > 0, c.anyEvent) << EnumName(c.dungeon) << ": " << happened << " events";
  }
}

TEST_F(DepthEventsManagerTest, TheDungeonsRulesReadTheLiveServicesEvent) {
  EXPECT_FALSE(DepthEventsManager::IsEventActive(DepthEventDataIdentifier::Lucky)) << "no service yet";
  Persistent& p = Start();
  p.DepthEventsManager().PickDepthEvent("Lucky");
  EXPECT_TRUE(DepthEventsManager::IsEventActive(DepthEventDataIdentifier::Lucky));
  EXPECT_FALSE(DepthEventsManager::IsEventActive(DepthEventDataIdentifier::Scarecrow));
  p.DepthEventsManager().CancelEvent();
  EXPECT_FALSE(DepthEventsManager::IsEventActive(DepthEventDataIdentifier::Lucky));
  p.DepthEventsManager().PickDepthEvent("Lucky");
  Persistent::ResetForTests();
  EXPECT_FALSE(DepthEventsManager::IsEventActive(DepthEventDataIdentifier::Lucky)) << "the service is gone";
}

}  // namespace
