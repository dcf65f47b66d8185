#include "dungeon/QuestTile.h"

#include "dungeon/DungeonLinks.h"
#include "engine/core/Random.h"
#include "ui/popups/PopupsManager.h"

void QuestTile::Setup(TileTypes tileType) {
  SetTileType(tileType);
  StoreTileTexture("quest", "");
}

void QuestTile::OnTileTappedWhenRevealed() {
  if (_questStarted || IsLocked() || !IsRevealed()) return;
  PopupsManager* popups = PopupsManager::Instance();
  const int q = eng::Random::Shared().Range(0, 2);
  if (q == 0) {
    if (popups) popups->OpenPopup(PopupsTypes::TriviaPopup);
    dungeon_links::PlayClip(AudioEngine::Clips::TriviaGame);
  } else if (q == 1) {
    if (popups) popups->OpenPopup(PopupsTypes::CardsMatchPopup);
    dungeon_links::PlayClip(AudioEngine::Clips::TaptapSkull);
  } else {
    if (popups) popups->OpenPopup(PopupsTypes::TapTapPopup);
    dungeon_links::PlayClip(AudioEngine::Clips::TaptapSkull);
  }
  _questStarted = true;
  StoreTileTexture("", "");
}
