/*
 * Keeps one factory per dialog type in a process-wide table and, per manager, the list of dialogs
 * now open. OpenPopup goes from type to factory to a new child node, opens it, lists it and then
 * tells the open listeners. A closing dialog comes back through AnnounceClose, whose event reaches
 * OnPopupClose first; a destroyed one comes through Forget, with no event. The list holds plain
 * pointers, so a dialog has to leave it before it is freed.
 */
#include "ui/popups/PopupsManager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/scene/Time.h"
#include "engine/ui/Input.h"
#include "ui/popups/KeptScreens.h"

namespace {
// A local static is built on first use, so templates can be registered at any point of start-up,
// before a manager exists.
std::array<PopupsManager::Template, kPopupTypeCount>& Templates() {
  static std::array<PopupsManager::Template, kPopupTypeCount> templates;
  return templates;
}

// Accepts 0 to 16. The sign is tested first because a cast to size_t would turn a negative value
// into a huge one.
bool ValidType(PopupsTypes type) {
  const int value = static_cast<int>(type);
  return value >= 0 && static_cast<std::size_t>(value) < kPopupTypeCount;
}
}  // namespace

PopupsManager::PopupsManager() : eng::Node("PopupsManager") {
  Rect().Stretch();
  // Registered before anyone else can listen, so every other close listener
  // already sees the list without the closing dialog.
  _popupCloseEvent.Subscribe([this](BasePopup* popup) { OnPopupClose(popup); });
  eng::SingletonSlot<PopupsManager>::Set(this);
  // PopupHost has a slot of its own, which PopupHost::Current reads. It is a private base, so this
  // conversion compiles only inside the class.
  eng::SingletonSlot<PopupHost>::Set(this);
}

PopupsManager::~PopupsManager() {
  eng::SingletonSlot<PopupsManager>::Clear(this);
  eng::SingletonSlot<PopupHost>::Clear(this);
}

void PopupsManager::Awake() {
  eng::SingletonSlot<PopupsManager>::Set(this);
  eng::SingletonSlot<PopupHost>::Set(this);
  _keySubscription = eng::Subscription::To(eng::Input::KeyPressed(), [this](const std::string& key) {
    // Only the current manager answers the key, so one press is not handled by two scenes'
    // managers.
    if (key == "Escape" && Instance() == this && !IsDestroyed()) OnBackKey();
  });
}

bool PopupsManager::KeepScreen(PopupsTypes type, eng::Node& screen) {
  if (IsDestroyed()) return false;
  return KeptScreens::Ensure().Keep(type, screen);
}

eng::Node* PopupsManager::TakeScreen(PopupsTypes type, const std::function<bool(eng::Node&)>& fits) {
  KeptScreens* kept = KeptScreens::Instance();
  return kept != nullptr ? kept->Take(type, fits) : nullptr;
}

void PopupsManager::OnBackKey() {
  // Asked before the dialogs, so a blocked scene also keeps an open dialog from going back.
  if (_backKeyHooks.blocked && _backKeyHooks.blocked()) return;
  if (!_openPopups.empty()) {
    _openPopups.back()->OnBack();
    return;
  }
  if (_backKeyHooks.withNoDialog) _backKeyHooks.withNoDialog();
}

PopupsManager* PopupsManager::Instance() { return eng::SingletonSlot<PopupsManager>::Get(); }

void PopupsManager::RegisterTemplate(PopupsTypes type, Template factory) {
  if (!ValidType(type)) {
    eng::Log::Error("PopupsManager - cannot register a template for type " + std::to_string(static_cast<int>(type)));
    return;
  }
  Templates()[static_cast<std::size_t>(type)] = std::move(factory);
}

void PopupsManager::UnregisterTemplate(PopupsTypes type) {
  // Assigning nullptr empties the function, and HasTemplate then reports false for the type.
  if (ValidType(type)) Templates()[static_cast<std::size_t>(type)] = nullptr;
}

bool PopupsManager::HasTemplate(PopupsTypes type) {
  return ValidType(type) && static_cast<bool>(Templates()[static_cast<std::size_t>(type)]);
}

BasePopup* PopupsManager::OpenPopup(PopupsTypes type, std::any extraData) {
  if (!ValidType(type)) {
    // Logs the number, since a value outside the enum has no name to print.
    eng::Log::Error("PopupsManager - unknown popup type " + std::to_string(static_cast<int>(type)));
    return nullptr;
  }
  const Template& factory = Templates()[static_cast<std::size_t>(type)];
  if (!factory) {
    eng::Log::Error("PopupsManager - no template for " + std::string(EnumName(type)));
    return nullptr;
  }
  // Two taps delivered in one frame land on the same button (the first
  // dialog is still scaled to nothing): one tap, one dialog.
  // Dialogs opened by the game itself (two tutorial pages) may stack.
  const std::int64_t frame = eng::Input::DeliveringTap() ? eng::Time::FrameCount() : -1;
  // Runs before the factory, so a refused tap builds nothing. If a tap in frame 120 opened a
  // MessagePopup, a second one in frame 120 gets nullptr, while another type or frame 121 passes.
  // A frame of -1 turns the check off.
  for (BasePopup* open : _openPopups) {
    if (frame >= 0 && open->Type() == type && open->OpenedInFrame() == frame) {
      eng::Log::Warning("PopupsManager - " + std::string(EnumName(type)) + " is already opening in this frame");
      return nullptr;
    }
  }
  std::unique_ptr<BasePopup> built = factory();
  if (!built) {
    eng::Log::Error("PopupsManager - the template of " + std::string(EnumName(type)) + " built nothing");
    return nullptr;
  }
  // Taken before the move below, which hands the dialog to the tree and leaves `built` empty.
  BasePopup* popup = built.get();
  AddChild(std::unique_ptr<eng::Node>(std::move(built)));
  popup->MarkOpening(type, frame);
  popup->Open(extraData);
  _openPopups.push_back(popup);
  _popupOpenEvent.Invoke(popup);
  return popup;
}

void PopupsManager::OnPopupClose(BasePopup* popup) {
  auto it = std::find(_openPopups.begin(), _openPopups.end(), popup);
  if (it == _openPopups.end()) return;
  // erase keeps the order of the rest, so back() is still the dialog opened last, the one the back
  // key needs.
  _openPopups.erase(it);
  if (eng::Log::Heard()) eng::Log::Info("OnPopupClose " + popup->Name());
}

// Only compares the pointer and never reads through it, and does nothing for a dialog that is not
// listed.
void PopupsManager::Forget(BasePopup* popup) {
  _openPopups.erase(std::remove(_openPopups.begin(), _openPopups.end(), popup), _openPopups.end());
}
