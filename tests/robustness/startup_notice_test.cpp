// The player hears about a save that could not be used, once, on the title
// screen of the real game.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/GameSetup.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Label.h"
#include "state/Persistent.h"
#include "support/HeadlessWorld.h"
#include "ui/popups/MessagePopup.h"
#include "ui/popups/PopupsManager.h"

namespace {

// Counts only dialogs of the message type, so another kind of dialog open at the same moment does
// not change the result. Without a popups service the count is 0.
int OpenMessages() {
  int n = 0;
  if (PopupsManager* popups = PopupsManager::Instance()) {
    for (BasePopup* popup : popups->OpenPopups()) n += popup->Type() == PopupsTypes::MessagePopup ? 1 : 0;
  }
  return n;
}

TEST(StartupNotice, AnUnreadableSaveIsToldOnceOnTheTitleScreen) {
  HeadlessWorld world;
  eng::Log::SetStderr(false);
  Persistent::ResetForTests();
  Persistent::links() = {};
  // The bad file must be in the data folder before GameSetup::Start, because the notice under test
  // comes from start-up.
  std::ofstream(world.DataFolder() / "gameData.dat") << "not a save";
  GameSetup::RegisterScenes();
  std::string error;
  ASSERT_TRUE(GameSetup::Start(GameSetup::FirstScene(), &error)) << error;
  world.Advance(1.0f);

  ASSERT_EQ(OpenMessages(), 1);
  // The count above proves the list is not empty, so back() is valid. The cast also requires the
  // message to be the last dialog in the list.
  auto* message = dynamic_cast<MessagePopup*>(PopupsManager::Instance()->OpenPopups().back());
  ASSERT_NE(message, nullptr);
  // With a start position of 0, rfind can match only at the beginning, so 0 means that the body
  // starts with this text. Whatever follows the dash is left open.
  EXPECT_EQ(message->CurrentMessage().Body.rfind("Your previous save could not be read; a copy was kept as "
                                                 "gameData.dat.unreadable-",
                                                 0),
            0u)
      << message->CurrentMessage().Body;
  world.TapName("CancelButton");
  world.Advance(1.0f);
  EXPECT_EQ(OpenMessages(), 0);

  // Back on the title later: nothing more to tell.
  eng::SceneManager::Instance().LoadImmediately(GameSetup::FirstScene());
  world.Advance(1.0f);
  EXPECT_EQ(OpenMessages(), 0);
  Persistent::ResetForTests();
}

}  // namespace
