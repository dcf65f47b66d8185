#include "ui/popups/BasePopup.h"

#include <algorithm>

#include "audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "ui/popups/PopupHost.h"

namespace {
constexpr float kOpenStartScale = 0.7f;
constexpr float kOpenScaleSeconds = 0.3f;
constexpr float kOpenFadeSeconds = 0.2f;
constexpr float kCloseTweenSeconds = 0.2f;
constexpr float kCloseCollapseSeconds = 0.25f;
constexpr float kCloseDestroySeconds = 0.3f;
}  // namespace

BasePopup::BasePopup(std::string name) : eng::CanvasGroup(std::move(name)) {}

BasePopup::~BasePopup() = default;

void BasePopup::Awake() {
  if (X_Button != nullptr) {
    _xHandle = X_Button->OnClick.Subscribe([this] { CloseAndDestroy(); });
    _xBound = true;
  }
}

void BasePopup::Start() {
  eng::Log::Info("Start BasePopup");
  SetActive(true);
  SetOpacity(0.0f);
  Rect().localScale = {0.0f, 0.0f};
}

void BasePopup::OnDestroy() {
  if (_xBound && X_Button != nullptr) X_Button->OnClick.Unsubscribe(_xHandle);
  _xBound = false;
  // A dialog removed by anything but its own close (a scene change, a parent's
  // destroy) must not stay listed as open.
  if (PopupHost* host = PopupHost::Current()) host->Forget(this);
}

void BasePopup::Open(const std::any&) {
  _isOpen = true;
  SetInteractable(true);
  SetBlocksRaycasts(true);
  SetActive(true);
  Rect().localScale = {kOpenStartScale, kOpenStartScale};
  _openScale = eng::Tween::Scale(this, 1.0f, kOpenScaleSeconds).Ease(eng::Ease::OutCirc).Realtime(true);
  _openFade = eng::Tween::Fade(this, 1.0f, kOpenFadeSeconds).Realtime(true);
}

void BasePopup::CloseAndDestroy() {
  XBtnClickSound();
  _isOpen = false;
  // From the first frame of the close the dialog is gone for the player: a
  // tap during the fade lands on what the dialog uncovers.
  SetInteractable(false);
  SetBlocksRaycasts(false);
  // A dialog closed while still growing in would otherwise grow back to full
  // size over its own collapse.
  _openScale.Kill();
  _openFade.Kill();
  eng::Tween::Scale(this, kOpenStartScale, kCloseTweenSeconds).Realtime(true);
  eng::Tween::Fade(this, 0.0f, kCloseTweenSeconds).Realtime(true);
  if (PopupHost* host = PopupHost::Current()) host->AnnounceClose(this);
  eng::Tween::DelayedCall(this, kCloseCollapseSeconds, [this] { Rect().localScale = {0.0f, 0.0f}; }).Realtime(true);
  eng::Tween::DelayedCall(this, kCloseDestroySeconds, [this] {
    OnCloseFinished();
    Destroy();
  }).Realtime(true);
}

void BasePopup::OnBack() {
  for (const char* name : {"CancelButton", "CloseButton"}) {
    for (eng::Node* node : FindAll(name)) {
      auto* button = dynamic_cast<eng::Button*>(node);
      if (button != nullptr && button->IsActiveInHierarchy() && !button->IsDestroyed() && button->IsInteractable()) {
        button->OnTap();
        return;
      }
    }
  }
  if (X_Button != nullptr && X_Button->IsActiveInHierarchy() && X_Button->IsInteractable()) {
    X_Button->OnTap();
    return;
  }
  eng::Log::Info("Back key - " + Name() + " has no cancel or close button");
}

void BasePopup::XBtnClickSound() { AudioEngine::Play(AudioEngine::Clips::Button); }
