#pragma once
// The scrolls of a descent: the count of each kind (kept in the save data), the
// kind a newly placed scroll holds, the scroll chosen in the scrolls dialog, the
// check that a board spell has something to act on, and the eight spells, each
// with a board form and a fight form (in a fight = the display's open fight is set).
//
// One per dungeon scene; `Instance` is the newest one created.

#include <memory>
#include <vector>

#include "data/Identifiers.h"
#include "dungeon/DungeonScrollsLink.h"
#include "engine/core/Event.h"
#include "engine/scene/Node.h"
#include "engine/ui/Texture.h"

namespace eng {
class Image;
}
class DungeonHUD;
class EnemyPopup;
class EnemyTile;
class ScrollDataRecord;

class ScrollsManager : public eng::Node, public DungeonScrollsLink {
 public:
  ScrollsManager();
  ~ScrollsManager() override;

  static ScrollsManager* Instance();
  // Leaves the floor its way to the scrolls (Ensure), for the scroll cells.
  static void RegisterWithTheFloor();
  // The scene's service, created under the current scene's root when the scene
  // was built without one (logged): the scrolls still work, and the lead hears of it.
  static ScrollsManager& Ensure();

  // Raised with the kind whenever a scroll is selected; the scrolls dialog listens while open.
  eng::Event<ScrollDataIdentifier> SelectedScrollAction;
  ScrollDataIdentifier SelectedScroll() const { return _selectedScroll; }

  void SelectScroll(ScrollDataIdentifier scrollType);
  // "Textures/Scrolls/<identifier name>" from the texture cache; nullptr for None.
  std::shared_ptr<eng::Texture> GetScrollTexture(ScrollDataIdentifier scrollType) const;
  // A gain plays the pick-up sound. No lower limit and nothing saved here; a kind
  // outside the eight changes nothing.
  void ChangeScrollCount(ScrollDataIdentifier scrollType, int amount) override;
  // Re-seeds the shared random source (millisecond + a draw from 1 to 999), then
  // 1-75: every kind 10 in 75, Portal 5 in 75.
  const ScrollDataRecord* PickRandomScrollData() override;
  int GetTotalScrollsCount() const;
  // The player's count of one kind; any other value logs an error and gives 0.
  int GetScrollCount(ScrollDataIdentifier scrollType) const;
  // Whether the selected spell has something to act on on the board.
  bool TargetAvailableCurrentSelectedSpell() const;
  // The selected spell in its board or fight form, then (in a fight) the end of
  // the player's turn, one scroll less and nothing selected. With nothing
  // selected it does nothing at all.
  void CastCurrentlySelectedSpell();
  // Enemy cells that are revealed, alive and not a boss, in board order.
  std::vector<EnemyTile*> GetListOfRevealedEnemyTiles() const;

  // The kind of a draw from 1 to 75.
  static ScrollDataIdentifier KindForDraw(int draw);

  static constexpr float kFireballFlightSeconds = 1.0f;
  static constexpr int kIceSkipTurns = 3;
  static constexpr int kStrengthBonus = 3;
  static constexpr float kVampirismHealPercent = 5.0f;
  static constexpr float kHealingPercent = 20.0f;
  // Talent 7 sharpens the scroll hits by 30 % of the weapon.
  static constexpr int kScrollHitTalent = 7;
  static constexpr float kScrollHitTalentPercent = 30.0f;

 private:
  bool InCombat() const;
  DungeonHUD* HUD() const;
  EnemyPopup* Fight() const;
  int BaseLife() const;
  // The extra damage of a Fire or Vampirism hit in a fight.
  int ScrollHitDamage() const;

  void Cast_Vampirism();
  void Cast_Healing();
  void Cast_Fire();
  void Cast_Ice();
  void Cast_Portal();
  void Cast_Vision();
  void Cast_Strenght();
  void Cast_Gold();
  void LaunchFireball(eng::Image* fireball, EnemyTile* target);

  ScrollDataIdentifier _selectedScroll = ScrollDataIdentifier::None;
};
