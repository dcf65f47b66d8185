// The scene-placed "leave the dungeon?" dialog.

#include "MenusWorld.h"

#include "ui/menus/ConfirmQuitPopup.h"

// Puts the leave-the-dungeon dialog straight under the scene root on a depth 1 floor and checks
// both answers. Confirming ends in the MainMenuDungeon scene and takes one tap only; cancelling
// keeps the Dungeon scene and leaves no confirm button within reach.
class ConfirmQuit : public MenusWorld {};

TEST_F(ConfirmQuit, LeavesTheFloorOnce) {
  Game().Data().D_Tutorial.D_FirstTimeDungeonTutorialSeen = true;
  StartOpenFloor("TheHauntedHouse", 1);
  auto* dialog = eng::SceneManager::Instance().Root().AddChild<ConfirmQuitPopup>();
  dialog->Open({});
  Advance(0.4f);
  // Clearing after the opening has run leaves the count below to the two taps alone.
  ClearSounds();
  TapNamed("ConfirmQuitButton");
  TapNamed("ConfirmQuitButton");
  EXPECT_EQ(Plays("Button"), 1) << "a second tap does nothing";
  Advance(3.0f);
  EXPECT_EQ(eng::SceneManager::Instance().CurrentName(), "MainMenuDungeon");
}

TEST_F(ConfirmQuit, CancelKeepsThePlayerOnTheFloor) {
  Game().Data().D_Tutorial.D_FirstTimeDungeonTutorialSeen = true;
  StartOpenFloor("TheHauntedHouse", 1);
  auto* dialog = eng::SceneManager::Instance().Root().AddChild<ConfirmQuitPopup>();
  dialog->Open({});
  Advance(0.4f);
  TapNode(dialog->CancelButton());
  Advance(3.0f);
  EXPECT_EQ(eng::SceneManager::Instance().CurrentName(), "Dungeon");
  EXPECT_EQ(eng::Input::FindTopmostByName("ConfirmQuitButton"), nullptr);
}
