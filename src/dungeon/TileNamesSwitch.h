#pragma once
// The developer panel's option to write each cell's name on the cell. The floor
// generator asks it once the board is built; with no panel in the scene nobody
// has registered and the option is off. The panel implements it, so the
// dungeon never needs to know the panel's type.

#include "engine/scene/SingletonSlot.h"

namespace eng {
class Label;
}

class TileNamesSwitch {
 public:
  virtual ~TileNamesSwitch() { eng::SingletonSlot<TileNamesSwitch>::Clear(this); }

  virtual bool ShowTileNames() const = 0;
  // A cell's name label has just been shown.
  virtual void TileNameShown(eng::Label* label) = 0;

  // The scene's switch, or nullptr.
  static TileNamesSwitch* Current() { return eng::SingletonSlot<TileNamesSwitch>::Get(); }

 protected:
  void RegisterSwitch() { eng::SingletonSlot<TileNamesSwitch>::Set(this); }
  void UnregisterSwitch() { eng::SingletonSlot<TileNamesSwitch>::Clear(this); }
};
