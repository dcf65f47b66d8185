// Leaving the running game from outside: the window's close button asks the
// quit question after saving; a termination signal saves and quits at once.

#include "MenusWorld.h"

#include <csignal>

#include "app/QuitRouting.h"
#include "app/TerminationSignals.h"
#include "engine/ui/Platform.h"

// Drives the ways of ending the game from outside, an injected close event and a raised SIGTERM or
// SIGHUP, through the wiring that QuitRouting::Wire returns. Each test holds that subscription in
// a local while the loop steps, then reads the quit flag of eng::App. Coins changed on the floor
// and read back from the save show whether saving took place.
class Quitting : public MenusWorld {
 protected:
  void TearDown() override {
    // Signal handlers belong to the whole process, so they go here too, even when a test stopped
    // before its own Uninstall.
    TerminationSignals::Uninstall();
    MenusWorld::TearDown();
  }

  // On a floor with 8 coins found since the last save.
  int FloorWithUnsavedCoins() {
    Game().Data().D_Tutorial.D_FirstTimeDungeonTutorialSeen = true;
    StartOpenFloor("TheHauntedHouse", 1);
    Game().ChangeCoinsAmount(8, false);
    return Game().Data().D_Player.D_PlayerCoins;
  }
  int SavedCoins() {
    // Loading replaces the data in memory, so a caller must note the expected coins first.
    Game().LoadPlayerData();
    return Game().Data().D_Player.D_PlayerCoins;
  }
  void CloseWindow() {
    eng::PlatformEvent close;
    close.type = eng::PlatformEvent::Type::Quit;
    platform_->Inject(close);
    loop_->Step(1.0f / 60.0f, false);
  }
};

TEST_F(Quitting, TheWindowsCloseButtonSavesThenAsks) {
  eng::Subscription wired = QuitRouting::Wire(*loop_, true);
  const int coins = FloorWithUnsavedCoins();
  CloseWindow();
  EXPECT_FALSE(eng::App::QuitRequested());
  Advance(0.4f);
  EXPECT_EQ(TopMessageTitle(), "Quit Game");
  CloseWindow();  // impatient: still one question
  EXPECT_EQ(Popups().OpenPopups().size(), 1u);
  TapNamed("CancelButton");
  Advance(0.4f);
  EXPECT_FALSE(eng::App::QuitRequested());
  EXPECT_EQ(SavedCoins(), coins) << "nothing found on the floor is lost";

  CloseWindow();
  Advance(0.4f);
  TapNamed("ConfirmButton");
  EXPECT_TRUE(eng::App::QuitRequested());
}

TEST_F(Quitting, WithoutAWindowClosingQuitsAtOnce) {
  eng::Subscription wired = QuitRouting::Wire(*loop_, false);
  CloseWindow();
  EXPECT_TRUE(eng::App::QuitRequested());
}

TEST_F(Quitting, ATerminationSignalSavesAndQuitsWithoutAsking) {
  for (int signalNumber : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    // The quit flag outlives a round; left set by SIGTERM, it would fail the SIGHUP round's check
    // that no quit is requested yet.
    eng::App::ClearQuit();
    eng::Subscription wired = QuitRouting::Wire(*loop_, true);
    const int coins = FloorWithUnsavedCoins();
    // std::raise returns after the handler has run, so the next two checks see just what the
    // handler did.
    std::raise(signalNumber);
    EXPECT_TRUE(TerminationSignals::Pending());
    EXPECT_FALSE(eng::App::QuitRequested()) << "nothing happens inside the handler";
    loop_->Step(1.0f / 60.0f, false);
    EXPECT_TRUE(eng::App::QuitRequested());
    EXPECT_FALSE(TerminationSignals::Pending());
    EXPECT_EQ(Popups().OpenPopups().size(), 0u) << "no question";
    EXPECT_EQ(SavedCoins(), coins);
    TerminationSignals::Uninstall();
  }
}
