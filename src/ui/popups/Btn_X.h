#pragma once
// Placed on the close button of an inner panel of a dialog: a click hides the
// button's parent. It raises no event and destroys nothing.

#include "engine/core/Event.h"
#include "engine/scene/Node.h"

namespace eng {
class Button;
}

class Btn_X : public eng::Node {
 public:
  Btn_X() : eng::Node("Btn_X") {}
  // Hides the parent of the button this component sits on.
  void CloseParent();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  eng::Button* _button = nullptr;
  eng::Event<>::Handle _handle{};
};
