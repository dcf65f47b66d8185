#include "app/GameSetup.h"

#include "audio/AudioEngine.h"
#include "combat/EnemyPopupUI.h"
#include "data/EnumNames.h"
#include "devtools/EnemyReportFactory.h"
#include "devtools/GrimhollowDebugger.h"
#include "dungeon/DungeonScene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/DemoScene.h"
#include "minigames/CardsMatchPopup.h"
#include "minigames/TapTapPopup.h"
#include "minigames/TriviaPopup.h"
#include "scrolls/ScrollsPopup.h"
#include "town/TownPopup.h"
#include "state/Persistent.h"
#include "ui/curtain/Fader.h"
#include "ui/menus/CreditsPopup.h"
#include "ui/menus/SettingsPopup.h"
#include "ui/menus/TutorialPopup.h"
#include "ui/popups/SettingsKey.h"
#include "ui/title/TitleScene.h"

std::string GameSetup::FirstScene() { return std::string(EnumName(Persistent::Scenes::MainMenuDungeon)); }

void GameSetup::RegisterScenes() {
  // Dialog templates first: a scene may open a dialog as soon as it is built.
  EnemyPopupUI::RegisterTemplate();
  ScrollsPopup::RegisterTemplate();
  SettingsPopup::RegisterTemplate();
  TutorialPopup::RegisterTemplate();
  CreditsPopup::RegisterTemplate();
  TownPopup::RegisterTemplate();
  TriviaPopup::RegisterTemplate();
  CardsMatchPopup::RegisterTemplate();
  TapTapPopup::RegisterTemplate();
  RegisterDungeonScene();
  RegisterTitleScene();
  eng::DemoScene::Register();
  RegisterEnemyReportScene();
  GrimhollowDebugger::InstallLinks();
  SettingsKey::Install();
}

bool GameSetup::Start(const std::string& scene, std::string* error) {
  auto& scenes = eng::SceneManager::Instance();
  if (!scenes.IsRegistered(scene)) {
    if (error) *error = "there is no scene \"" + scene + "\"";
    return false;
  }
  // The game-state service comes with the first scene and outlives every scene
  // change. It wakes (loading the save, or starting a new game) before the
  // scene's objects do, and hears that first scene's loaded notification too.
  const bool game = scene != eng::DemoScene::kName;
  // The title's big pictures decode while the save loads and the curtain is made.
  if (game && scene == FirstScene()) PrefetchTitlePictures();
  if (game && Persistent::Instance() == nullptr) scenes.PersistentRoot().AddChild<Persistent>();
  // The curtain, too, lives from the first scene on; the service fades through it.
  if (game && Fader::Instance() == nullptr) scenes.PersistentRoot().AddChild<Fader>();
  // One sound player for the whole run: effects ring on through a scene
  // change and the music hands over instead of stopping when a scene is freed.
  if (game && AudioEngine::Instance() == nullptr) scenes.PersistentRoot().AddChild<AudioEngine>();
  if (game) Fader::InstallLinks();
  scenes.LoadImmediately(scene);
  return true;
}
