/*
 * Builds one clickable scroll plate and keeps its look in step with two things: whether it is
 * chosen and how many scrolls the player holds. A click asks ScrollsManager for the count and,
 * with at least one scroll, passes the kind to SelectScroll, then swaps the frames and starts the
 * sparks. Unselect is the way back, and UpdateScrollButtonUI reads the count again. The
 * constructor makes the child widgets, which the other methods use without null checks.
 */
#include "scrolls/ScrollButton.h"

#include <string>

#include "data/EnumNames.h"
#include "dungeon/DungeonLinks.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ParticleSystem.h"
#include "scrolls/ScrollsManager.h"
#include "ui/popups/PopupStyle.h"

namespace {
// Both frames share the picture's centre, 95 from the edge at anchor 0. `grow` widens the 180
// square on both axes: the glow, at 26, comes to 206 and still fits the 210 wide button.
eng::Image* Frame(eng::Node& parent, const char* name, eng::Color color, float grow) {
  auto* frame = parent.AddChild<eng::Image>(name);
  frame->SetTexture("Textures/UI/TileFrame");
  frame->SetColor(color);
  frame->SetRaycastTarget(false);
  frame->Rect().anchorMin = frame->Rect().anchorMax = {0.5f, 0.0f};
  frame->Rect().pivot = {0.5f, 0.5f};
  frame->Rect().anchoredPosition = {0.0f, 95.0f};
  frame->Rect().sizeDelta = {180.0f + grow, 180.0f + grow};
  return frame;
}
}  // namespace

ScrollButton::ScrollButton(ScrollDataIdentifier type) : eng::Button("ScrollButton_" + std::string(EnumName(type))) {
  scrollType = type;
  Rect().sizeDelta = {kWidth, kHeight};
  // The plate itself stays dark; the frames say which scroll is chosen.
  SetColor(eng::Color{0.08f, 0.05f, 0.1f, 0.85f});

  _scrollSelectFX = AddChild<eng::ParticleSystem>("ScrollSelectFX");
  _scrollSelectFX->SetTexture("Textures/UI/Particles/Spark");
  _scrollSelectFX->Rect().anchorMin = _scrollSelectFX->Rect().anchorMax = {0.5f, 0.0f};
  _scrollSelectFX->Rect().anchoredPosition = {0.0f, 95.0f};
  auto& fx = _scrollSelectFX->Settings();
  fx.duration = 0.6f;
  fx.looping = true;
  fx.emissionRate = 18.0f;
  fx.burst = 14;
  fx.lifetimeMin = 0.5f;
  fx.lifetimeMax = 0.9f;
  fx.speedMin = 40.0f;
  fx.speedMax = 110.0f;
  fx.sizeMin = 14.0f;
  fx.sizeMax = 26.0f;
  fx.shapeRadius = 80.0f;
  fx.startColor = popup_style::kTitleColor;

  // The chosen scroll sits on a gold glow, drawn under its picture.
  _selectedFrame = Frame(*this, "SelectedFrame", eng::Color{1.0f, 0.8f, 0.3f, 0.6f}, 26.0f);
  // The glow is plain colour, so an empty texture takes the place of the tile frame that Frame
  // set.
  _selectedFrame->SetTexture(std::shared_ptr<eng::Texture>());

  _scrollImage = AddChild<eng::Image>("ScrollImage");
  _scrollImage->SetTexture(dungeon_links::GetTexture(std::string(EnumName(type)), "Scrolls"));
  _scrollImage->SetPreserveAspect(true);
  _scrollImage->SetRaycastTarget(false);
  _scrollImage->Rect().anchorMin = _scrollImage->Rect().anchorMax = {0.5f, 0.0f};
  _scrollImage->Rect().pivot = {0.5f, 0.5f};
  _scrollImage->Rect().anchoredPosition = {0.0f, 95.0f};
  _scrollImage->Rect().sizeDelta = {160.0f, 160.0f};

  _unselectedFrame = Frame(*this, "UnselectedFrame", eng::Color{0.55f, 0.5f, 0.6f, 0.9f}, 0.0f);

  _countLabel = AddChild<eng::Label>("CountLabel");
  _countLabel->Rect().anchorMin = {0.0f, 1.0f};
  _countLabel->Rect().anchorMax = {1.0f, 1.0f};
  _countLabel->Rect().pivot = {0.5f, 1.0f};
  _countLabel->Rect().anchoredPosition = {0.0f, -6.0f};
  _countLabel->Rect().sizeDelta = {0.0f, 60.0f};
  _countLabel->SetFontSize(48.0f);
  _countLabel->SetColor(popup_style::kBodyColor);
  _countLabel->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);
  _countLabel->SetText("0");
}

ScrollButton::~ScrollButton() = default;

void ScrollButton::Awake() {
  eng::Button::Awake();
  _clickHandle = OnClick.Subscribe([this] { OnSelectScrollButtonClicked(); });
  _clickBound = true;
}

// The constructor leaves both frames active, so the first start hides the gold one. A button
// already chosen by then is skipped, or it would lose its gold frame.
void ScrollButton::Start() {
  eng::Button::Start();
  if (!_isSelected) {
    _unselectedFrame->SetActive(true);
    _selectedFrame->SetActive(false);
  }
}

void ScrollButton::Renew() {
  _isSelected = false;
  _unselectedFrame->SetActive(true);
  _selectedFrame->SetActive(false);
}

// A button destroyed before Awake ran has no handle to give back; the flag covers that case and a
// second call.
void ScrollButton::OnDestroy() {
  if (_clickBound) OnClick.Unsubscribe(_clickHandle);
  _clickBound = false;
  eng::Button::OnDestroy();
}

bool ScrollButton::CanSelect() const {
  ScrollsManager* manager = ScrollsManager::Instance();
  return manager != nullptr && manager->GetScrollCount(scrollType) > 0;
}

// The flag goes up before the notice, so a listener asking IsSelected already sees this button as
// chosen. With no scroll of the kind, the click changes nothing and the earlier selection stands.
void ScrollButton::OnSelectScrollButtonClicked() {
  if (!CanSelect()) return;
  _isSelected = true;
  // The selection notice unselects the other buttons and refreshes the dialog.
  if (ScrollsManager* manager = ScrollsManager::Instance()) manager->SelectScroll(scrollType);
  _unselectedFrame->SetActive(false);
  _selectedFrame->SetActive(true);
  _scrollSelectFX->Play();
}

void ScrollButton::Unselect() {
  _isSelected = false;
  _unselectedFrame->SetActive(true);
  _selectedFrame->SetActive(false);
  _scrollSelectFX->Stop(true, true);
}

void ScrollButton::UpdateScrollButtonUI() {
  ScrollsManager* manager = ScrollsManager::Instance();
  const int count = manager != nullptr ? manager->GetScrollCount(scrollType) : 0;
  _countLabel->SetText(std::to_string(count));
  // A fade still running from the last refresh is dropped first, so two tweens don't pull the
  // opacity to different ends, as when the count falls from 1 to 0 during a fade-in.
  eng::Tween::Kill(_scrollImage);
  eng::Tween::Fade(_scrollImage, count > 0 ? 1.0f : kEmptyOpacity, kFadeSeconds).Realtime(true);
}
