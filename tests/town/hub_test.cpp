// The town hub: greeting, locks and their one-time unlock, the locked message,
// the shop tutorial and the way into the dungeon.

#include "town/TownWorld.h"

namespace {
// Stands in for a dialog built elsewhere; remembers what it was opened with.
class StandInPopup : public BasePopup {
 public:
  explicit StandInPopup(std::string name) : BasePopup(std::move(name)) { Rect().Stretch(); }
  // The base class opens first, then the call is counted. When the extra data yields no int,
  // lastPage keeps its earlier value.
  void Open(const std::any& extraData) override {
    BasePopup::Open(extraData);
    ++opened;
    if (const int* page = ExtraAs<int>(extraData)) lastPage = *page;
  }
  // Static because the popup manager creates the dialog through a factory: a test can read the
  // counters without holding the instance. They also outlive each test, so SetUp has to reset
  // them.
  static inline int opened = 0;
  static inline int lastPage = -1;
};
}  // namespace

class Hub : public TownWorld {
 protected:
  void SetUp() override {
    TownWorld::SetUp();
    StandInPopup::opened = 0;
    StandInPopup::lastPage = -1;
  }
  void TearDown() override {
    // Templates are registered through static calls and not on the fixture. The base TearDown
    // removes the town and tutorial ones; the entrance is registered here, so it is removed here.
    PopupsManager::UnregisterTemplate(PopupsTypes::DungeonEntrancePopup);
    TownWorld::TearDown();
  }
  static void StandIn(PopupsTypes type) {
    // The type is captured by value because the factory runs later, when a popup is opened and
    // this call has long returned.
    PopupsManager::RegisterTemplate(type, [type] { return std::make_unique<StandInPopup>(std::string(EnumName(type))); });
  }
  // Takes the pointer by reference because the old town is closed and the caller must go on with
  // the new one. The wait lets the close finish before the next open. OpenTown then advances
  // another 0.4 s and goes to its default dungeon.
  void Revisit(TownPopup*& town) {
    town->CloseAndDestroy();
    Advance(0.5f);
    town = OpenTown();
  }
};

TEST_F(Hub, GreetsForTheChosenDungeonAndShowsTheFourBuildings) {
  // The veteran state keeps the unlock message and the tutorial from opening over the hub, so the
  // buttons below can be found as visible.
  Veteran(0);
  const std::pair<Dungeons::DungeonType, const char*> cases[] = {
      {Dungeons::DungeonType::TheHauntedHouse, "Good luck in The Haunted House, Adventurer!"},
      {Dungeons::DungeonType::TheAbyss, "Good luck in The Abyss, Adventurer!"},
  };
  for (const auto& [dungeon, greeting] : cases) {
    TownPopup* town = OpenTown(dungeon);
    EXPECT_EQ(town->MajorLabel()->Text(), greeting);
    EXPECT_EQ(town->DungeonData()->NameEn(), town->BossData()->Dungeon()->NameEn());
    EXPECT_TRUE(town->BossData()->IsBoss());
    for (const char* name : {"AlchemistButton", "BlacksmithButton", "HunterButton", "WizardButton", "StartGameButton"}) {
      EXPECT_NE(Find(name), nullptr) << name;
    }
    EXPECT_EQ(Find("CloseTownBuildingsButton"), nullptr);
    town->CloseAndDestroy();
    Advance(0.5f);
  }
}

TEST_F(Hub, BuildingsStayLockedUntilCoinsComeHomeThenUnlockOnce) {
  // Only the tutorial flag is set here. Veteran would also set the unlocked flag, and the locked
  // state could not be tested.
  Game().Data().D_Tutorial.D_ShopTutorialSeen = true;
  TownPopup* town = OpenTown();
  for (eng::Image* lock : town->Locks()) EXPECT_TRUE(lock->ActiveSelf());
  // The one open popup is the town itself.
  EXPECT_EQ(Popups().OpenPopups().size(), 1u) << "no coins, no message";

  TapNamed("BlacksmithButton");
  MessagePopup* locked = TopMessage();
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(locked->TitleLabel()->Text(), "Town artisans are locked");
  EXPECT_EQ(locked->BodyLabel()->Text(), "Enter the dungeon and gain some coins to gain access to the town artisans.");
  EXPECT_EQ(locked->ConfirmButtonLabel()->Text(), "Enter Dungeon!");
  EXPECT_EQ(locked->CancelButtonLabel()->Text(), "Not now");
  EXPECT_FALSE(town->BuildingsContainer()->ActiveSelf());
  TapNode(locked->CancelButton());
  Advance(0.5f);

  // Back from a descent that earned nothing: still locked.
  Revisit(town);
  EXPECT_EQ(Popups().OpenPopups().size(), 1u);
  EXPECT_FALSE(TownPopup::BuildingsUnlocked());

  // The coins are set while the town is open; Revisit then opens it anew, and that visit brings
  // the unlock.
  Game().Data().D_Player.D_PlayerCoins = 12;
  Revisit(town);
  MessagePopup* unlocked = TopMessage();
  ASSERT_NE(unlocked, nullptr);
  EXPECT_EQ(unlocked->TitleLabel()->Text(), "You have unlocked the town artisans!");
  EXPECT_EQ(unlocked->BodyLabel()->Text(), TownPopup::kUnlockedText);
  for (eng::Image* lock : town->Locks()) EXPECT_FALSE(lock->ActiveSelf());
  EXPECT_TRUE(TownPopup::BuildingsUnlocked());
  unlocked->CloseAndDestroy();
  Advance(0.5f);

  // The 12 coins are still there on this visit, so the missing message shows that the unlock is
  // remembered and not worked out from the coins each time.
  Revisit(town);
  EXPECT_EQ(Popups().OpenPopups().size(), 1u) << "the message is shown once";
  for (eng::Image* lock : town->Locks()) EXPECT_FALSE(lock->ActiveSelf());
  TapNamed("HunterButton");
  Advance(0.3f);
  EXPECT_TRUE(town->Hunter()->IsActiveInHierarchy());
  EXPECT_FALSE(town->BuildingsButtonContainer()->ActiveSelf());
  EXPECT_EQ(town->Hunter()->Rect().localScale, (eng::Vec2{1.0f, 1.0f}));
  TapNamed("CloseTownBuildingsButton");
  EXPECT_FALSE(town->BuildingsContainer()->ActiveSelf());
  EXPECT_TRUE(town->BuildingsButtonContainer()->ActiveSelf());
}

