#pragma once
// Chooses the rule change of a floor when the player enters a dungeon or goes
// one floor deeper, and holds it while the floor is played. Owned by the
// game-state service so the choice survives the scene change to the new floor.

#include <optional>
#include <string_view>

#include "data/Identifiers.h"

class DepthEventDataRecord;

class DepthEventsManager {
 public:
  const DepthEventDataRecord* CurrentActiveEvent() const { return _currentActiveEvent; }
  bool HasActiveEvent() const { return _currentActiveEvent != nullptr; }
  // Whether the floor's event is this one (false without an event).
  bool IsActive(DepthEventDataIdentifier identifier) const;

  // "None" keeps the current event; a given identifier name forces that event
  // (none when no record matches); nothing rolls one of the eleven ordinary events.
  void PickDepthEvent(std::optional<std::string_view> overrideId = std::nullopt);
  // Opens the event's dialog when an event is active.
  void ShowEventPopup() const;
  void CancelEvent() { _currentActiveEvent = nullptr; }

  // The floor's event as the rules of the dungeon ask it, through the game-state
  // service; false when the service does not exist.
  static bool IsEventActive(DepthEventDataIdentifier identifier);

 private:
  bool CanHappen() const;

  const DepthEventDataRecord* _currentActiveEvent = nullptr;
};
