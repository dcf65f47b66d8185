/*
 * Carries board cells from one floor to the next instead of freeing and rebuilding them. Record
 * notes how the cell at an index looks, Keep strips a used cell and takes it out of the scene, and
 * Take puts that look back, sets the pictures and hands the cell to the new grid. Keep needs an
 * earlier Record for the same index, and each index holds one cell at most. When Keep or Take
 * answers false, the pool has gained or given nothing.
 */
#include "dungeon/DungeonCellPool.h"

#include "dungeon/DungeonCellBuilder.h"
#include "dungeon/TileElements.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/TextureStore.h"

namespace {
// Held outside the pool, so it can be set before a pool exists.
bool g_enabled = true;

// The nodes of a cell in Look's order; the tap target's picture is the button.
std::array<eng::Node*, 5> NodesOf(const Tile::CellParts& parts) {
  // The positions must match those of ImagesOf, as both arrays are walked with one index. The
  // elements pointer is dereferenced, so callers check it first.
  return {parts.cell, parts.image, parts.elements, parts.elements->LockIcon(), parts.button};
}
std::array<eng::Image*, 5> ImagesOf(const Tile::CellParts& parts) {
  // The elements node goes without an image, so only its rect, opacity and active state are noted
  // and put back.
  return {dynamic_cast<eng::Image*>(parts.cell), parts.image, nullptr, parts.elements->LockIcon(), parts.button};
}
}  // namespace

DungeonCellPool::Look::Part DungeonCellPool::Look::Of(const eng::Node& node, const eng::Image* image) {
  Part part;
  part.rect = node.Rect();
  part.opacity = node.Opacity();
  part.active = node.ActiveSelf();
  if (image != nullptr) {
    part.color = image->GetColor();
    part.fillAmount = image->FillAmount();
    part.enabled = image->Enabled();
    part.raycastTarget = image->RaycastTarget();
    part.preserveAspect = image->PreserveAspect();
  }
  return part;
}

void DungeonCellPool::Look::Put(const Part& part, eng::Node& node, eng::Image* image) {
  node.Rect() = part.rect;
  node.SetOpacity(part.opacity);
  node.SetActive(part.active);
  if (image != nullptr) {
    image->SetColor(part.color);
    if (image->FillAmount() != part.fillAmount) image->SetFillAmount(part.fillAmount);
    image->SetEnabled(part.enabled);
    image->SetRaycastTarget(part.raycastTarget);
    image->SetPreserveAspect(part.preserveAspect);
  }
}

void DungeonCellPool::Look::Take(const Tile::CellParts& parts) {
  // Cleared first, so an incomplete cell leaves a look that Fits and Keep refuse, not the one from
  // an earlier call.
  _taken = false;
  if (parts.cell == nullptr || parts.image == nullptr || parts.elements == nullptr || parts.button == nullptr ||
      parts.elements->LockIcon() == nullptr) {
    return;
  }
  const auto nodes = NodesOf(parts);
  const auto images = ImagesOf(parts);
  for (std::size_t i = 0; i < nodes.size(); ++i) _parts[i] = Of(*nodes[i], images[i]);
  _interactable = parts.button->IsInteractable();
  _taken = true;
}

bool DungeonCellPool::Look::Fits(const Tile::CellParts& parts) const {
  if (!_taken || parts.cell == nullptr || parts.elements == nullptr) return false;
  const eng::Node& cell = *parts.cell;
  const eng::Node& elements = *parts.elements;
  // Only the template's exact children in their order pass, because Restore resets these five
  // nodes and would leave anything extra as play left it.
  if (cell.ChildCount() != 3 || cell.Child(0) != parts.image || cell.Child(1) != parts.elements ||
      cell.Child(2) != parts.button) {
    return false;
  }
  if (elements.ChildCount() != 1 || elements.Child(0) != parts.elements->LockIcon()) return false;
  if (parts.image->ChildCount() != 0 || parts.button->ChildCount() != 0 || elements.Child(0)->ChildCount() != 0) {
    return false;
  }
  for (eng::Node* node : NodesOf(parts)) {
    if (node->RunningRoutineCount() > 0) return false;
  }
  // A finger still down on the tap target would lift on the next floor's cell.
  return !parts.button->IsPressed() && !eng::Input::IsPressing(parts.button);
}

// Pictures are not part of a look; Take sets them afterwards. The parts must be complete, which
// Keep has checked.
void DungeonCellPool::Look::Restore(const Tile::CellParts& parts) const {
  const auto nodes = NodesOf(parts);
  const auto images = ImagesOf(parts);
  for (std::size_t i = 0; i < nodes.size(); ++i) Put(_parts[i], *nodes[i], images[i]);
  parts.button->SetInteractable(_interactable);
}

