// The dialog framework and the dialogs that move the player through a descent.

#include "data/DungeonDataRecord.h"
#include "data/RecordsHelper.h"
#include "dungeon/BombTile.h"
#include "dungeon/DungeonWorld.h"
#include "engine/scene/Time.h"
#include "state/StaticUtility.h"
#include "ui/popups/BossKillPopup.h"
#include "ui/popups/Btn_X.h"
#include "ui/popups/DeathPopup.h"
#include "ui/popups/ExitPopup.h"
#include "ui/popups/MessagePopup.h"
#include "ui/popups/PortalPopup.h"

namespace {
// A screen that says when it is freed.
class Witness : public eng::Node {
 public:
  // The flag is written by the destructor, so it must outlive the node. The child named "Inner"
  // lets a test find out by a search whether the screen is in a scene tree.
  explicit Witness(bool* freed) : eng::Node("Witness"), freed_(freed) { AddChild<eng::Node>("Inner"); }
  ~Witness() override { *freed_ = true; }

 private:
  bool* freed_;
};

MessagePopup* OpenMessage(const Message& message) {
  // Gives null both when nothing opened and when the popup is of another type, since dynamic_cast
  // passes null through.
  return dynamic_cast<MessagePopup*>(PopupsManager::Instance()->OpenPopup(PopupsTypes::MessagePopup, message));
}
}  // namespace

// Starts each test on a depth 3 floor with the sound record emptied. Tests that need another
// depth, talent or difficulty call Boot and start their own floor.
class Dialogs : public DungeonWorld {
 protected:
  void SetUp() override {
    DungeonWorld::SetUp();
    StartOpenFloor("TheHauntedHouse", 3);
    ClearSounds();
  }
};

TEST_F(Dialogs, MessageButtonsFollowTheMessage) {
  Message plain;
  plain.Title = "Title";
  plain.Body = "Body";
  MessagePopup* popup = OpenMessage(plain);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->TitleLabel()->Text(), "Title");
  EXPECT_EQ(popup->BodyLabel()->Text(), "Body");
  // No confirm action was set, so the message shows the cancel button alone, with "OK" as its
  // default text.
  EXPECT_FALSE(popup->ConfirmButton()->ActiveSelf());
  EXPECT_TRUE(popup->CancelButton()->ActiveSelf());
  EXPECT_EQ(popup->CancelButtonLabel()->Text(), "OK");
  TapNode(popup->CancelButton());
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(Plays("Button"), 2) << "the cancel press and the close each play it once";

  int confirmed = 0;
  Message ask;
  ask.ButtonConfirmText = "Go";
  ask.ConfirmCall([&confirmed] { ++confirmed; });
  MessagePopup* second = OpenMessage(ask);
  // Gives the opening time to finish before the buttons are tapped.
  Advance(0.4f);
  EXPECT_TRUE(second->ConfirmButton()->ActiveSelf());
  EXPECT_EQ(second->ConfirmButtonLabel()->Text(), "Go");
  EXPECT_EQ(second->CancelButtonLabel()->Text(), "OK");
  TapNode(second->ConfirmButton());
  EXPECT_EQ(confirmed, 1);
  EXPECT_TRUE(second->IsOpen()) << "the action decides whether to close";
  TapNode(second->CancelButton());
  // Still 1: cancelling must not run the confirm action.
  EXPECT_EQ(confirmed, 1);
  EXPECT_FALSE(second->IsOpen());

  int cancelled = 0;
  Message stay;
  // A cancel action takes the place of the default close. The first message, which had none,
  // closed on cancel; this one runs the action and stays open.
  stay.CancelCall([&cancelled] { ++cancelled; });
  MessagePopup* third = OpenMessage(stay);
  third->OnCancelButtonPressed();
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(third->IsOpen());
}

