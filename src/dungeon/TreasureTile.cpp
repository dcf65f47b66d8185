/*
 * Carries a treasure from a random pick to the player's purse or stock. Setup draws the record, a
 * tap after the reveal goes through CollectTreasure, and AwardTreasure pays out once the picture
 * has shrunk. The collected flag, shared with Steal, makes sure a treasure leaves the cell once.
 * CanCarry decides both whether a tap succeeds and whether the maximum-items message shows.
 */
#include "dungeon/TreasureTile.h"

#include "data/DungeonDataRecord.h"
#include "data/TownItemsRoot.h"
#include "data/TreasureDataRecord.h"
#include "state/DepthEventsManager.h"
#include "dungeon/DungeonBoardLink.h"
#include "dungeon/DungeonDisplayLink.h"
#include "dungeon/DungeonLinks.h"
#include "dungeon/Dungeons.h"
#include "dungeon/TileElements.h"
#include "dungeon/TreasuresManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Image.h"
#include "state/Inventory.h"
#include "state/Persistent.h"
#include "state/StaticUtility.h"

namespace {
// The two enums are matched by spelling, not by number, so an item must be named alike in both. A
// treasure without a namesake gives an empty result.
std::optional<TownItemsRoot> ItemOf(const TreasureDataRecord& treasure) {
  return EnumFromName<TownItemsRoot>(EnumName(treasure.Identifier()));
}
}  // namespace

// Without a record the cell keeps its type but gets no picture, and CanCarry then refuses every
// tap.
void TreasureTile::Setup(TileTypes tileType) {
  SetTileType(tileType);
  _treasureData = TreasuresManager::PickRandomTreasureData();
  if (_treasureData == nullptr) {
    eng::Log::Error("TreasureTile - the treasure table has no record for the drawn treasure");
    return;
  }
  StoreTileTexture(std::string(EnumName(_treasureData->Identifier())), "Treasures");
}

bool TreasureTile::CanCarry() const {
  if (_treasureData == nullptr) return false;
  if (_treasureData->ConvertsInCoins()) return true;
  // The cache is keyed on the record, since SetTreasureData may swap it. An empty result is
  // remembered too, so a treasure with no matching item is not searched for again.
  if (_itemLookedUpFor != _treasureData) {
    _item = ItemOf(*_treasureData);
    _itemLookedUpFor = _treasureData;
  }
  Inventory* inventory = Inventory::Instance();
  if (!_item || inventory == nullptr) return false;
  return inventory->CanCarry(*_item);
}

void TreasureTile::Reveal() {
  Tile::Reveal();
  // A cell that is still locked keeps its message as it was.
  if (!IsLocked()) SetupMaxItemReachedLabel();
}

void TreasureTile::SetupMaxItemReachedLabel() {
  if (Elements() == nullptr) return;
  // Passing the whole condition also hides the message again once room has been made.
  Elements()->SetMaxItemsLabelVisibility(IsRevealed() && !_collected && !CanCarry());
}

void TreasureTile::OnTileTappedWhenRevealed() {
  if (IsLocked() || !IsRevealed()) return;
  eng::Log::Info("Collecting treasure " +
                 std::string(_treasureData != nullptr ? EnumName(_treasureData->Identifier()) : "None"));
  CollectTreasure();
}

void TreasureTile::CollectTreasure() {
  if (_collected) return;
  if (!CanCarry()) {
    if (DungeonBoardLink* engine = dungeon_links::Board()) {
      // One refused tap refreshes the message on every listed cell with the same record, as they
      // are all equally impossible to carry.
      for (TreasureTile* other : engine->ListOfTreasureTiles()) {
        if (other->TreasureData() == _treasureData) other->SetupMaxItemReachedLabel();
      }
    }
    return;
  }
  // Set before the animation, because the award comes only after the delay and the shrink, about
  // 0.35 seconds later. A second tap in that time would otherwise pay twice.
  _collected = true;
  if (Elements() != nullptr) Elements()->PlayTreasurePickup();
  // With no picture there is no tween whose end could trigger the award, so it is paid at once.
  if (_tileImage == nullptr) {
    AwardTreasure();
    return;
  }
  eng::Tween::Scale(_tileImage, 0.0f, kShrinkSeconds).Delay(kAwardDelaySeconds).OnComplete([this] { AwardTreasure(); });
}