DungeonCellPool::DungeonCellPool() : eng::Node("DungeonCellPool") { eng::SingletonSlot<DungeonCellPool>::Set(this); }

DungeonCellPool::~DungeonCellPool() { eng::SingletonSlot<DungeonCellPool>::Clear(this); }

DungeonCellPool* DungeonCellPool::Instance() { return eng::SingletonSlot<DungeonCellPool>::Get(); }

DungeonCellPool& DungeonCellPool::Ensure() {
  // A pool already marked destroyed is not reused; the new one hangs under the persistent root to
  // outlast scene changes.
  if (DungeonCellPool* pool = Instance(); pool != nullptr && !pool->IsDestroyed()) return *pool;
  return *eng::SceneManager::Instance().PersistentRoot().AddChild<DungeonCellPool>();
}

void DungeonCellPool::SetEnabled(bool enabled) {
  g_enabled = enabled;
  if (!enabled) {
    if (DungeonCellPool* pool = Instance()) {
      // Assigning an empty Kept frees the cell it owned; the recorded looks stay.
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

void DungeonCellPool::Record(int index, const Tile::CellParts& parts) {
  if (index >= 0 && index < kCells) _looks[static_cast<std::size_t>(index)].Take(parts);
}

bool DungeonCellPool::Keep(int index, const Tile::CellParts& parts) {
  if (!g_enabled || IsDestroyed() || index < 0 || index >= kCells || parts.cell == nullptr ||
      parts.image == nullptr || parts.button == nullptr || parts.elements == nullptr) {
    return false;
  }
  const Look& look = _looks[static_cast<std::size_t>(index)];
  Kept& kept = _kept[static_cast<std::size_t>(index)];
  // A full slot is not overwritten, and without a look there is nothing to restore from.
  if (kept.cell != nullptr || !look.Taken()) return false;
  eng::SceneManager& scenes = eng::SceneManager::Instance();
  eng::Node& cell = *parts.cell;
  // The tile and whatever else play hung on the cell go, in their order, freed as the
  // teardown would free them (their OnDestroy has run).
  for (std::size_t i = 0; i < cell.ChildCount();) {
    eng::Node* node = cell.Child(i);
    if (node == parts.image || node == parts.elements || node == parts.button) {
      // The index moves only past the template's parts; a reclaimed node is freed at once and the
      // next child slides into its place.
      ++i;
    } else if (scenes.Reclaim(*node) == nullptr) {
      return false;
    }
  }
  // The order matters: Fits allows the lock icon as the only child of the elements node, so parts
  // shown during play must be back first. On false the cell stays in the scene, without the nodes
  // freed above.
  if (!parts.elements->TakeBackShownParts() || !look.Fits(parts)) return false;
  std::unique_ptr<eng::Node> owned = scenes.Reclaim(cell);
  if (owned == nullptr) return false;
  // Its tweens end unplayed, as freeing the cell would end them; it lets go of its
  // pictures and of the listener of the tile that is gone.
  for (eng::Node* node : NodesOf(parts)) {
    if (eng::Tween::CountOf(node) > 0) eng::Tween::Kill(node);
  }
  for (eng::Image* image : ImagesOf(parts)) {
    if (image != nullptr) image->SetTexture(std::shared_ptr<eng::Texture>());
  }
  parts.button->OnClick.Clear();
  kept.cell = std::move(owned);
  kept.parts = parts;
  return true;
}

bool DungeonCellPool::Take(int index, eng::Node& grid, Pictures& pictures, Tile::CellParts& parts) {
  if (!g_enabled || index < 0 || index >= kCells) return false;
  Kept& kept = _kept[static_cast<std::size_t>(index)];
  if (kept.cell == nullptr) return false;
  _looks[static_cast<std::size_t>(index)].Restore(kept.parts);
  // The template's pictures, as it sets them.
  if (pictures.fog != nullptr) {
    kept.parts.image->SetTexture(pictures.fog);
  } else {
    // The first cell that needs the plain fog loads it, and later ones given the same Pictures
    // reuse it.
    if (!pictures.plainFog) pictures.plainFog = eng::TextureStore::Instance().Load(DungeonCellBuilder::kFogTexture);
    kept.parts.image->SetTexture(*pictures.plainFog);
  }
  if (!pictures.lock) pictures.lock = eng::TextureStore::Instance().Load(TileElements::kLockTexture);
  kept.parts.elements->Renew(*pictures.lock);
  // The move hands over ownership but leaves the nodes where they are in memory, so the pointers
  // in kept.parts stay good for the caller.
  grid.AddChild(std::move(kept.cell));
  parts = kept.parts;
  kept = Kept{};
  return true;
}