TEST_F(Dialogs, OpeningListsAndAnnouncesInOrderAndClosingSeesTheListWithoutIt) {
  std::vector<std::size_t> countsAtClose;
  std::vector<BasePopup*> opened;
  Popups().PopupOpenEvent().Subscribe([&](BasePopup* p) {
    opened.push_back(p);
    // Checked inside the handler, because subscribers may rely on the new popup being the last in
    // the list when they are told of it.
    EXPECT_EQ(Popups().OpenPopups().back(), p);
  });
  // Takes the list's size at the moment of the announcement. With two open, closing b must record
  // 1 and closing a must record 0, which holds only if the popup leaves the list before the event
  // goes out.
  Popups().PopupCloseEvent().Subscribe([&](BasePopup*) { countsAtClose.push_back(Popups().OpenPopups().size()); });
  BasePopup* a = OpenMessage(Message{});
  BasePopup* b = OpenMessage(Message{});
  ASSERT_EQ(Popups().OpenPopups().size(), 2u);
  EXPECT_EQ(Popups().OpenPopups()[0], a);
  EXPECT_EQ(Popups().OpenPopups()[1], b);
  EXPECT_EQ(opened, (std::vector<BasePopup*>{a, b}));
  // b is drawn above a.
  EXPECT_GT(b->SiblingIndex(), a->SiblingIndex());
  b->CloseAndDestroy();
  a->CloseAndDestroy();
  EXPECT_EQ(countsAtClose, (std::vector<std::size_t>{1, 0}));

  // A second close announces again but removes and logs nothing more.
  log_.Clear();
  // The pointer is still good here: no time has passed since the first close, and the destroy
  // waits about a third of a second.
  a->CloseAndDestroy();
  EXPECT_EQ(countsAtClose.size(), 3u);
  EXPECT_FALSE(log_.Contains("OnPopupClose"));
}

TEST_F(Dialogs, ClosingRunsOnRealTimeAndDestroysAfterAThirdOfASecond) {
  MessagePopup* popup = OpenMessage(Message{});
  Advance(0.35f);
  EXPECT_NEAR(popup->Rect().localScale.x, 1.0f, 0.01f);
  EXPECT_NEAR(popup->Opacity(), 1.0f, 0.01f);
  // Stops scaled time, so the close can finish only if it runs on real time, as it must while the
  // game is paused.
  eng::Time::SetTimeScale(0.0f);
  popup->CloseAndDestroy();
  bool gone = false;
  // From here the popup is looked up by name under its manager, because its own pointer dangles
  // once it is destroyed.
  eng::Node* manager = &Popups();
  Advance(0.27f);
  // At 0.27 s the popup has shrunk to nothing but still exists, so it can be read; by 0.33 s it
  // must be gone.
  EXPECT_FLOAT_EQ(popup->Rect().localScale.x, 0.0f);
  Advance(0.06f);
  gone = manager->FindChild("MessagePopup") == nullptr;
  EXPECT_TRUE(gone);
  // The time scale is global, so later tests would stand still without this.
  eng::Time::SetTimeScale(1.0f);
}

// A dialog closed while it is still growing in shrinks away and never grows back
// before it goes.
TEST_F(Dialogs, ADialogClosedWhileOpeningShrinksAndStaysShrunk) {
  MessagePopup* popup = OpenMessage(Message{});
  // One frame is enough to start the growth but leaves nearly all of it to run when the close
  // begins.
  Advance(1.0f / 60.0f);
  popup->CloseAndDestroy();
  Advance(0.2f);
  // After 0.2 s of closing the fade is complete while the scale is still on its way down. A growth
  // left running would pull either value off its mark.
  EXPECT_NEAR(popup->Rect().localScale.x, 0.7f, 0.01f);
  EXPECT_NEAR(popup->Opacity(), 0.0f, 0.01f);
  Advance(0.0667f);  // past the collapse, before the destroy; the growth would have run till now
  // Here 0.2 s and 0.0667 s make about 0.267 s since the close, still short of the destroy, so the
  // popup can be read.
  EXPECT_FLOAT_EQ(popup->Rect().localScale.x, 0.0f);
  EXPECT_NEAR(popup->Opacity(), 0.0f, 0.01f);
}

TEST_F(Dialogs, ATypeWithoutATemplateLogsAndOpensNothing) {
  // No template for the credits is registered in this world, which makes it a real type that
  // cannot open.
  EXPECT_EQ(Popups().OpenPopup(PopupsTypes::CreditsPopup), nullptr);
  EXPECT_TRUE(log_.Contains("no template for CreditsPopup", eng::LogLevel::Error));
  // The cast brings in a bare number, so the lookup has to answer with null for such a value too.
  EXPECT_EQ(Popups().OpenPopup(static_cast<PopupsTypes>(17)), nullptr);
  EXPECT_TRUE(Popups().OpenPopups().empty());
}

