/*
 * Decides by name or by chance which event a floor gets and answers whether a given event is
 * active. The choice is one pointer to a record from RecordsHelper, null when the floor has no
 * event. Static queries reach the current picker through a source function that must be set first;
 * until then they answer false.
 */
#include "state/DepthEventsManager.h"

#include <string>

#include "data/DepthEventDataRecord.h"
#include "data/DungeonDataRecord.h"
#include "data/RecordsHelper.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "ui/popups/PopupsManager.h"

namespace {
// Talent 14 cancels half of all random events.
constexpr int kEventWardTalent = 14;

// Holds a function, not a picker, so each query asks anew for the current one and may get null.
const DepthEventsManager* (*g_current)() = nullptr;
}  // namespace

void DepthEventsManager::SetCurrentSource(const DepthEventsManager* (*source)()) { g_current = source; }

bool DepthEventsManager::IsActive(DepthEventDataIdentifier identifier) const {
  return _currentActiveEvent != nullptr && _currentActiveEvent->Identifier() == identifier;
}

bool DepthEventsManager::IsEventActive(DepthEventDataIdentifier identifier) {
  const DepthEventsManager* current = g_current != nullptr ? g_current() : nullptr;
  return current != nullptr && current->IsActive(identifier);
}

void DepthEventsManager::PickDepthEvent(std::optional<std::string_view> overrideId) {
  // Must stay ahead of the reset below, or "None" would clear the event it is meant to keep.
  if (overrideId && *overrideId == "None") return;

  _currentActiveEvent = nullptr;
  eng::Log::Info("DepthEventsManager - overrideId is " + std::string(overrideId ? *overrideId : std::string_view{}));

  const auto events = RecordsHelper::GetAllDepthEvents();
  if (overrideId) {
    for (const DepthEventDataRecord* record : events) {
      if (record != nullptr && EnumName(record->Identifier()) == *overrideId) {
        _currentActiveEvent = record;
        break;
      }
    }
  } else {
    // Drawn before CanHappen makes its own rolls, so changing the order changes the outcome under
    // a given random sequence. A draw of 1 selects index 0; an index past the table leaves no
    // event.
    const int k = eng::Random::Shared().Range(1, 11);
    if (CanHappen()) {
      const std::size_t position = static_cast<std::size_t>(k - 1);
      if (position < events.size()) _currentActiveEvent = events[position];
    }
  }
  eng::Log::Info("DepthEventsManager - Depth event is " +
                 (_currentActiveEvent ? _currentActiveEvent->TitleEn() : std::string()));
}

bool DepthEventsManager::CanHappen() const {
  auto& random = eng::Random::Shared();
  const int r = random.Range(0, 99);
  eng::Log::Info("DepthEventsManager - Rolled " + std::to_string(r));
  if (_descent == nullptr) return false;
  if (_descent->TalentActive(kEventWardTalent) && random.Range(0, 99) < 50) return false;
  const DungeonDataRecord* dungeon = _descent->CurrentDungeon();
  // With a chance of 30, rolls 0 to 29 let an event happen and 30 does not.
  return dungeon != nullptr && r < dungeon->DepthEventChances();
}

void DepthEventsManager::ShowEventPopup() const {
  if (_currentActiveEvent == nullptr) return;
  if (PopupsManager* popups = PopupsManager::Instance()) {
    popups->OpenPopup(PopupsManager::PopupsTypes::DepthEventPopup, _currentActiveEvent);
  }
}
