#pragma once
// Saves the current depth as the place to come back to, spending the portal stones.

#include "ui/popups/BasePopup.h"

namespace eng {
class Label;
}

class PortalPopup : public BasePopup {
 public:
  PortalPopup();

  void Open(const std::any& extraData) override;
  void OnPortalButtonPressed();

  bool IsCurrentFloorAlreadySaved() const;
  bool PortalRecorded() const;
  bool HasPortalStone() const;

  eng::Label* Body() const { return _body; }
  eng::Button* StoneButton() const { return _stoneButton; }
  BasePopup* ConfirmationPopup() const { return messagePopup; }

  static void RegisterTemplate();

 private:
  void ConfirmActivation();

  eng::Label* _body = nullptr;
  eng::Button* _stoneButton = nullptr;
  BasePopup* messagePopup = nullptr;
};