TEST_F(Dialogs, CloseButtonOfAnInnerPanelOnlyHidesThePanel) {
  auto* panel = Popups().AddChild<eng::Node>("Panel");
  auto* button = panel->AddChild<eng::Button>("Close");
  button->AddChild<Btn_X>();
  // The click reaches the Btn_X under the button, which hides the panel around the button. The
  // panel is not a popup, so it is neither closed nor destroyed and can be shown again.
  button->OnClick.Invoke();
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(panel->IsDestroyed());
}

TEST_F(Dialogs, PortalDialogExplainsOrOffersTheStone) {
  struct Case {
    int depth, portal, stones;
    const char* body;
    bool button;
  };
  // The rows also fix the order of the checks. In the first, depth and portal are both 1, yet the
  // text is the one about depth 1, so that rule comes before the one for a portal already active.
  // The last two rows differ only in the stones, 0 against 1, and that alone brings up the button.
  const Case cases[] = {
      {1, 1, 3, "You cannot use Portal Stones at depth 1.", false},
      {4, 4, 3, "A Portal Stone is already active at this depth!", false},
      {4, 1, 0, "You do not own a Portal Stone.", false},
      {4, 1, 1, "Do you want to activate a Portal Stone at depth 4?\nThe Portal Stone will be consumed.", true},
  };
  for (const Case& c : cases) {
    // Every round boots afresh, so no popup, portal depth or stone count carries over from the row
    // before.
    Boot({});
    StartOpenFloor("TheHauntedHouse", c.depth);
    // Portal depth and stones are set after the floor has started and before the dialog opens,
    // because the dialog picks its text from them on opening.
    Game().CurrentDungeonData().D_PortalDepth = c.portal;
    Game().Data().D_Player.D_PlayerStones = c.stones;
    auto* popup = dynamic_cast<PortalPopup*>(Popups().OpenPopup(PopupsTypes::PortalPopup));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Body()->Text(), c.body);
    EXPECT_EQ(popup->StoneButton()->ActiveSelf(), c.button);
  }
}

TEST_F(Dialogs, ChangingASavedPortalAsksAgainAndSavesTheNewDepth) {
  Boot({});
  StartOpenFloor("TheHauntedHouse", 9);
  // A portal saved at depth 7 while the floor is at depth 9 is what brings up the extra question.
  // With both at the same depth the dialog would only say that the stone is active.
  Game().CurrentDungeonData().D_PortalDepth = 7;
  Game().Data().D_Player.D_PlayerStones = 2;
  // Goes through the button on the floor, so its link to the dialog is tested as well.
  TapNode(HUD().FindChild("SafeArea")->Find("PortalStoneButton"));
  auto* portal = dynamic_cast<PortalPopup*>(Popups().OpenPopups().back());
  ASSERT_NE(portal, nullptr);
  Advance(0.4f);
  TapNode(portal->StoneButton());
  auto* confirm = dynamic_cast<MessagePopup*>(Popups().OpenPopups().back());
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->TitleLabel()->Text(), "Portal Activation");
  EXPECT_EQ(confirm->BodyLabel()->Text(),
            "A Portal Stone is already active at depth 7. Are you sure you want to change it at depth 9?");
  EXPECT_EQ(confirm->ConfirmButtonLabel()->Text(), "Activate");
  // Cancel closes only the question.
  confirm->OnCancelButtonPressed();
  EXPECT_TRUE(portal->IsOpen());
  // The first question was cancelled, so the portal button is pressed again to raise a new one,
  // which is then confirmed.
  portal->OnPortalButtonPressed();
  dynamic_cast<MessagePopup*>(Popups().OpenPopups().back())->OnConfirmButtonPressed();
  EXPECT_EQ(Game().CurrentDungeonData().D_PortalDepth, 9);
  EXPECT_EQ(Game().Data().D_Player.D_PlayerStones, 0);
  // Confirming closes the portal dialog together with the question, unlike cancelling.
  EXPECT_TRUE(Popups().OpenPopups().empty());
  EXPECT_TRUE(HUD().PortalStoneActive());
}

