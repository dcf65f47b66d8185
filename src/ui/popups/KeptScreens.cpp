/*
 * Parks at most one screen per dialog type under a holder node that is not attached to the tree.
 * Keep moves a screen in and Take hands it out, but the screen leaves its holder only when the
 * caller gives it a new parent; until then Keep refuses another of that type.
 */
#include "ui/popups/KeptScreens.h"

#include <cstddef>

#include "engine/scene/SceneManager.h"
#include "engine/scene/SingletonSlot.h"

namespace {
bool ValidType(PopupsTypes type) {
  const int value = static_cast<int>(type);
  return value >= 0 && static_cast<std::size_t>(value) < kPopupTypeCount;
}
}  // namespace

KeptScreens::KeptScreens() : eng::Node("KeptScreens") { eng::SingletonSlot<KeptScreens>::Set(this); }

KeptScreens::~KeptScreens() { eng::SingletonSlot<KeptScreens>::Clear(this); }

KeptScreens* KeptScreens::Instance() { return eng::SingletonSlot<KeptScreens>::Get(); }

KeptScreens& KeptScreens::Ensure() {
  // An instance already marked destroyed may still be registered, so it is passed over and a new
  // one is made.
  if (KeptScreens* kept = Instance(); kept != nullptr && !kept->IsDestroyed()) return *kept;
  return *eng::SceneManager::Instance().PersistentRoot().AddChild<KeptScreens>();
}

void KeptScreens::OnDestroy() {
  // Freed with the game's objects, while the scene's services are still there for them.
  for (auto& holder : _holders) holder.reset();
  eng::SingletonSlot<KeptScreens>::Clear(this);
}

bool KeptScreens::Keep(PopupsTypes type, eng::Node& screen) {
  if (!ValidType(type) || IsDestroyed()) return false;
  std::unique_ptr<eng::Node>& holder = _holders[static_cast<std::size_t>(type)];
  if (!holder) holder = std::make_unique<eng::Node>(std::string(EnumName(type)));
  // An occupied holder refuses the newcomer, which stays with its old parent and remains the
  // caller's concern.
  if (holder->ChildCount() != 0) return false;
  return screen.SetParent(holder.get());
}

eng::Node* KeptScreens::Take(PopupsTypes type, const std::function<bool(eng::Node&)>& fits) {
  if (!ValidType(type)) return nullptr;
  std::unique_ptr<eng::Node>& holder = _holders[static_cast<std::size_t>(type)];
  if (!holder || holder->ChildCount() == 0) return nullptr;
  eng::Node* screen = holder->Child(0);
  if (fits && !fits(*screen)) {
    // Frees the refused screen along with its holder; the next Keep of this type makes a new
    // holder.
    holder.reset();
    return nullptr;
  }
  return screen;
}
