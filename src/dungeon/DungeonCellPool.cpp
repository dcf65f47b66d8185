#include "dungeon/DungeonCellPool.h"

#include <utility>
#include <vector>

#include "dungeon/DungeonCellBuilder.h"
#include "dungeon/TileElements.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextureStore.h"

namespace {
bool g_enabled = true;
}  // namespace

DungeonCellPool::DungeonCellPool() : eng::Node("DungeonCellPool") { eng::SingletonSlot<DungeonCellPool>::Set(this); }

DungeonCellPool::~DungeonCellPool() { eng::SingletonSlot<DungeonCellPool>::Clear(this); }

DungeonCellPool* DungeonCellPool::Instance() { return eng::SingletonSlot<DungeonCellPool>::Get(); }

DungeonCellPool& DungeonCellPool::Ensure() {
  if (DungeonCellPool* pool = Instance(); pool != nullptr && !pool->IsDestroyed()) return *pool;
  return *eng::SceneManager::Instance().PersistentRoot().AddChild<DungeonCellPool>();
}

void DungeonCellPool::SetEnabled(bool enabled) {
  g_enabled = enabled;
  if (!enabled) {
    if (DungeonCellPool* pool = Instance()) {
      for (Kept& kept : pool->_kept) kept = Kept{};
    }
  }
}

bool DungeonCellPool::Enabled() { return g_enabled; }

void DungeonCellPool::OnDestroy() {
  for (Kept& kept : _kept) kept = Kept{};
  eng::SingletonSlot<DungeonCellPool>::Clear(this);
}

int DungeonCellPool::KeptCount() const {
  int count = 0;
  for (const Kept& kept : _kept) count += kept.cell != nullptr ? 1 : 0;
  return count;
}

bool DungeonCellPool::Keep(int index, const Tile::CellParts& parts, ScreenSnapshot& look) {
  if (!g_enabled || IsDestroyed() || index < 0 || index >= kCells || parts.cell == nullptr ||
      parts.image == nullptr || parts.button == nullptr || parts.elements == nullptr || !look.Taken()) {
    return false;
  }
  Kept& kept = _kept[static_cast<std::size_t>(index)];
  if (kept.cell != nullptr) return false;
  eng::SceneManager& scenes = eng::SceneManager::Instance();
  eng::Node& cell = *parts.cell;
  // The tile and whatever else play hung on the cell go, freed as the teardown would
  // free them (their OnDestroy has run).
  std::vector<eng::Node*> extras;
  for (const auto& child : cell.Children()) {
    eng::Node* node = child.get();
    if (node != parts.image && node != parts.elements && node != parts.button) extras.push_back(node);
  }
  for (eng::Node* node : extras) {
    if (scenes.Reclaim(*node) == nullptr) return false;
  }
  if (!parts.elements->TakeBackShownParts() || !look.Reusable()) return false;
  std::unique_ptr<eng::Node> owned = scenes.Reclaim(cell);
  if (owned == nullptr) return false;
  // Its tweens end unplayed, as freeing the cell would end them.
  look.Quiet();
  kept.cell = std::move(owned);
  kept.parts = parts;
  kept.look = std::move(look);
  look = ScreenSnapshot{};
  return true;
}

bool DungeonCellPool::Take(int index, eng::Node& grid, const std::shared_ptr<eng::Texture>& fog,
                           Tile::CellParts& parts, ScreenSnapshot& look) {
  if (!g_enabled || index < 0 || index >= kCells) return false;
  Kept& kept = _kept[static_cast<std::size_t>(index)];
  if (kept.cell == nullptr) return false;
  kept.look.Restore();
  kept.parts.elements->Renew();
  // The picture as the template sets it.
  if (fog != nullptr) {
    kept.parts.image->SetTexture(fog);
  } else {
    kept.parts.image->SetTexture(DungeonCellBuilder::kFogTexture);
  }
  // The tile that listened is gone (its button went first in the teardown, so it could
  // not say so).
  kept.parts.button->OnClick.Clear();
  grid.AddChild(std::move(kept.cell));
  parts = kept.parts;
  look = std::move(kept.look);
  kept = Kept{};
  return true;
}
