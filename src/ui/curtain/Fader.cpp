/*
 * Covers scene changes with a full-screen curtain driven by real-time tweens. The game-state
 * service reaches it through the links set by InstallLinks: FadeOut raises it, blocks input and
 * fills in the texts, and FadeIn unblocks input and lowers it. Awake builds the nodes that both
 * fades use. Each fade first stops the tweens of the one before, so they may interrupt each other.
 */
#include "ui/curtain/Fader.h"

#include <vector>

#include "data/EnumNames.h"
#include "data/RecordsHelper.h"
#include "data/TipsDataRecord.h"
#include "dungeon/DungeonHUD.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/popups/PopupStyle.h"
#include "ui/title/MainMenu.h"

namespace {
// Near-black with a touch of the crypt's violet, so the gold and the logo read.
const eng::Color kCurtainColor = eng::Color::FromHex("#0d0a14");
const eng::Color kGlowColor{0.45f, 0.3f, 0.75f, 0.35f};
const eng::Color kTipColor{0.95f, 0.9f, 0.8f, 0.8f};
constexpr float kLogoSize = 460.0f;
constexpr float kLogoY = -200.0f;  // above the centre
}  // namespace

Fader::Fader() : eng::Node("Fader") { Rect().Stretch(); }

Fader::~Fader() { eng::SingletonSlot<Fader>::Clear(this); }

// A curtain already marked destroyed counts as none, even while the slot still points to it.
Fader* Fader::Instance() {
  Fader* fader = eng::SingletonSlot<Fader>::Get();
  return fader != nullptr && !fader->IsDestroyed() ? fader : nullptr;
}

void Fader::InstallLinks() {
  Persistent::Links& links = Persistent::links();
  // The links capture no pointer: each looks the curtain up when called, so they stay valid if the
  // curtain goes away or is replaced, and do nothing when there is none.
  links.curtainExists = [] { return Fader::Instance() != nullptr; };
  links.curtainFadeOut = [](Persistent::Scenes scene, float speed) {
    if (Fader* fader = Fader::Instance()) fader->FadeOut(scene, speed);
  };
  links.curtainFadeIn = [](float speed) {
    if (Fader* fader = Fader::Instance()) fader->FadeIn(speed);
  };
}

// Build and Hide come before the duplicate check, so even a copy that is about to remove itself
// has its nodes set and is scaled to zero.
void Fader::Awake() {
  Build();
  Hide();
  if (Instance() != nullptr && Instance() != this) {
    // The run already has its curtain; a scene that brings one along keeps the first.
    Destroy();
    return;
  }
  eng::SingletonSlot<Fader>::Set(this);
  KeepAcrossScenes();
}

void Fader::OnDestroy() { eng::SingletonSlot<Fader>::Clear(this); }

void Fader::Build() {
  background = AddChild<eng::CanvasGroup>("Background");
  background->Rect().Stretch();
  background->SetBlocksRaycasts(false);

  auto* backdrop = background->AddChild<eng::Image>("Backdrop");
  backdrop->Rect().Stretch();
  backdrop->SetColor(kCurtainColor);
  backdrop->SetRaycastTarget(false);

  auto* glow = background->AddChild<eng::Image>("Glow");
  glow->SetTexture("Textures/UI/Particles/Glow");
  glow->SetColor(kGlowColor);
  glow->SetRaycastTarget(false);
  glow->Rect().anchoredPosition = {0.0f, kLogoY};
  glow->Rect().sizeDelta = {kLogoSize * 2.0f, kLogoSize * 2.0f};

  _depthLabel = background->AddChild<eng::Label>("DepthLabel");
  _depthLabel->Rect().anchoredPosition = {0.0f, 190.0f};
  _depthLabel->Rect().sizeDelta = {1000.0f, 200.0f};
  _depthLabel->SetFontPath(popup_style::kTitleFont);
  _depthLabel->SetFontSize(88.0f);
  _depthLabel->SetColor(popup_style::kTitleColor);
  _depthLabel->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);

  _tipLabel = background->AddChild<eng::Label>("TipLabel");
  // Anchored and pivoted at the bottom centre. As y grows downwards, -200 lifts the tip's lower
  // edge 200 units above the bottom of the curtain.
  _tipLabel->Rect().anchorMin = _tipLabel->Rect().anchorMax = {0.5f, 1.0f};
  _tipLabel->Rect().pivot = {0.5f, 1.0f};
  _tipLabel->Rect().anchoredPosition = {0.0f, -200.0f};
  _tipLabel->Rect().sizeDelta = {900.0f, 260.0f};
  _tipLabel->SetFontSize(popup_style::kBodySize);
  _tipLabel->SetColor(kTipColor);
  _tipLabel->SetWrap(true);
  _tipLabel->SetAutoSize(true, 28.0f, popup_style::kBodySize);
  _tipLabel->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Top);

  // A sibling of the background, not its child: each fades on its own.
  logo = AddChild<eng::Image>("Logo");
  logo->SetTexture("Textures/UI/Logo");
  logo->SetPreserveAspect(true);
  logo->SetRaycastTarget(false);
  logo->Rect().anchoredPosition = {0.0f, kLogoY};
  logo->Rect().sizeDelta = {kLogoSize, kLogoSize};
}

