/*
 * Offers to activate a Portal Stone on the current floor, in two steps. Open reads Persistent and
 * either explains why it cannot be done or shows the Activate button. Pressing that opens a
 * MessagePopup on top, and its confirm action leads back to ConfirmActivation, which passes the
 * job to the dungeon display and closes both dialogs. This class only reads the saved data and
 * changes none of it itself.
 */
#include "ui/popups/PortalPopup.h"

#include "audio/AudioEngine.h"
#include "dungeon/DungeonDisplayLink.h"
#include "dungeon/DungeonLinks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "state/Persistent.h"
#include "ui/popups/Message.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupsManager.h"

PortalPopup::PortalPopup() : BasePopup("PortalPopup") {
  Rect().Stretch();
  popup_style::Backdrop(*this);
  auto* panel = popup_style::Panel(*this, {960.0f, 980.0f});
  popup_style::Text(*panel, "Title", 70.0f, 120.0f, popup_style::kTitleSize, popup_style::kTitleColor)
      ->SetText("Portal Stone");
  auto* stone = panel->AddChild<eng::Image>("StoneImage");
  stone->SetTexture("Textures/UI/PortalStone");
  stone->SetPreserveAspect(true);
  // The stone is only a picture and should not catch taps.
  stone->SetRaycastTarget(false);
  stone->Rect().anchorMin = stone->Rect().anchorMax = {0.5f, 0.0f};
  stone->Rect().anchoredPosition = {0.0f, 290.0f};
  stone->Rect().sizeDelta = {200.0f, 200.0f};
  _body = popup_style::Text(*panel, "Body", 400.0f, 300.0f, popup_style::kBodySize, popup_style::kBodyColor);
  _stoneButton = popup_style::TextButton(*panel, "ActivateButton", "Activate", {0.0f, 370.0f}, {440.0f, 150.0f});
  _stoneButton->OnClick.Subscribe([this] { OnPortalButtonPressed(); });
  X_Button = popup_style::CloseButton(*panel);
}

bool PortalPopup::IsCurrentFloorAlreadySaved() const {
  Persistent* persistent = Persistent::Instance();
  return persistent != nullptr && persistent->CurrentDungeonData().D_PortalDepth == persistent->CurrentDepth();
}

// A depth of 0 or 1 counts as no portal, in line with Open, which refuses depth 1.
bool PortalPopup::PortalRecorded() const {
  Persistent* persistent = Persistent::Instance();
  return persistent != nullptr && persistent->CurrentDungeonData().D_PortalDepth > 1;
}

bool PortalPopup::HasPortalStone() const {
  Persistent* persistent = Persistent::Instance();
  return persistent != nullptr && persistent->Data().D_Player.D_PlayerStones > 0;
}

void PortalPopup::Open(const std::any& extraData) {
  BasePopup::Open(extraData);
  // Hidden first, so only the one branch that allows activation has to show it.
  _stoneButton->SetActive(false);
  Persistent* persistent = Persistent::Instance();
  // Without Persistent the depth falls back to 1, which leads to the refusal below and keeps the
  // button hidden.
  const int depth = persistent != nullptr ? persistent->CurrentDepth() : 1;
  if (depth == 1) {
    _body->SetText("You cannot use Portal Stones at depth 1.");
  } else if (IsCurrentFloorAlreadySaved()) {
    _body->SetText("A Portal Stone is already active at this depth!");
  } else if (!HasPortalStone()) {
    _body->SetText("You do not own a Portal Stone.");
  } else {
    _body->SetText("Do you want to activate a Portal Stone at depth " + std::to_string(depth) +
                   "?\nThe Portal Stone will be consumed.");
    _stoneButton->SetActive(true);
  }
}

void PortalPopup::OnPortalButtonPressed() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  Persistent* persistent = Persistent::Instance();
  PopupsManager* popups = PopupsManager::Instance();
  if (persistent == nullptr || popups == nullptr) return;
  const int depth = persistent->CurrentDepth();
  Message message;
  message.Title = "Portal Activation";
  // Replacing a portal gets its own question. With one recorded at depth 4 and the player at 9,
  // the text names 4 as the active depth and 9 as the new one; with none recorded it only asks
  // about 9.
  if (PortalRecorded()) {
    message.Body = "A Portal Stone is already active at depth " +
                   std::to_string(persistent->CurrentDungeonData().D_PortalDepth) +
                   ". Are you sure you want to change it at depth " + std::to_string(depth) + "?";
  } else {
    message.Body = "Do you want to activate a Portal Stone at depth " + std::to_string(depth) +
                   "?\nThe Portal Stone will be consumed.";
  }
  message.ButtonConfirmText = "Activate";
  message.ButtonCancelText = "Cancel";
  // The action captures this dialog, so the dialog must still exist when the player confirms. It
  // stays open beneath the question for that reason.
  message.ConfirmCall([this] { ConfirmActivation(); });
  messagePopup = popups->OpenPopup(PopupsTypes::MessagePopup, message);
}

// Runs from within the confirmation's own button handler. That dialog does not close on confirm,
// so it is closed here, before this one.
void PortalPopup::ConfirmActivation() {
  // With no dungeon display there is nothing to activate, and the dialogs just close.
  if (DungeonDisplayLink* hud = dungeon_links::Display()) hud->ActivatePortalStone();
  if (messagePopup != nullptr) messagePopup->CloseAndDestroy();
  messagePopup = nullptr;
  CloseAndDestroy();
}

void PortalPopup::RegisterTemplate() {
  PopupsManager::RegisterTemplate(PopupsTypes::PortalPopup, [] { return std::make_unique<PortalPopup>(); });
}
