#pragma once
// What the floor's tiles ask of the display (DungeonHUD implements it), reached
// through dungeon_links::Display() so no tile includes the display.

class BasePopup;

class DungeonDisplayLink {
 public:
  virtual ~DungeonDisplayLink() = default;
  // The board is built: the display sets itself up for the new floor.
  virtual void Init() = 0;
  virtual void UpdateDungeonUI() = 0;
  virtual void DamagePlayer(int damage, bool crit) = 0;
  // The fight a tile has just opened.
  virtual void SetOpenEnemyPopup(BasePopup* popup) = 0;
};
