#pragma once
// The living scenery of the title scene: candle-lit windows in the castle that
// flicker, a few wisps drifting through the fog, and some scattered relics. Pure
// presentation: nothing here takes a tap or touches the rules, and every look draw
// comes from the cosmetic random source. The title screen and the map each dress
// one with their own layout.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"

class BackgroundConstructor;
class FlickeringLight;
class WispsManager;

namespace eng {
class Image;
}

class TitleDecor : public eng::Node {
 public:
  struct Layout {
    // Canvas centres of the lit windows of the castle picture.
    std::vector<eng::Vec2> windows;
    float windowGlowSize = 80.0f;
    float windowGlowOpacity = 0.6f;
    int wisps = 0;
    std::vector<eng::Vec2> wispDestinations;
    eng::Color wispColor = eng::Color::White();
    int decorations = 0;
    std::vector<eng::Vec2> decorPoints;
    std::vector<std::string> decorTextures;
    float decorSize = 110.0f;
    eng::Color decorColor = eng::Color::White();
    // Ground relics stand and only lean a little; loose ones may lie at any angle.
    bool upright = false;
  };

  // The title screen: the castle's windows, wisps in the fog, a graveyard on the hill.
  static Layout TitleLayout();
  // The map: the same (dimmed) windows, wisps in the margins, relics of every dungeon.
  static Layout MapLayout();

  explicit TitleDecor(std::string name = "TitleDecor");

  // Relics go in this node, window glows and wisps in `glowLayer` (which the screen
  // places above its darkness). A second call starts over.
  void Dress(const Layout& layout, eng::Node& glowLayer);

  // Stops the flicker and freezes the wisps where they are; Resume picks both up again.
  void Pause();
  void Resume();
  bool IsPaused() const { return _paused; }
  // Rests while any dialog is open, as the map's effects do.
  void PauseWhileDialogsOpen();

  BackgroundConstructor* Constructor() const { return _constructor; }
  eng::Node* Decorations() const { return _container; }
  const std::vector<FlickeringLight*>& WindowLights() const { return _windowLights; }
  const std::vector<eng::Image*>& WindowGlows() const { return _windowGlows; }
  const std::vector<eng::Image*>& Wisps() const { return _wisps; }

  // Name of the relics' node once they are placed (the constructor's container
  // name is given up at once so the other screen's constructor cannot fill it).
  static constexpr const char* kDecorationsName = "TitleDecorations";

 protected:
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void Clear();
  void StartMotion();
  static eng::Routine Drift(eng::Image* wisp, WispsManager* manager, eng::Node* screen);

  eng::Node* _container = nullptr;
  BackgroundConstructor* _constructor = nullptr;
  eng::Node* _glowLayer = nullptr;
  std::vector<FlickeringLight*> _windowLights;
  std::vector<eng::Image*> _windowGlows;
  std::vector<float> _shownGlow;  // smoothed flicker, so a candle wavers and does not blink
  std::vector<eng::Image*> _wisps;
  std::vector<WispsManager*> _wispManagers;
  float _glowOpacity = 0.6f;
  bool _paused = false;
  bool _pauseWithDialogs = false;
  bool _listening = false;
  eng::Subscription _popupOpened;
  eng::Subscription _popupClosed;
};
