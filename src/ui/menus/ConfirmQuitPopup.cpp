/*
 * Builds the whole dialog in its constructor and connects its two buttons at different times:
 * Cancel at once, Confirm in Start. Confirming asks the game-state service to leave the dungeon
 * and does not close the dialog itself. OnDestroy undoes the Confirm subscription.
 */
#include "ui/menus/ConfirmQuitPopup.h"

#include "audio/AudioEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "state/Persistent.h"
#include "ui/popups/PopupStyle.h"

ConfirmQuitPopup::ConfirmQuitPopup() : BasePopup("ConfirmQuitPopup") {
  Rect().Stretch();
  popup_style::Backdrop(*this);
  auto* panel = popup_style::Panel(*this, {960.0f, 800.0f});
  popup_style::Text(*panel, "Title", 70.0f, 120.0f, popup_style::kTitleSize, popup_style::kTitleColor)
      ->SetText("Leave the Dungeon");
  popup_style::Text(*panel, "Body", 220.0f, 260.0f, popup_style::kBodySize, popup_style::kBodyColor)
      ->SetText("Go back to the map? You keep all the loot you found; scrolls and depth progress are lost.");
  confirmQuitButton = popup_style::TextButton(*panel, "ConfirmQuitButton", "Leave", {-220.0f, 250.0f});
  _cancelButton = popup_style::TextButton(*panel, "CancelButton", "Stay", {220.0f, 250.0f});
  _cancelButton->OnClick.Subscribe([this] { CloseAndDestroy(); });
}

void ConfirmQuitPopup::Start() {
  BasePopup::Start();
  // The handle is kept for OnDestroy; 0 stands for "not subscribed".
  _confirmHandle = confirmQuitButton->OnClick.Subscribe([this] { ConfirmQuit(); });
}

void ConfirmQuitPopup::ConfirmQuit() {
  // The way out takes a few seconds behind the curtain; one tap is enough.
  if (_left) return;
  // Set before the exit is requested and never reset, so further taps on this dialog do nothing.
  _left = true;
  AudioEngine::Play(AudioEngine::Clips::Button);
  if (Persistent* persistent = Persistent::Instance()) persistent->ExitDungeon();
}

void ConfirmQuitPopup::OnDestroy() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  // The exchange zeroes the handle while passing on its old value, so a repeated call does not
  // unsubscribe twice. If Start never ran, the handle is still 0 and this is skipped.
  if (_confirmHandle != 0) confirmQuitButton->OnClick.Unsubscribe(std::exchange(_confirmHandle, 0));
  BasePopup::OnDestroy();
}
