#pragma once
// The general-purpose dialog: a title, a body and one or two buttons, all
// described by a Message. It never closes itself on confirm: the action does.

#include "ui/popups/BasePopup.h"
#include "ui/popups/Message.h"

namespace eng {
class Label;
}

class MessagePopup : public BasePopup {
 public:
  MessagePopup();

  void Open(const std::any& extraData) override;

  void OnConfirmButtonPressed();
  void OnCancelButtonPressed();

  eng::Label* TitleLabel() const { return _titleLabel; }
  eng::Label* BodyLabel() const { return _bodyLabel; }
  eng::Button* ConfirmButton() const { return _confirmButton; }
  eng::Button* CancelButton() const { return _cancelButton; }
  eng::Label* ConfirmButtonLabel() const { return _confirmButtonLabel; }
  eng::Label* CancelButtonLabel() const { return _cancelButtonLabel; }
  const Message& CurrentMessage() const { return _message; }

  static void RegisterTemplate();

 private:
  eng::Label* _titleLabel = nullptr;
  eng::Label* _bodyLabel = nullptr;
  eng::Button* _confirmButton = nullptr;
  eng::Button* _cancelButton = nullptr;
  eng::Label* _confirmButtonLabel = nullptr;
  eng::Label* _cancelButtonLabel = nullptr;
  Message _message;
};
