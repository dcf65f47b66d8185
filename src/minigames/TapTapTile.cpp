/*
 * Runs one grid cell: a routine draws a type, shows its picture and waits, while a tap hands the
 * type on show to the game. Both sides share _tapTileType, so a tap scores what the last ShowType
 * stored. Taps do nothing until StartBouncing has set _popup.
 */
#include "minigames/TapTapTile.h"

#include "engine/core/Random.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Image.h"

TapTapTile::TapTapTile(std::string name) : eng::Button(std::move(name)) {
  // The cell's picture is its own frame; the button only takes the taps.
  SetColor(eng::Color{1.0f, 1.0f, 1.0f, 0.0f});
  _image = AddChild<eng::Image>("CellImage");
  _image->Rect().Stretch();
  _image->SetRaycastTarget(false);
  _cross = AddChild<eng::Image>("Cross");
  _cross->Rect().Stretch();
  _cross->Rect().sizeDelta = {-30.0f, -30.0f};
  _cross->SetTexture("Textures/UI/Cross");
  _cross->SetPreserveAspect(true);
  _cross->SetRaycastTarget(false);
}

void TapTapTile::Awake() {
  eng::Button::Awake();
  _click = eng::Subscription::To(OnClick, [this] { OnTileButtonPressed(); });
  ShowType(_tapTileType);
}

void TapTapTile::Start() {
  eng::Button::Start();
  _cross->SetActive(true);
  eng::Tween::Fade(_cross, 0.0f, kCrossFadeSeconds);
}

void TapTapTile::OnDestroy() {
  _click.Reset();
  eng::Button::OnDestroy();
}

// Range includes both ends, hence max - 1: a call with 0 and 100 yields 0 to 99.
int TapTapTile::PickRandomInt(int min, int max) { return eng::Random::Shared().Range(min, max - 1); }

void TapTapTile::ShowType(TapTapCellHost::ETapTileType type) {
  _tapTileType = type;
  if (_popup != nullptr) {
    _image->SetTexture(_popup->SpriteFor(type));
  } else {
    _image->SetTexture(TapTapCellHost::SpritePath(type));
  }
}

eng::Routine TapTapTile::StartBouncing(TapTapCellHost* popup) {
  _popup = popup;
  // The time is checked only between waits, so the last picture stays on show once the time is up.
  while (_popup != nullptr && !_popup->TimeIsUp()) {
    ShowType(TapTapRules::TypeForDraw(PickRandomInt(0, 100)));
    co_await eng::Wait(TapTapCellHost::RotSpeed);
  }
}

void TapTapTile::OnTileButtonPressed() {
  if (_popup == nullptr) return;
  _popup->AddCoins(_tapTileType);
  if (_tapTileType == TapTapCellHost::ETapTileType::Skull) {
    // A fade left from Start or an earlier skull would pull the cross's alpha against the new one.
    eng::Tween::Kill(_cross);
    eng::Tween::Fade(_cross, 1.0f, kCrossFadeSeconds).OnComplete([cross = _cross] {
      eng::Tween::Fade(cross, 0.0f, kCrossFadeSeconds);
    });
  }
}
