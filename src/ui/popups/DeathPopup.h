#pragma once
// Life reached 0: the talent's second chance (at most once per floor), or the
// loss of a share of the coins and the way back to the map.

#include "ui/popups/BasePopup.h"

namespace eng {
class Label;
}

class DeathPopup : public BasePopup {
 public:
  DeathPopup();

  void Open(const std::any& extraData) override;
  void OnMainMenuButtonClicked();
  void OnResurrectButtonClicked();

  eng::Label* BodyLabel() const { return _bodyLabel; }
  eng::Button* MainMenuButton() const { return _mainMenuButton; }
  eng::Button* ResurrectButton() const { return _resurrectButton; }
  bool Resurrected() const { return _resurrected; }

  // Coins a death takes: 30 % (20 % with talent 1), rounded halves to even.
  static int CoinsLost(int coins, bool reducedLoss);

  static void RegisterTemplate();

 private:
  eng::Label* _bodyLabel = nullptr;
  eng::Button* _mainMenuButton = nullptr;
  eng::Button* _resurrectButton = nullptr;
  bool _resurrected = false;
};
