#pragma once
// The title scene of a fresh game with the town dialog registered, the way the
// program composes it, and helpers to open the town for a dungeon, set coins,
// levels and kills, and draw the screen at full size (PNG files in
// $GH_SHOTS_DIR, else the temp folder's gh_town_shots).

#include <cstdlib>

#include "data/RecordsHelper.h"
#include "data/TownItemsDataRecord.h"
#include "dungeon/DungeonWorld.h"
#include "engine/scene/Animator.h"
#include "engine/ui/ParticleSystem.h"
#include "ui/GameColors.h"
#include "engine/ui/GameLoop.h"
#include "state/PPrefs.h"
#include "state/SaveFile.h"
#include "town/BountyItem.h"
#include "town/TownAlchemist.h"
#include "town/TownBlacksmith.h"
#include "town/TownHunter.h"
#include "town/TownItemInfo.h"
#include "town/TownPopup.h"
#include "town/TownWizard.h"
#include "ui/popups/MessagePopup.h"

class TownWorld : public DungeonWorld {
 protected:
  void SetUp() override {
    platform_ = std::make_unique<eng::HeadlessPlatform>(eng::HeadlessPlatform::Options{1080, 1920});
    DungeonWorld::SetUp();
    TownPopup::RegisterTemplate();
    loop_ = std::make_unique<eng::GameLoop>(*platform_);
  }
  void TearDown() override {
    loop_.reset();
    PopupsManager::UnregisterTemplate(PopupsTypes::TownPopup);
    PopupsManager::UnregisterTemplate(PopupsTypes::TutorialPopup);
    DungeonWorld::TearDown();
  }

  // The player as a returning one: the buildings unlocked and the shop tutorial seen.
  void Veteran(int coins) {
    PPrefs::TriggerFlag(PPrefs::EPlayerPrefCode::TownBuildingsUnlocked);
    Game().Data().D_Tutorial.D_ShopTutorialSeen = true;
    Game().Data().D_Player.D_PlayerCoins = coins;
  }

  TownPopup* OpenTown(Dungeons::DungeonType dungeon = Dungeons::DungeonType::TheHauntedHouse) {
    Game().SelectDungeonType(dungeon);
    auto* town = dynamic_cast<TownPopup*>(Popups().OpenPopup(PopupsTypes::TownPopup));
    EXPECT_NE(town, nullptr);
    Advance(0.4f);
    return town;
  }

  template <class T>
  T* Enter(TownPopup* town, TownBuildingType type) {
    TapNode(town->BuildingButton(type));
    Advance(0.3f);
    return dynamic_cast<T*>(town->Building(type));
  }

  void SetLevel(TownBuildingType type, int level) {
    while (Game().GetBuildingLevel(type) < level) Game().IncreaseBuildingLevel(type);
  }

  void Kills(EnemyDataIdentifier kind, int count, int collected = 0) {
    Game().IncreaseBountyCount(kind, count);
    for (BountyData& bounty : Game().Data().D_Bounties) {
      if (bounty.D_Key == EnumName(kind)) bounty.D_CollectedCount = collected;
    }
  }

  // The save file as it is on disk now.
  GameData Saved() {
    std::string error;
    const auto data = SaveFile::Read(Game().DataFilePath(), &error);
    EXPECT_TRUE(data.has_value()) << error;
    return data.value_or(GameData{});
  }

  // The topmost visible element with that name, or nullptr.
  eng::Node* Find(const std::string& name) { return eng::Input::FindTopmostByName(name); }

  MessagePopup* TopMessage() {
    if (Popups().OpenPopups().empty()) return nullptr;
    return dynamic_cast<MessagePopup*>(Popups().OpenPopups().back());
  }

  void Shot(const std::string& name) {
    const char* dir = std::getenv("GH_SHOTS_DIR");
    const auto shots = dir != nullptr ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "gh_town_shots";
    std::filesystem::create_directories(shots);
    loop_->Frame(1.0f / 60.0f);
    EXPECT_TRUE(loop_->SaveScreenshot((shots / (name + ".png")).string())) << name;
  }

  std::unique_ptr<eng::GameLoop> loop_;
};
