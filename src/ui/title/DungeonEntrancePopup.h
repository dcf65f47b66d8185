#pragma once
// The last step before a descent: the current dungeon's boss, where it waits, the entrance's
// quote and whether a portal stone will carry the player deeper than the first floor. Confirm
// enters the dungeon behind the curtain; the scene change removes the dialog.

#include <any>

#include "ui/popups/BasePopup.h"

namespace eng {
class Button;
class Image;
class Label;
}  // namespace eng
class DungeonDifficultyMarker;

class DungeonEntrancePopup : public BasePopup {
 public:
  DungeonEntrancePopup();

  // Registers the dialog as the template of PopupsTypes::DungeonEntrancePopup.
  static void RegisterTemplate();

  void Open(const std::any& extraData) override;
  void OnConfirmButtonPressed();
  void OnCancelButtonPressed();

  eng::Button* ConfirmButton() const { return _confirmButton; }
  eng::Button* CancelButton() const { return _cancelButton; }
  eng::Image* BossImage() const { return _bossImage; }
  DungeonDifficultyMarker* DifficultyMarker() const { return _difficultyMarker; }
  eng::Node* PortalActive() const { return _portalActive; }
  eng::Node* PortalInactive() const { return _portalInactive; }
  eng::Label* BossNameLabel() const { return _bossNameLabel; }
  eng::Label* BossQuoteLabel() const { return _bossQuoteLabel; }
  eng::Label* BossDepthLabel() const { return _bossDepthLabel; }
  eng::Label* PortalDepthLabel() const { return _portalDepthLabel; }

 private:
  eng::Button* _confirmButton = nullptr;
  eng::Button* _cancelButton = nullptr;
  eng::Image* _bossImage = nullptr;
  DungeonDifficultyMarker* _difficultyMarker = nullptr;
  eng::Node* _portalActive = nullptr;
  eng::Node* _portalInactive = nullptr;
  eng::Label* _bossNameLabel = nullptr;
  eng::Label* _bossQuoteLabel = nullptr;
  eng::Label* _bossDepthLabel = nullptr;
  eng::Label* _portalDepthLabel = nullptr;
  // One descent per dialog: a second tap while the curtain closes would start another.
  bool _entering = false;
};