TEST_F(Dialogs, DeathTakesItsShareOfTheCoins) {
  struct Case {
    int coins;
    bool reducedLoss;
    const char* body;
    int left;
  };
  const Case cases[] = {
      {55, false, "You have lost 30% of your coins.\nCoins lost 16.", 39},  // 16.5 rounds to even
      {55, true, "You have lost 20% of your coins.\nCoins lost 11.", 44},
      {0, false, "You have lost 30% of your coins.\nCoins lost 0.", 0},
  };
  for (const Case& c : cases) {
    Boot({});
    Game().Data().D_Player.D_PlayerCoins = c.coins;
    // Level 1 of this talent lowers the loss from 30% to 20%: of 55 coins, 11 go instead of 16.
    if (c.reducedLoss) Game().Data().D_Town.D_TalentLevelOne = 1;
    StartOpenFloor("TheHauntedHouse", 3);
    // Sound off and no shaking display: both draw from the shared source too.
    eng::Prefs::Instance().SetInt("soundsOn", 0);
    Game().RemoveLife(1000);
    // Seeded right before the dialog opens, so any number the dialog draws would shift the
    // sequence that is compared below.
    eng::Random::Shared().Seed(42);
    Popups().OpenPopup(PopupsTypes::DeathPopup);
    auto* death = dynamic_cast<DeathPopup*>(Popups().OpenPopups().back());
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(death->BodyLabel()->Text(), c.body);
    EXPECT_EQ(Game().Data().D_Player.D_PlayerCoins, c.left);
    // Ties the helper to the dialog: for 55 coins at 30% it must give 55 - 39 = 16.
    EXPECT_EQ(StaticUtility::RoundedPercentageOf(c.reducedLoss ? 20.0f : 30.0f, static_cast<float>(c.coins)),
              c.coins - c.left);
    EXPECT_TRUE(death->MainMenuButton()->ActiveSelf());
    EXPECT_FALSE(death->ResurrectButton()->ActiveSelf());
    // Without the second-chance talent no number is drawn.
    const int next = eng::Random::Shared().Range(0, 1'000'000);
    eng::Random::Shared().Seed(42);
    // The source was seeded with 42 again, so this is its first number. It equals the one drawn
    // after the dialog only if the dialog took none.
    EXPECT_EQ(next, eng::Random::Shared().Range(0, 1'000'000));
    // Sounds come back on here, since the count of "PlayerDefeated" after the loop needs them.
    eng::Prefs::Instance().SetInt("soundsOn", 1);
  }
  // The death dialog opened by hand goes first: while one is up, no hit opens another.
  for (BasePopup* open : std::vector<BasePopup*>(Popups().OpenPopups())) open->CloseAndDestroy();
  // Waits until the closed dialogs are destroyed. The player's life was already taken in the last
  // round, so a hit of 1 is enough to bring up the death dialog.
  Advance(0.4f);
  HUD().DamagePlayer(1, false);
  EXPECT_EQ(Plays("PlayerDefeated"), 1);
  // Back to the map.
  ASSERT_FALSE(Popups().OpenPopups().empty());
  auto* death = dynamic_cast<DeathPopup*>(Popups().OpenPopups().back());
  ASSERT_NE(death, nullptr);
  death->OnMainMenuButtonClicked();
  Advance(0.1f);
  EXPECT_EQ(eng::SceneManager::Instance().CurrentName(), "MainMenuDungeon");
}

TEST_F(Dialogs, SecondChanceComesAtMostOncePerFloor) {
  int rescued = 0, died = 0;
  for (int round = 0; round < 40; ++round) {
    // Seeds 4000 to 4039 make the rounds differ from each other but repeat from run to run, so the
    // totals at the end do not vary by chance.
    set_seed(4000u + static_cast<uint32_t>(round));
    Boot({});
    // Level 2 of this talent is what gives a death the chance of a rescue.
    Game().Data().D_Town.D_TalentLevelOne = 2;
    StartOpenFloor("TheHauntedHouse", 3);
    HUD().DamagePlayer(1000, false);
    auto* first = dynamic_cast<DeathPopup*>(Popups().OpenPopups().back());
    ASSERT_NE(first, nullptr);
    // A real death ends the round here; the checks below are only for a player who was rescued.
    if (!first->Resurrected()) {
      ++died;
      continue;
    }
    ++rescued;
    EXPECT_EQ(first->BodyLabel()->Text(), "Your talent grants you a Second Chance");
    // The rescue refills life to the base value, so the second blow below starts from a living
    // player.
    EXPECT_EQ(Game().CurrentPlayerLife(), Game().Data().D_Player.D_PlayerBaseLife);
    EXPECT_FALSE(first->MainMenuButton()->ActiveSelf());
    TapNode(first->ResurrectButton());
    Advance(0.4f);
    EXPECT_TRUE(Popups().OpenPopups().empty());
    // The same blow on the same floor. Whatever the draw would give, the flag set by the first
    // rescue must rule out another.
    HUD().DamagePlayer(1000, false);
    auto* second = dynamic_cast<DeathPopup*>(Popups().OpenPopups().back());
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->Resurrected()) << "a second death on the floor is real";
    // A new floor clears the flag.
    EXPECT_TRUE(Game().ResurrectionTriggered);
    Game().DescendInDungeon(0, std::nullopt);
    Advance(0.1f);
    EXPECT_FALSE(Game().ResurrectionTriggered);
  }
  // The 40 rounds split into rescued and died, so the two limits together accept 4 to 24 rescues.
  // That is loose enough for a chance and still fails if rescues come never or nearly always.
  EXPECT_GT(rescued, 3);
  EXPECT_GT(died, 15);
}

