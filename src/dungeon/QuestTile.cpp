#include "dungeon/QuestTile.h"

#include "dungeon/DungeonLinks.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "ui/popups/PopupsManager.h"

void QuestTile::Setup(TileTypes tileType) {
  SetTileType(tileType);
  StoreTileTexture("quest", "");
  // QA finds the quest cell of a seeded floor from the log, like the entrance and the stairs.
  eng::Log::Info("QUEST: " + CellName());
}

void QuestTile::OnTileTappedWhenRevealed() {
  if (_questStarted || IsLocked() || !IsRevealed()) return;
  PopupsManager* popups = PopupsManager::Instance();
  const int q = eng::Random::Shared().Range(0, 2);
  const PopupsTypes game = q == 0 ? PopupsTypes::TriviaPopup : q == 1 ? PopupsTypes::CardsMatchPopup : PopupsTypes::TapTapPopup;
  // A quest whose dialog cannot be shown stays for a later tap: the cell is used
  // only once a minigame has really opened.
  if (popups == nullptr || popups->OpenPopup(game) == nullptr) {
    eng::Log::Warning("Quest cell: the minigame " + std::string(EnumName(game)) + " could not be opened");
    return;
  }
  dungeon_links::PlayClip(q == 0 ? AudioEngine::Clips::TriviaGame : AudioEngine::Clips::TaptapSkull);
  _questStarted = true;
  StoreTileTexture("", "");
}
