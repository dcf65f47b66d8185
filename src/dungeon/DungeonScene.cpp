#include "dungeon/DungeonScene.h"

#include "audio/AudioEngine.h"
#include "dungeon/DungeonCellBuilder.h"
#include "dungeon/DungeonEngine.h"
#include "dungeon/DungeonHUD.h"
#include "dungeon/DungeonLinks.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/TextureStore.h"
#include "scrolls/ScrollsManager.h"
#include "state/Inventory.h"
#include "state/Persistent.h"
#include "state/TalentsManager.h"
#include "ui/GameColors.h"
#include "ui/popups/BossKillPopup.h"
#include "ui/popups/DeathPopup.h"
#include "ui/popups/DepthEventPopup.h"
#include "ui/popups/ExitPopup.h"
#include "ui/popups/MessagePopup.h"
#include "ui/popups/PopupsManager.h"
#include "ui/popups/PortalPopup.h"

void RegisterDungeonPopups() {
  MessagePopup::RegisterTemplate();
  PortalPopup::RegisterTemplate();
  ExitPopup::RegisterTemplate();
  DeathPopup::RegisterTemplate();
  BossKillPopup::RegisterTemplate();
  DepthEventPopup::RegisterTemplate();
}

namespace {
std::function<void(eng::Node&)>& SceneExtras() {
  static std::function<void(eng::Node&)> extras;
  return extras;
}
}  // namespace

void SetDungeonSceneExtras(std::function<void(eng::Node& root)> build) { SceneExtras() = std::move(build); }

void BuildDungeonScene(eng::Node& root) {
  root.AddChild<GameColors>();
  root.AddChild<Inventory>();
  root.AddChild<TalentsManager>();
  if (AudioEngine::Instance() == nullptr) root.AddChild<AudioEngine>();
  root.AddChild<ScrollsManager>();
  // The dialogs' registry first, so every cell can listen to it from its creation.
  auto popups = std::make_unique<PopupsManager>();
  auto* hud = root.AddChild<DungeonHUD>();
  auto* engine = root.AddChild<DungeonEngine>();
  engine->SetGrid(hud->Board());
  engine->SetHUD(hud);
  engine->SetAltFogTexture(eng::TextureStore::Instance().Load(DungeonCellBuilder::kVolcanoFogTexture));
  PopupsManager::BackKeyHooks back;
  back.blocked = [] { return DungeonHUD::Instance() != nullptr && DungeonHUD::Instance()->IsInputBlocked(); };
  // On the floor the back key asks what to do, as the settings button does.
  back.withNoDialog = [] {
    PopupsManager* manager = PopupsManager::Instance();
    if (manager != nullptr && PopupsManager::HasTemplate(PopupsTypes::SettingsPopup)) {
      manager->OpenPopup(PopupsTypes::SettingsPopup);
    }
  };
  popups->SetBackKeyHooks(std::move(back));
  if (SceneExtras()) SceneExtras()(root);
  // Drawn (and hit) above the display.
  root.AddChild(std::unique_ptr<eng::Node>(std::move(popups)));
  // While the curtain is up no tap may land, not even on an open dialog.
  if (eng::Node* blocker = hud->InputBlocker()) blocker->SetParent(&root);
}

void RegisterDungeonScene() {
  RegisterDungeonPopups();
  eng::SceneManager::Instance().Register(std::string(EnumName(Persistent::Scenes::Dungeon)), BuildDungeonScene);
  Persistent::links().buildFloor = [] {
    if (DungeonEngine* engine = DungeonEngine::Instance()) engine->Init();
  };
  // A floor going (to the next one, or out of the dungeon) leaves its cells for the next.
  static eng::Event<const std::string&>::Handle closing = 0;
  eng::SceneManager& scenes = eng::SceneManager::Instance();
  scenes.SceneClosing.Unsubscribe(closing);
  closing = scenes.SceneClosing.Subscribe([](const std::string& name) {
    if (name != EnumName(Persistent::Scenes::Dungeon)) return;
    if (DungeonEngine* engine = DungeonEngine::Instance()) engine->KeepCells();
  });
}