TEST_F(Dialogs, BossKillTextsFollowTheDifficultyTheBossFellAt) {
  struct Case {
    const char* dungeon;
    int difficulty;
    bool nextShown;
    const char* difficultyText;
  };
  // The rows keep two rules apart. The new-dungeon line shows for the haunted house at difficulty
  // 1 but not at 3 or 5, and for TheAbyss not even at 1. The closing text changes only in the row
  // with difficulty 5.
  const Case cases[] = {
      {"TheHauntedHouse", 1, true, "Difficulty and rewards for this dungeon have increased"},
      {"TheHauntedHouse", 3, false, "Difficulty and rewards for this dungeon have increased"},
      {"TheHauntedHouse", 5, false, "You have completed the game at hardest difficulty!"},
      {"TheAbyss", 1, false, "Difficulty and rewards for this dungeon have increased"},
  };
  for (const Case& c : cases) {
    Boot({});
    StartOpenFloor(c.dungeon, 2, std::string(), c.difficulty);
    EnemyTile* boss = static_cast<EnemyTile*>(Engine().ReplaceTile(12, TileTypes::Enemy));
    // The tile gets the boss record of the current dungeon before it is revealed and killed, so
    // that the kill counts as a boss kill.
    boss->SetEnemyData(Dungeons::GetCurrentDungeon()->Boss());
    ForceReveal(boss);
    // Cleared after the reveal, so "BossDeath" is counted for the kill alone.
    ClearSounds();
    boss->KillEnemy();
    auto* popup = dynamic_cast<BossKillPopup*>(Popups().OpenPopups().back());
    ASSERT_NE(popup, nullptr) << c.dungeon;
    EXPECT_EQ(popup->NextDungeonLabel()->ActiveSelf(), c.nextShown) << c.dungeon << " " << c.difficulty;
    if (c.nextShown) {
      // Index 1 is right only because the one row that shows this label starts in the first
      // dungeon of the records.
      EXPECT_EQ(popup->NextDungeonLabel()->Text(),
                "You can now access a new dungeon: " + RecordsHelper::GetAllDungeons()[1]->NameEn());
    }
    EXPECT_EQ(popup->DifficultyLabel()->Text(), c.difficultyText);
    EXPECT_EQ(popup->DefeatedLabel()->Text(), "You have defeated " + Dungeons::GetCurrentDungeon()->Boss()->NameEn());
    EXPECT_EQ(Plays("BossDeath"), 1);
  }
  // Uses the dialog left open by the last row; there is no need to kill another boss to test the
  // way out.
  auto* popup = dynamic_cast<BossKillPopup*>(Popups().OpenPopups().back());
  popup->OnExitButtonPressed();
  Advance(0.1f);
  EXPECT_EQ(eng::SceneManager::Instance().CurrentName(), "MainMenuDungeon");
}

TEST_F(Dialogs, StairsDescendOnceAndStopTheHazards) {
  auto* bomb = static_cast<BombTile*>(Engine().ReplaceTile(12, TileTypes::Bomb));
  ForceReveal(bomb);
  // Removes any dialog that the reveal brought up, so that the stairs are the only one open for
  // the taps.
  CloseAllPopups();
  auto* stairs = dynamic_cast<ExitPopup*>(Popups().OpenPopup(PopupsTypes::ExitPopup));
  ASSERT_NE(stairs, nullptr);
  Advance(0.4f);
  TapNode(stairs->ExitButton());
  // The first tap disables the button, so this one must change nothing: the depth goes from 3 to
  // 4, not to 5.
  TapNode(stairs->ExitButton());
  EXPECT_FALSE(stairs->ExitButton()->IsInteractable());
  EXPECT_FALSE(HUD().IsGlobalLightOn());
  // Read before any time passes, while the bomb of the old floor can still be asked whether its
  // countdown runs.
  EXPECT_FALSE(bomb->IsRoutineRunning("StartCountdown"));
  EXPECT_EQ(Game().CurrentDepth(), 4);
  Advance(0.1f);
  // Checked again after more frames, in case the second tap was merely put off.
  EXPECT_EQ(Game().CurrentDepth(), 4);
  EXPECT_EQ(HUD().DepthLabel()->Text(), "Depth 4");
}

