#include "ui/title/TitleScene.h"

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/TextureStore.h"
#include "state/Inventory.h"
#include "state/Persistent.h"
#include "state/TalentsManager.h"
#include "ui/GameColors.h"
#include "ui/popups/PopupsManager.h"
#include "ui/title/DungeonEntrancePopup.h"
#include "ui/title/MainMenu.h"
#include "ui/title/StoryPopup.h"
#include "ui/title/TitleDecor.h"

namespace {

// Every picture the title and the (hidden) map build with, in the order the scene
// asks for them, the castle first as it takes longest. They are decoded side by side
// while the scene's objects are made, so the first frame waits for the castle
// alone rather than for all of them one after another. The map's scattered relics
// are a random few of many: all are started (they are small), and those the map
// did not take are let go once the scene is built.
std::vector<std::string> TitlePictures() {
  std::vector<std::string> pictures = {"Textures/UI/TitleBackground", "Textures/UI/Particles/Glow", "Textures/UI/Logo"};
  for (const std::string& relic : TitleDecor::TitleLayout().decorTextures) pictures.push_back(relic);
  for (const char* small : {"Textures/UI/Button", "Textures/UI/Lock", "Textures/UI/Skull", "Textures/UI/Cross",
                            "Textures/UI/Particles/Spark"})
    pictures.push_back(small);
  for (const char* dungeon : {"TheHauntedHouse", "TheCaves", "TheVolcano", "ThePrisons", "TheAbyss"})
    pictures.push_back("Textures/UI/Map/" + std::string(dungeon) + "Map");
  for (const std::string& relic : TitleDecor::MapLayout().decorTextures) pictures.push_back(relic);
  return pictures;
}

}  // namespace

void PrefetchTitlePictures() { eng::TextureStore::Instance().Prefetch(TitlePictures()); }

void BuildTitleScene(eng::Node& root) {
  PrefetchTitlePictures();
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