TEST_F(Hub, ShopTutorialOpensOnceAndOnlyWhenItExists) {
  Veteran(10);
  Game().Data().D_Tutorial.D_ShopTutorialSeen = false;
  TownPopup* town = OpenTown();
  // Together with the 0.4 s inside OpenTown this is 0.9 s, well past the tutorial's 0.2 s delay.
  Advance(0.5f);
  EXPECT_FALSE(Game().Data().D_Tutorial.D_ShopTutorialSeen) << "no tutorial dialog yet: nothing is marked as seen";

  StandIn(PopupsTypes::TutorialPopup);
  Revisit(town);
  Game().Data().D_Tutorial.D_ShopTutorialSeen = false;  // Revisit waited past the delay already; start over
  town->CloseAndDestroy();
  Advance(0.5f);
  StandInPopup::opened = 0;
  Game().SelectDungeonType(Dungeons::DungeonType::TheHauntedHouse);
  // Opened directly instead of through OpenTown, whose 0.4 s wait would already run past the 0.2 s
  // delay measured here.
  town = dynamic_cast<TownPopup*>(Popups().OpenPopup(PopupsTypes::TownPopup));
  Advance(0.15f);
  EXPECT_EQ(StandInPopup::opened, 0) << "0.2 s after the visit";
  // The steps bracket the delay: 0.15 s is before it, 0.15 + 0.1 = 0.25 s is after it.
  Advance(0.1f);
  EXPECT_EQ(StandInPopup::opened, 1);
  // The page arrives as the popup's extra data; -1 would mean that none was passed.
  EXPECT_EQ(StandInPopup::lastPage, 5);
  EXPECT_TRUE(Game().Data().D_Tutorial.D_ShopTutorialSeen);
  EXPECT_TRUE(Saved().D_Tutorial.D_ShopTutorialSeen);

  // The tutorial is the last popup in the list, on top of the town, and has to go before the town
  // can be used again.
  Popups().OpenPopups().back()->CloseAndDestroy();
  Advance(0.5f);
  Revisit(town);
  TapNamed("AlchemistButton");
  TapNamed("CloseTownBuildingsButton");
  Advance(0.5f);
  EXPECT_EQ(StandInPopup::opened, 1) << "never again";
}

TEST_F(Hub, StartButtonOpensTheEntranceOnceItExists) {
  Veteran(0);
  // Removed explicitly so that the first half holds even if something else has registered an
  // entrance dialog.
  PopupsManager::UnregisterTemplate(PopupsTypes::DungeonEntrancePopup);
  TownPopup* town = OpenTown();
  // Cleared so that the count below covers this tap alone. The click sound is expected even though
  // no dialog opens.
  ClearSounds();
  TapNamed("StartGameButton");
  EXPECT_EQ(Plays("Button"), 1);
  EXPECT_EQ(Popups().OpenPopups().size(), 1u);
  EXPECT_TRUE(log_.Contains("the dungeon entrance dialog is not available yet"));

  StandIn(PopupsTypes::DungeonEntrancePopup);
  TapNamed("StartGameButton");
  EXPECT_EQ(StandInPopup::opened, 1);
  Popups().OpenPopups().back()->CloseAndDestroy();
  Advance(0.5f);

  // The locked message's shortcut goes the same way and closes the message.
  PPrefs::TriggerFlag(PPrefs::EPlayerPrefCode::TownBuildingsUnlocked);
  // Deleting the prefs takes the unlocked flag away again. The player has 0 coins, so the next
  // visit cannot unlock the buildings and the wizard button leads to the locked message.
  eng::Prefs::Instance().DeleteAll();
  Revisit(town);
  TapNamed("WizardButton");
  ASSERT_NE(TopMessage(), nullptr);
  TapNamed("ConfirmButton");
  // One opening from the start button above and one from the message's confirm button.
  EXPECT_EQ(StandInPopup::opened, 2);
  Advance(0.5f);
  EXPECT_EQ(Popups().OpenPopups().size(), 2u) << "the town and the entrance";
  EXPECT_TRUE(town->IsOpen());

  town->CloseAndDestroy();
  // Read straight after the close with no Advance between: the buttons are hidden at once, not
  // when the close has finished.
  EXPECT_FALSE(town->BuildingsButtonContainer()->ActiveSelf());
}
