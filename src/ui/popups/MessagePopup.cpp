/*
 * Builds a dialog's widgets once in the constructor, then fills them from a Message when Open
 * runs. Open copies the message, and the button handlers later read their actions from that copy.
 * RegisterTemplate has to run before PopupsManager can open this type.
 */
#include "ui/popups/MessagePopup.h"

#include "audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupsManager.h"

namespace {
constexpr float kPanelWidth = 960.0f;
constexpr float kPanelHeight = 900.0f;
// Measured from the panel's centre: 450 + 300 puts the buttons' middle 750 below the top edge. At
// 150 tall they start at 675, clear of the body text, which ends at 210 + 420 = 630.
constexpr float kButtonsY = 300.0f;
}  // namespace

MessagePopup::MessagePopup() : BasePopup("MessagePopup") {
  Rect().Stretch();
  popup_style::Backdrop(*this);
  auto* panel = popup_style::Panel(*this, {kPanelWidth, kPanelHeight});
  _titleLabel = popup_style::Text(*panel, "Title", 70.0f, 120.0f, popup_style::kTitleSize, popup_style::kTitleColor);
  _bodyLabel = popup_style::Text(*panel, "Body", 210.0f, 420.0f, popup_style::kBodySize, popup_style::kBodyColor);
  _confirmButton = popup_style::TextButton(*panel, "ConfirmButton", "", {-220.0f, kButtonsY});
  _cancelButton = popup_style::TextButton(*panel, "CancelButton", "OK", {220.0f, kButtonsY});
  _confirmButtonLabel = popup_style::Caption(*_confirmButton);
  _cancelButtonLabel = popup_style::Caption(*_cancelButton);
  _confirmButton->OnClick.Subscribe([this] { OnConfirmButtonPressed(); });
  _cancelButton->OnClick.Subscribe([this] { OnCancelButtonPressed(); });
}

void MessagePopup::Open(const std::any& extraData) {
  BasePopup::Open(extraData);
  const Message* message = ExtraAs<Message>(extraData);
  if (message == nullptr) return;
  // The handlers run long after Open returns, so the texts and actions are kept here and not read
  // from extraData.
  _message = *message;
  _titleLabel->SetText(_message.Title);
  _bodyLabel->SetText(_message.Body);
  // An empty confirm caption is how a message asks for a single button.
  const bool confirm = !_message.ButtonConfirmText.empty();
  _confirmButton->SetActive(confirm);
  if (confirm) _confirmButtonLabel->SetText(_message.ButtonConfirmText);
  _cancelButtonLabel->SetText(_message.ButtonCancelText.empty() ? std::string("OK") : _message.ButtonCancelText);
  // A lone button sits in the middle.
  _cancelButton->Rect().anchoredPosition = {confirm ? 220.0f : 0.0f, kButtonsY};
}

void MessagePopup::OnConfirmButtonPressed() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  if (_message.ConfirmAction) {
    _message.ConfirmAction();
  } else {
    eng::Log::Error("MessagePopup - a confirm button without a confirm action");
  }
}

void MessagePopup::OnCancelButtonPressed() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  // A cancel action takes over the whole press, closing included; only without one does the dialog
  // close itself.
  if (_message.CancelAction) {
    _message.CancelAction();
    return;
  }
  CloseAndDestroy();
}

void MessagePopup::RegisterTemplate() {
  PopupsManager::RegisterTemplate(PopupsTypes::MessagePopup, [] { return std::make_unique<MessagePopup>(); });
}
