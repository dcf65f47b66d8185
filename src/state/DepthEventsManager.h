#pragma once
// Chooses the rule change of a floor when the player enters a dungeon or goes
// one floor deeper, and holds it while the floor is played. Owned by the
// game-state service so the choice survives the scene change to the new floor;
// like its owner it sits below the dungeon and reads what it needs of the
// descent through the small Descent view its owner gives it.

#include <optional>
#include <string_view>

#include "data/Identifiers.h"

class DepthEventDataRecord;
class DungeonDataRecord;

class DepthEventsManager {
 public:
  // What the picker reads of the descent it serves.
  class Descent {
   public:
    // The table row of the dungeon being played (its event chance); nullptr without one.
    virtual const DungeonDataRecord* CurrentDungeon() const = 0;
    // A talent chosen at the wizard.
    virtual bool TalentActive(int index) const = 0;

   protected:
    ~Descent() = default;
  };

  // Without a descent no event can happen by chance (a forced one still can).
  explicit DepthEventsManager(const Descent* descent = nullptr) : _descent(descent) {}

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
  // Where IsEventActive finds the game-state service's picker (nullptr: no service).
  // The service names it when it is made, so the picker does not include it.
  static void SetCurrentSource(const DepthEventsManager* (*source)());

 private:
  bool CanHappen() const;

  const Descent* _descent = nullptr;
  const DepthEventDataRecord* _currentActiveEvent = nullptr;
};
