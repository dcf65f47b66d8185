#pragma once
// How much of each shop family the player may hold, and adding or removing
// items. The limits come from the shop table at the current level of the
// building that sells the family, so an upgrade raises them at once.

#include "data/TownItemsRoot.h"
#include "engine/scene/Node.h"
#include "engine/scene/SingletonSlot.h"

class TownItemsDataRecord;

class Inventory : public eng::Node {
 public:
  Inventory() : eng::Node("Inventory") {}
  ~Inventory() override;

  static Inventory* Instance() { return eng::SingletonSlot<Inventory>::Get(); }

  // MaxCarry of the family's current shop record; 0 when the table has none.
  int GetMaxCarry(TownItemsRoot rootItemId) const;
  // Whether the held value is below the maximum. Shows nothing, whatever the flag.
  bool CanCarry(TownItemsRoot rootItemId, bool showMaxReachedPopup = false) const;
  // False when the maximum was reached already; otherwise adds (cut to the
  // maximum), saves and gives true. A serum adds its Power to base life.
  bool AddItem(TownItemsRoot rootItemId, int quantity);
  // False for serums, unknown families and when there is not enough.
  bool RemoveItem(TownItemsRoot rootItemId, int quantity);

  // The family's shop record at its building's current level.
  static const TownItemsDataRecord* CurrentRecord(TownItemsRoot rootItemId);

 protected:
  void Awake() override { eng::SingletonSlot<Inventory>::Set(this); }
};
