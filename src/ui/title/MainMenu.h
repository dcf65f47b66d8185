#pragma once
// The title screen of the title/map scene: the introduction, the start, settings, credits and
// story-book buttons, the slide between the title screen and the map, and the input blocker the
// curtain raises while it covers the screen.

#include <string>

#include "engine/scene/Node.h"
#include "ui/menus/ProgressReset.h"

namespace eng {
class Button;
class Image;
class Label;
class Light2D;
class Animator;
}  // namespace eng
class TitleDecor;

class MainMenu : public eng::Node, public ProgressReset {
 public:
  MainMenu();
  ~MainMenu() override;
  // The title scene's menu, or null outside it (newest one created).
  static MainMenu* Instance();

  // Starts the title screen: the introduction (goToMap false) or straight to the map with
  // interactions allowed (goToMap true, on the way back from a dungeon).
  void Init(bool goToMap);
  // Both gated by AllowInteractions(); they play the page swoosh and slide the two screens.
  void SlideToMap();
  void SlideToTitle();
  bool IsOnMap() const { return _onMap; }
  bool AllowInteractions() const { return allowInteractions; }
  void OnSettingsButtonClicked();
  void OnCreditsButtonClicked();
  // Not gated: the story book opens even during the introduction.
  void OnStoryButtonClicked();
  // Erases the save data through the game-state service (the settings dialog's confirmation).
  void ResetProgress() override;

  // A full-screen catcher above everything in the scene, dialogs included.
  void EnableInputBlocker();
  void DisableInputBlocker();
  bool IsInputBlocked() const;
  eng::Node* InputBlocker() const { return inputBlocker; }
  TitleDecor* Decor() const { return decor; }

  // The back key on the title scene with no dialog open: map -> title, title -> quit question.
  void OnBack();

  // Seconds of each step of the introduction and of the slide.
  static constexpr float kTitleFadeSeconds = 1.5f;
  static constexpr float kLightRiseSeconds = 1.5f;
  static constexpr float kLabelsFadeSeconds = 1.0f;
  static constexpr float kSlideSeconds = 0.6f;
  // Opacity steps when the scene is entered straight to the map.
  static constexpr float kQuickSeconds = 0.1f;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The save trouble met at start-up, told once in a message over the title.
  void ShowStartupNotice();
  void BuildTitleScreen();
  void BuildMapScreen();
  // The title and the four elements that fade in after it.
  void SetLabelsOpacity(float opacity);
  void PlaySlide(bool toMap, bool animated);
  // Canvas height of the icon light's centre.
  float LightHeight() const;
  void SetLightHeight(float y);

  eng::Node* screens = nullptr;
  eng::Node* titleScreen = nullptr;
  eng::Node* mapScreen = nullptr;
  eng::Label* titleLabel = nullptr;
  eng::Label* versionLabel = nullptr;
  eng::Label* startLabel = nullptr;
  eng::Label* settingsLabel = nullptr;
  eng::Label* creditsLabel = nullptr;
  eng::Button* mapButton = nullptr;
  eng::Button* settingsButton = nullptr;
  eng::Button* creditsButton = nullptr;
  eng::Button* storyButton = nullptr;
  eng::Button* titleButton = nullptr;
  eng::Animator* slideAnimator = nullptr;
  eng::Node* logo = nullptr;
  eng::Light2D* gameIconLight = nullptr;
  eng::Node* inputBlocker = nullptr;
  TitleDecor* decor = nullptr;
  bool allowInteractions = false;
  bool _onMap = false;
  // Straight from a dungeon the curtain still covers the screen: the map is simply there.
  bool _slideAtOnce = false;
};
