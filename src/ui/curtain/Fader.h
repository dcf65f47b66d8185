#pragma once
// The curtain that hides every change of scene: it rises over the old scene
// with a turning logo, a loading tip and where the player is headed, stays
// while the next scene loads, and sinks away over the new one. One lives for
// the whole run (kept across scenes); a later copy removes itself.

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Tween.h"
#include "state/Persistent.h"

namespace eng {
class CanvasGroup;
class Image;
class Label;
}  // namespace eng

class Fader : public eng::Node {
 public:
  Fader();
  ~Fader() override;

  static Fader* Instance();
  // Hands the curtain to the game-state service: its scene changes then fade
  // through whichever curtain is the Instance at the time (none: no fades).
  static void InstallLinks();

  // Raises the curtain over the current scene, `speed` seconds of real time.
  void FadeOut(Persistent::Scenes sceneToLoad, float speed);
  // Lowers it over the new scene; fully hidden `speed` real seconds later.
  void FadeIn(float speed);

  // The text of the line that says where the player is going.
  static std::string DestinationText(Persistent::Scenes sceneToLoad, int depth);

  // Scaled to 0 when hidden, 1 while up. The curtain itself takes no taps:
  // the scene's own input blocker swallows them while it covers the screen.
  bool IsShown() const { return Rect().localScale.x > 0.0f; }

  eng::CanvasGroup* Background() const { return background; }
  eng::Image* Logo() const { return logo; }
  eng::Label* TipLabel() const { return _tipLabel; }
  eng::Label* DepthLabel() const { return _depthLabel; }
  const eng::Tween& Rotator() const { return rotator; }

  // The logo's turn: one full turn every `turnSeconds`, `turnCount` times.
  float turnSeconds = 3.0f;
  int turnCount = 100;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Build();
  void Hide();
  void StopFades();
  void SwitchInputBlocker(bool on);
  void ShowRandomTip();

  eng::CanvasGroup* background = nullptr;
  eng::Image* logo = nullptr;
  eng::Label* _tipLabel = nullptr;
  eng::Label* _depthLabel = nullptr;
  eng::Tween rotator;

  eng::Tween _backgroundFade;
  eng::Tween _logoFade;
  eng::Tween _hideCall;
};
