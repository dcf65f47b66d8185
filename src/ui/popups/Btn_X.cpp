/*
 * Binds to its parent in Awake if that is a button; each click then deactivates the node above the
 * button, until OnDestroy unbinds it.
 */
#include "ui/popups/Btn_X.h"

#include "engine/ui/Button.h"

void Btn_X::Awake() {
  _button = dynamic_cast<eng::Button*>(Parent());
  if (_button != nullptr) _handle = _button->OnClick.Subscribe([this] { CloseParent(); });
}

void Btn_X::OnDestroy() {
  if (_button != nullptr && !_button->IsDestroyed()) _button->OnClick.Unsubscribe(_handle);
  _button = nullptr;
}

void Btn_X::CloseParent() {
  eng::Node* button = Parent();
  if (button != nullptr && button->Parent() != nullptr) button->Parent()->SetActive(false);
}