// The moment a dialog starts closing, a tap goes to what it uncovers, not to
// its fading backdrop.
TEST_F(Dialogs, ATapDuringTheCloseReachesTheBoard) {
  Tile* cell = nullptr;
  for (Tile* tile : Engine().ListOfTiles()) {
    // Every match overwrites the one before, so the last one is used. Revealed, locked and wall
    // tiles are left out to get a cell that can take a tap.
    if (!tile->IsRevealed() && !tile->IsLocked() && tile->TileType() != TileTypes::Wall) cell = tile;
  }
  ASSERT_NE(cell, nullptr);
  MessagePopup* popup = OpenMessage(Message{});
  Advance(0.4f);
  // TapNode returns the node that received the tap, so a different node here means that the dialog
  // caught it.
  EXPECT_NE(TapNode(cell->TileButton()), cell->TileButton()) << "an open dialog keeps the board out of reach";
  popup->CloseAndDestroy();
  // One frame is far less than the third of a second before the destroy, so the dialog still
  // exists while the tap goes past it.
  Advance(1.0f / 60.0f);
  EXPECT_EQ(TapNode(cell->TileButton()), cell->TileButton());
}

TEST_F(Dialogs, AKeptScreenWaitsOutsideTheSceneForOneDialogOfItsTypeUntilTheWorldGoes) {
  bool firstFreed = false;
  bool secondFreed = false;
  auto* first = Popups().AddChild<Witness>(&firstFreed);
  auto* second = Popups().AddChild<Witness>(&secondFreed);
  // A kept screen leaves the tree and belongs to the manager. There is one place for each popup
  // type, so the second screen for the same type is refused.
  ASSERT_TRUE(Popups().KeepScreen(PopupsTypes::ExitPopup, *first));
  EXPECT_FALSE(Popups().KeepScreen(PopupsTypes::ExitPopup, *second));
  EXPECT_EQ(second->Parent(), &Popups()) << "a refused screen stays where it was";
  auto& scenes = eng::SceneManager::Instance();
  // Both roots are searched, so the screen would be found wherever it hangs. Of the two witnesses
  // only the refused one may turn up.
  EXPECT_EQ(scenes.Root().FindAll("Inner").size() + scenes.PersistentRoot().FindAll("Inner").size(), 1u)
      << "only the screen not kept is in the tree";

  // It outlives the scene, serves its own type only, and is freed when refused.
  StartOpenFloor("TheHauntedHouse", 4);
  EXPECT_FALSE(firstFreed);
  // The refused screen was still a child in the old scene, so it went when the new floor started.
  EXPECT_TRUE(secondFreed);
  EXPECT_EQ(Popups().TakeScreen(PopupsTypes::MessagePopup), nullptr);
  // Handing out the screen does not empty its place: the next call can still refuse and free the
  // same one.
  EXPECT_EQ(Popups().TakeScreen(PopupsTypes::ExitPopup), first);
  // The function passed in judges the kept screen. Its false makes the manager free the screen and
  // return null, so first must not be used after this.
  EXPECT_EQ(Popups().TakeScreen(PopupsTypes::ExitPopup, [](eng::Node&) { return false; }), nullptr);
  EXPECT_TRUE(firstFreed);
  EXPECT_EQ(Popups().TakeScreen(PopupsTypes::ExitPopup), nullptr);

  bool thirdFreed = false;
  ASSERT_TRUE(Popups().KeepScreen(PopupsTypes::ExitPopup, *Popups().AddChild<Witness>(&thirdFreed)));
  // Must run before the test ends, because the witness writes to a local flag when it is freed.
  eng::World::Reset();
  EXPECT_TRUE(thirdFreed) << "kept screens go with the world";
}
