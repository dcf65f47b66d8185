#include "ui/title/TitleScene.h"

#include <memory>
#include <string>

#include "audio/AudioEngine.h"
#include "engine/scene/SceneManager.h"
#include "state/Inventory.h"
#include "state/Persistent.h"
#include "state/TalentsManager.h"
#include "ui/GameColors.h"
#include "ui/popups/PopupsManager.h"
#include "ui/title/DungeonEntrancePopup.h"
#include "ui/title/MainMenu.h"
#include "ui/title/StoryPopup.h"

void BuildTitleScene(eng::Node& root) {
  root.AddChild<GameColors>();
  root.AddChild<Inventory>();
  root.AddChild<TalentsManager>();
  if (AudioEngine::Instance() == nullptr) root.AddChild<AudioEngine>();
  // The dialogs' registry exists first, so the map listens to it from its creation.
  auto popups = std::make_unique<PopupsManager>();
  PopupsManager* manager = popups.get();
  auto* menu = root.AddChild<MainMenu>();
  root.AddChild(std::unique_ptr<eng::Node>(std::move(popups)));
  PopupsManager::BackKeyHooks back;
  // Behind the curtain no key may act, not even on an open dialog.
  back.blocked = [] { return MainMenu::Instance() != nullptr && MainMenu::Instance()->IsInputBlocked(); };
  back.withNoDialog = [] {
    if (MainMenu* current = MainMenu::Instance()) current->OnBack();
  };
  manager->SetBackKeyHooks(std::move(back));
  // Above the dialogs as well: while the curtain is up no tap may land.
  if (eng::Node* blocker = menu->InputBlocker()) blocker->SetParent(&root);
}

void RegisterTitleScene() {
  DungeonEntrancePopup::RegisterTemplate();
  StoryPopup::RegisterTemplate();
  // Back from a dungeon the game-state service asks for the map at once.
  Persistent::links().showMainMenu = [](bool showMap) {
    if (MainMenu* menu = MainMenu::Instance()) menu->Init(showMap);
  };
  const std::string name(EnumName(Persistent::Scenes::MainMenuDungeon));
  if (eng::SceneManager::Instance().IsRegistered(name)) return;
  eng::SceneManager::Instance().Register(name, BuildTitleScene);
}