void TreasureTile::AwardTreasure() {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr || _treasureData == nullptr) return;
  if (_treasureData->ConvertsInCoins()) {
    dungeon_links::PlayClip(AudioEngine::Clips::CoinPickup);
    // Kept in a variable because each call draws a new value; the text must show the sum that was
    // paid.
    const int amount = CalculateValueInCoins();
    persistent->ChangeCoinsAmount(amount, false);
    if (Elements() != nullptr) Elements()->ShowFloatingText("+" + std::to_string(amount));
  } else {
    Inventory* inventory = Inventory::Instance();
    auto add = [inventory](TownItemsRoot item) {
      if (inventory != nullptr) dungeon_links::Saving("Treasure", [&] { inventory->AddItem(item, 1); });
    };
    switch (_treasureData->Identifier()) {
      case TreasureDataIdentifier::Potion:
        dungeon_links::PlayClip(AudioEngine::Clips::PotionPickup);
        add(TownItemsRoot::Potion);
        break;
      case TreasureDataIdentifier::Tonic:
        dungeon_links::PlayClip(AudioEngine::Clips::PotionPickup);
        add(TownItemsRoot::Tonic);
        break;
      case TreasureDataIdentifier::Shield:
        dungeon_links::PlayClip(AudioEngine::Clips::ShieldPickup);
        add(TownItemsRoot::Shield);
        break;
      case TreasureDataIdentifier::Stone:
        dungeon_links::PlayClip(AudioEngine::Clips::PortalStonePickup);
        add(TownItemsRoot::Stone);
        break;
      default: break;
    }
  }
  DungeonDisplayLink* hud = dungeon_links::Display();
  // The curse costs 3 health for coins and items alike. It comes after the award and before the
  // refresh, so the display shows both results.
  if (DepthEventsManager::IsEventActive(DepthEventDataIdentifier::CursedTreasure) && hud != nullptr) {
    hud->DamagePlayer(3, false);
  }
  if (hud != nullptr) hud->UpdateDungeonUI();
}

// Difficulty 2, value 5, multiplier 3 and depth 4 give s = 14, so the bounds are 14 and 21 and the
// draw runs from 14 to 20. When s is 0 both bounds are equal and the lower one is returned without
// a draw.
int TreasureTile::ValueInCoins(int difficulty, int valueInCoins, int dungeonMultiplier, int depth, bool lucky) {
  const float s = static_cast<float>(difficulty) +
                  (static_cast<float>(valueInCoins) + static_cast<float>(dungeonMultiplier)) + static_cast<float>(depth);
  const int lower = StaticUtility::RoundHalfToEven(s);
  const int upper = StaticUtility::RoundHalfToEven(s * 1.5f);
  int v = upper > lower ? eng::Random::Shared().Range(lower, upper - 1) : lower;
  return lucky ? WithLuck(v) : v;
}

// A value of 12 has a fifth of 2.4, rounded to 2, which makes 14. The addition stops at the
// integer limit instead of overflowing.
int TreasureTile::WithLuck(int value) {
  return StaticUtility::SaturatingAdd(value, StaticUtility::RoundHalfToEven(static_cast<float>(value) * 0.2f));
}

// Missing state counts as difficulty 1 and depth 1, while a missing record or dungeon adds 0, so a
// value always comes out.
int TreasureTile::CalculateValueInCoins() const {
  Persistent* persistent = Persistent::Instance();
  const DungeonDataRecord* dungeon = Dungeons::GetCurrentDungeon();
  const int difficulty = persistent != nullptr ? persistent->CurrentDungeonData().D_Difficulty : 1;
  const int depth = persistent != nullptr ? persistent->CurrentDepth() : 1;
  return ValueInCoins(difficulty, _treasureData != nullptr ? _treasureData->ValueInCoins() : 0,
                      dungeon != nullptr ? dungeon->DungeonMultiplier() : 0, depth,
                      DepthEventsManager::IsEventActive(DepthEventDataIdentifier::Lucky));
}

void TreasureTile::Steal() {
  // Makes a later tap return early in CollectTreasure and keeps the maximum-items message from
  // coming back.
  _collected = true;
  if (Elements() != nullptr) {
    Elements()->PlayFogDissipation();
    Elements()->SetMaxItemsLabelVisibility(false);
  }
  // Unlike a collected treasure, this shrink has no completion step, so nothing is awarded.
  if (_tileImage != nullptr) eng::Tween::Scale(_tileImage, 0.0f, kShrinkSeconds).Delay(kStealDelaySeconds);
}
