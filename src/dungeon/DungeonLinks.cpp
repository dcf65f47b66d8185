#include "dungeon/DungeonLinks.h"

#include <exception>

#include "engine/core/Log.h"
#include "ui/ImagesManager.h"
#include "state/Persistent.h"
#include "state/TalentsManager.h"
#include "ui/GameColors.h"

namespace dungeon_links {

void PlayClip(AudioEngine::Clips clip) { AudioEngine::Play(clip); }

std::shared_ptr<eng::Texture> GetTexture(const std::string& fileName, const std::string& folder) {
  if (fileName.empty()) return nullptr;
  // The run's texture cache, shared by every floor.
  static ImagesManager images;
  return images.GetTexture(fileName, folder.empty() ? std::nullopt : std::optional<std::string_view>(folder));
}

eng::Color BombTileTextColor() {
  GameColors* colors = GameColors::Instance();
  return colors != nullptr ? colors->BombTileTextColor() : GameColors::DefaultPalette().bombTileTextColor;
}

eng::Color ToxicGasTileTextColor() {
  GameColors* colors = GameColors::Instance();
  return colors != nullptr ? colors->ToxicGasTileTextColor() : GameColors::DefaultPalette().toxicGasTileTextColor;
}

bool TalentActive(int index) {
  if (TalentsManager* talents = TalentsManager::Instance()) return talents->IsTalentActive(index);
  Persistent* persistent = Persistent::Instance();
  return persistent != nullptr && TalentsManager::IsTalentActiveIn(persistent->Data().D_Town, index);
}

void SaveGame() {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  try {
    persistent->SavePlayerData();
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("Saving failed: ") + e.what());
  }
}

}  // namespace dungeon_links
