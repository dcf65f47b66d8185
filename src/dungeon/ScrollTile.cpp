/*
 * Gives a board cell one drawn scroll and hands it to the player on a tap once revealed. Setup
 * stores the record and its picture, and nothing is counted until the tap. Pick-up and theft set
 * the same flag, so after either one a tap adds nothing.
 */
#include "dungeon/ScrollTile.h"

#include "data/ScrollDataRecord.h"
#include "dungeon/DungeonDisplayLink.h"
#include "dungeon/DungeonLinks.h"
#include "dungeon/TileElements.h"
#include "dungeon/TreasureTile.h"
#include "engine/core/Log.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Image.h"
#include "dungeon/DungeonScrollsLink.h"

void ScrollTile::Setup(TileTypes tileType) {
  SetTileType(tileType);
  DungeonScrollsLink* scrolls = dungeon_links::Scrolls();
  _scrollDataRecord = scrolls != nullptr ? scrolls->PickRandomScrollData() : nullptr;
  if (_scrollDataRecord == nullptr) {
    eng::Log::Error("ScrollTile - the scroll table has no record for the drawn scroll");
    return;
  }
  StoreTileTexture(std::string(EnumName(_scrollDataRecord->Identifier())), "Scrolls");
}

void ScrollTile::OnTileTappedWhenRevealed() {
  if (IsLocked() || !IsRevealed()) return;
  eng::Log::Info("Collecting scroll");
  CollectScroll();
}

void ScrollTile::CollectScroll() {
  // The flag is set before anything else, so a second tap during the shrink cannot count the
  // scroll twice.
  if (_collected) return;
  _collected = true;
  if (_tileImage != nullptr) eng::Tween::Scale(_tileImage, 0.0f, TreasureTile::kShrinkSeconds);
  // A cell whose draw failed still shrinks away, but no count changes.
  if (_scrollDataRecord != nullptr) {
    if (DungeonScrollsLink* scrolls = dungeon_links::Scrolls()) scrolls->ChangeScrollCount(_scrollDataRecord->Identifier(), 1);
  }
  if (DungeonDisplayLink* hud = dungeon_links::Display()) hud->UpdateDungeonUI();
}

void ScrollTile::Steal() {
  _collected = true;
  if (Elements() != nullptr) Elements()->PlayFogDissipation();
  if (_tileImage != nullptr) {
    eng::Tween::Scale(_tileImage, 0.0f, TreasureTile::kShrinkSeconds).Delay(TreasureTile::kStealDelaySeconds);
  }
}