void Fader::Hide() {
  background->SetOpacity(0.0f);
  logo->SetOpacity(0.0f);
  Rect().localScale = {0.0f, 0.0f};
}

// Leaves the rotator alone, because the logo keeps turning while the curtain sinks.
void Fader::StopFades() {
  // A new fade takes over from one still running, and a hide still pending
  // from the last lowering must not drop a curtain that has just been raised.
  _backgroundFade.Kill();
  _logoFade.Kill();
  _hideCall.Kill();
}

void Fader::FadeOut(Persistent::Scenes sceneToLoad, float speed) {
  eng::Log::Info("FadeOutFromScene...");
  StopFades();
  SwitchInputBlocker(true);

  // Drawn after its siblings, the curtain covers them.
  SetAsLastSibling();
  Rect().localScale = {1.0f, 1.0f};
  // Each raising starts fully transparent, even if it interrupts a lowering halfway.
  background->SetOpacity(0.0f);
  logo->SetOpacity(0.0f);
  _backgroundFade = eng::Tween::Fade(background, 1.0f, speed).Realtime(true);
  _logoFade = eng::Tween::Fade(logo, 1.0f, speed).Realtime(true);

  // A FadeIn that was cut short never reached the callback that stops the turning, so the old
  // rotation may still be running here. With the default values, 100 turns of 3 seconds keep the
  // logo moving for 300 seconds, well beyond a usual load.
  rotator.Kill();
  rotator = eng::Tween::Rotate(logo, 360.0f, turnSeconds)
                .Relative(true)
                .Ease(eng::Ease::Linear)
                .Loops(turnCount, eng::LoopType::Incremental)
                .Realtime(true);

  ShowRandomTip();

  // Depth 1 is the fallback without a game-state service. The warning is only for the dungeon, as
  // the text for other scenes does not use the depth.
  int depth = 1;
  if (const Persistent* persistent = Persistent::Instance()) {
    depth = persistent->CurrentDepth();
  } else if (sceneToLoad == Persistent::Scenes::Dungeon) {
    eng::Log::Warning("The curtain shows depth 1: there is no game-state service");
  }
  _depthLabel->SetText(DestinationText(sceneToLoad, depth));
}

void Fader::FadeIn(float speed) {
  eng::Log::Info("FadeIntoScene...");
  StopFades();
  // Input is given back as the lowering begins, not when it ends. The lookup goes by the current
  // scene, so this must be called once the new scene is the current one.
  SwitchInputBlocker(false);

  _logoFade = eng::Tween::Fade(logo, 0.0f, speed).Realtime(true);
  // The turning stops only when the background has faded out, so the logo does not freeze while
  // still visible.
  _backgroundFade = eng::Tween::Fade(background, 0.0f, speed).Realtime(true).OnComplete([this] { rotator.Kill(); });
  // Opacity zero alone would leave the scale at 1, and IsShown() reads the scale. StopFades
  // cancels this call if the curtain is raised again in time.
  _hideCall = eng::Tween::DelayedCall(this, speed, [this] { Rect().localScale = {0.0f, 0.0f}; }).Realtime(true);
}

// For the dungeon at depth 7 this gives "Depth <size=150%>7</size>", with the number at one and a
// half times the text size. Any other scene gives the town line, whatever the depth.
std::string Fader::DestinationText(Persistent::Scenes sceneToLoad, int depth) {
  if (sceneToLoad != Persistent::Scenes::Dungeon) return "Back to Town";
  std::string text = "Depth <size=150%>";
  text += std::to_string(depth);
  text += "</size>";
  return text;
}

void Fader::SwitchInputBlocker(bool on) {
  // By the scene's name, not by whichever service happens to exist: a display
  // left over from another scene is never switched. Other scenes are left alone.
  const std::string& scene = eng::SceneManager::Instance().CurrentName();
  if (scene == EnumName(Persistent::Scenes::MainMenuDungeon)) {
    if (MainMenu* title = MainMenu::Instance()) {
      if (on) {
        title->EnableInputBlocker();
      } else {
        title->DisableInputBlocker();
      }
    }
  } else if (scene == EnumName(Persistent::Scenes::Dungeon)) {
    if (DungeonHUD* hud = DungeonHUD::Instance()) {
      if (on) {
        hud->EnableInputBlocker();
      } else {
        hud->DisableInputBlocker();
      }
    }
  }
}

void Fader::ShowRandomTip() {
  // Null records are filtered out first, so each index drawn below leads to a usable tip and every
  // tip has the same chance.
  std::vector<const TipsDataRecord*> tips;
  for (const TipsDataRecord* tip : RecordsHelper::GetAllTips()) {
    if (tip != nullptr) tips.push_back(tip);
  }
  if (tips.empty()) {
    eng::Log::Error("The tips table holds no tip; the curtain shows none");
    // Clears the tip left from an earlier raising.
    _tipLabel->SetText("");
    return;
  }
  const int index = eng::Random::Shared().Range(0, static_cast<int>(tips.size()) - 1);
  _tipLabel->SetText(tips[static_cast<size_t>(index)]->TipEn());
}
