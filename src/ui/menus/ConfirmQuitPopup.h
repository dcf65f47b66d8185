#pragma once
// A ready-made "leave the dungeon?" dialog that a scene places itself (it is not
// one of the dialog manager's templates): confirming plays Button and leaves the
// floor for the map, keeping the loot. Cancel closes it.

#include <cstdint>

#include "ui/popups/BasePopup.h"

namespace eng {
class Button;
}

class ConfirmQuitPopup : public BasePopup {
 public:
  ConfirmQuitPopup();

  void ConfirmQuit();

  eng::Button* ConfirmQuitButton() const { return confirmQuitButton; }
  eng::Button* CancelButton() const { return _cancelButton; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Button* confirmQuitButton = nullptr;
  eng::Button* _cancelButton = nullptr;
  std::uint64_t _confirmHandle = 0;
  bool _left = false;
};
