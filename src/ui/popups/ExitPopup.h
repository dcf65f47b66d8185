#pragma once
// The stairs: confirming goes one depth down (once, however often it is tapped).

#include "ui/popups/BasePopup.h"

class ExitPopup : public BasePopup {
 public:
  ExitPopup();

  void OnExitButtonPressed();
  void Descend();
  eng::Button* ExitButton() const { return _exitBtn; }

  static void RegisterTemplate();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  eng::Button* _exitBtn = nullptr;
  eng::Event<>::Handle _exitHandle{};
};
