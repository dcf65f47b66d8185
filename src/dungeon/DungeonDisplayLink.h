#pragma once
// What the floor's tiles and the flow dialogs ask of the display (DungeonHUD
// implements it), reached through dungeon_links::Display() so none of them
// includes the display.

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
  // The exit dialog darkens the floor; the portal dialog lights the stone.
  virtual void DimGlobalLight() = 0;
  virtual void ActivatePortalStone() = 0;
};
