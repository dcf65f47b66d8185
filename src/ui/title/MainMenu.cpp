/*
 * Builds the title screen and the map side by side in one strip and switches between them by
 * moving that strip one canvas width. Awake creates the nodes; Start then runs Init, whose chain
 * of tweens fades in the title, raises the light and finally sets allowInteractions, the gate for
 * the slides, the settings, the credits and the back key. PlaySlide records the current side in
 * _onMap and puts the screen left behind to sleep. The object also enters two singleton slots, one
 * as the menu and one as the ProgressReset service.
 */
#include "ui/title/MainMenu.h"

#include "audio/AudioEngine.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/scene/Animator.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Light2D.h"
#include "engine/ui/TextureStore.h"
#include "state/Persistent.h"
#include "ui/menus/SettingsPopup.h"
#include "ui/popups/Message.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupsManager.h"
#include "ui/title/Map.h"
#include "ui/title/TitleDecor.h"


namespace {
// Used both as the map screen's offset in the strip and as the distance of the slide; the two must
// agree, or the map would stop off centre.
constexpr float kCanvasWidth = 1080.0f;
constexpr float kCanvasHeight = 1920.0f;
constexpr float kTitleY = 900.0f;
// The light starts under the screen's lower edge and rises to the title.
constexpr float kLightStartY = 1900.0f;
// Past the first frames of the introduction, long before the map can be opened.
constexpr float kFullBackgroundDelaySeconds = 0.4f;
const eng::Color kGold = eng::Color::FromHex("#ffd25a");
const eng::Color kParchment = eng::Color::FromHex("#f3e6c8");

// The caption fills its button less 40 in width and 20 in height, so a 420 by 160 button leaves
// 380 by 140. Text too long for that may shrink from the given size down to 36.
eng::Label* ButtonCaption(eng::Button& button, const std::string& name, const std::string& text, float size) {
  auto* label = button.AddChild<eng::Label>(name);
  label->Rect().Stretch();
  label->Rect().sizeDelta = {-40.0f, -20.0f};
  label->SetText(text);
  label->SetFontPath(popup_style::kTitleFont);
  label->SetFontSize(size);
  label->SetAutoSize(true, 36.0f, size);
  label->SetColor(kParchment);
  label->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);
  return label;
}

// Positions count from the middle of the parent's upper edge, downwards. The settings button at
// -230 with a width of 420 spans -440 to -20, and the credits button at 230 mirrors it, which
// leaves a gap of 40 between them.
eng::Button* MenuButton(eng::Node& parent, const std::string& name, eng::Vec2 position, eng::Vec2 size) {
  auto* button = parent.AddChild<eng::Button>(name);
  button->SetTexture("Textures/UI/Button");
  button->Rect().anchorMin = button->Rect().anchorMax = {0.5f, 0.0f};
  button->Rect().anchoredPosition = position;
  button->Rect().sizeDelta = size;
  return button;
}
}  // namespace

MainMenu::MainMenu() : eng::Node("MainMenu") {
  Rect().Stretch();
  // Entered here already, so Instance finds the menu before Awake has run; Awake enters it again.
  eng::SingletonSlot<MainMenu>::Set(this);
  eng::SingletonSlot<ProgressReset>::Set(this);
}

MainMenu::~MainMenu() {
  eng::SingletonSlot<MainMenu>::Clear(this);
  eng::SingletonSlot<ProgressReset>::Clear(this);
}

MainMenu* MainMenu::Instance() { return eng::SingletonSlot<MainMenu>::Get(); }

// The order counts: the screens must exist before the two builders add to them, and the strip
// before the animator takes it as its target.
void MainMenu::Awake() {
  eng::SingletonSlot<MainMenu>::Set(this);
  eng::SingletonSlot<ProgressReset>::Set(this);
  // The two screens lie side by side in one strip; the slide moves the strip.
  screens = AddChild<eng::Node>("Screens");
  screens->Rect().Stretch();
  titleScreen = screens->AddChild<eng::Node>("TitleScreen");
  titleScreen->Rect().Stretch();
  mapScreen = screens->AddChild<eng::Node>("MapScreen");
  mapScreen->Rect().Stretch();
  // With the strip at 0 the title fills the view and the map waits at 1080; with the strip at
  // -1080 the map comes to 0.
  mapScreen->Rect().anchoredPosition = {kCanvasWidth, 0.0f};
  mapScreen->SetActive(false);
  BuildTitleScreen();
  BuildMapScreen();

  slideAnimator = AddChild<eng::Animator>("SlideAnimator");
  slideAnimator->SetTarget(screens);
  // Both clips name absolute positions of the strip, not distances, and they are the same two that
  // PlaySlide sets when it jumps without animation.
  slideAnimator->AddClip("SlideToMap", [](eng::Node& strip) {
    return std::vector<eng::Tween>{
        eng::Tween::Move(&strip, {-kCanvasWidth, 0.0f}, kSlideSeconds).Ease(eng::Ease::InOutCubic)};
  });
  slideAnimator->AddClip("SlideToTitle", [](eng::Node& strip) {
    return std::vector<eng::Tween>{eng::Tween::Move(&strip, {0.0f, 0.0f}, kSlideSeconds).Ease(eng::Ease::InOutCubic)};
  });

  // Last child; the scene lifts it above the dialogs.
  auto* blocker = AddChild<eng::Image>("InputBlocker");
  blocker->Rect().Stretch();
  // Invisible, yet it still catches taps: its raycast target stays on, unlike that of the
  // background and the logo.
  blocker->SetColor(eng::Color::Clear());
  blocker->SetActive(false);
  inputBlocker = blocker;
}

// Children are added from back to front. What comes before the light is darkened by it; the glows,
// the title and the buttons come after it and stay bright.
void MainMenu::BuildTitleScreen() {
  auto* background = titleScreen->AddChild<eng::Image>("Background");
  background->Rect().Stretch();
  background->SetTexture("Textures/UI/TitleBackground");
  background->SetRaycastTarget(false);
  // The graveyard lies under the darkness with the rest of the landscape.
  decor = titleScreen->AddChild<TitleDecor>("TitleScreenDecor");

  auto* icon = titleScreen->AddChild<eng::Image>("GameIcon");
  icon->SetTexture("Textures/UI/Logo");
  icon->SetPreserveAspect(true);
  icon->SetRaycastTarget(false);
  icon->Rect().anchorMin = icon->Rect().anchorMax = {0.5f, 0.0f};
  icon->Rect().anchoredPosition = {0.0f, 560.0f};
  icon->Rect().sizeDelta = {500.0f, 500.0f};
  logo = icon;

  // Darkness everywhere but around the light. The overlay covers the screen exactly (a larger
  // one costs the software renderer dearly); the light's height is its pivot.
  gameIconLight = titleScreen->AddChild<eng::Light2D>("GameIconLight");
  gameIconLight->Rect().Stretch();
  SetLightHeight(kLightStartY);
  gameIconLight->SetRadius(1000.0f, 0.3f);
  gameIconLight->SetVignette(0.8f);
  gameIconLight->SetColor(eng::Color::FromHex("#1a0d26"));
  // Lit windows and wisps shine through the darkness, even before the light has risen.
  auto* glows = titleScreen->AddChild<eng::Node>("TitleScreenGlows");
  glows->Rect().Stretch();
  // Dressing waits until here because the scenery lies below the light but its glows need a node
  // above it.
  decor->Dress(TitleDecor::TitleLayout(), *glows);
  decor->PauseWhileDialogsOpen();

  titleLabel = titleScreen->AddChild<eng::Label>("TitleLabel");
  titleLabel->Rect().anchorMin = titleLabel->Rect().anchorMax = {0.5f, 0.0f};
  titleLabel->Rect().anchoredPosition = {0.0f, kTitleY};
  titleLabel->Rect().sizeDelta = {1040.0f, 170.0f};
  titleLabel->SetText("GRIMHOLLOW");
  titleLabel->SetFontPath(popup_style::kTitleFont);
  titleLabel->SetFontSize(136.0f);
  titleLabel->SetAutoSize(true, 80.0f, 136.0f);
  titleLabel->SetColor(kGold);
  titleLabel->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);

  mapButton = MenuButton(*titleScreen, "MapButton", {0.0f, 1190.0f}, {660.0f, 190.0f});
  startLabel = ButtonCaption(*mapButton, "StartLabel", "Start", 72.0f);
  // SlideToMap checks allowInteractions itself, so a tap on the button while it is still fading in
  // does nothing.
  mapButton->OnClick.Subscribe([this] { SlideToMap(); });

  settingsButton = MenuButton(*titleScreen, "SettingsButton", {-230.0f, 1410.0f}, {420.0f, 160.0f});
  settingsLabel = ButtonCaption(*settingsButton, "SettingsLabel", "Settings", 54.0f);
  settingsButton->OnClick.Subscribe([this] { OnSettingsButtonClicked(); });

  creditsButton = MenuButton(*titleScreen, "CreditsButton", {230.0f, 1410.0f}, {420.0f, 160.0f});
  creditsLabel = ButtonCaption(*creditsButton, "CreditsLabel", "Credits", 54.0f);
  creditsButton->OnClick.Subscribe([this] { OnCreditsButtonClicked(); });

  storyButton = MenuButton(*titleScreen, "StoryButton", {0.0f, 1610.0f}, {660.0f, 160.0f});
  ButtonCaption(*storyButton, "StoryLabel", "Story Book", 54.0f);
  storyButton->OnClick.Subscribe([this] { OnStoryButtonClicked(); });

  versionLabel = titleScreen->AddChild<eng::Label>("VersionLabel");
  versionLabel->Rect().anchorMin = versionLabel->Rect().anchorMax = {0.5f, 1.0f};
  // Measured from the lower edge, hence the negative value: the label's centre lies 60 above the
  // bottom. Init fills in the text.
  versionLabel->Rect().anchoredPosition = {0.0f, -60.0f};
  versionLabel->Rect().sizeDelta = {1000.0f, 60.0f};
  versionLabel->SetFontSize(36.0f);
  versionLabel->SetColor(eng::Color{1.0f, 1.0f, 1.0f, 0.55f});
  versionLabel->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);
}

void MainMenu::BuildMapScreen() {
  mapScreen->AddChild<Map>();
  // Added after the map so that it lies above the map's full-screen background and receives its
  // own taps.
  titleButton = mapScreen->AddChild<eng::Button>("TitleButton");
  titleButton->SetTexture("Textures/UI/Button");
  titleButton->Rect().anchorMin = titleButton->Rect().anchorMax = {0.0f, 0.0f};
  titleButton->Rect().pivot = {0.0f, 0.0f};
  titleButton->Rect().anchoredPosition = {30.0f, 40.0f};
  titleButton->Rect().sizeDelta = {300.0f, 130.0f};
  ButtonCaption(*titleButton, "TitleButtonLabel", "Back", 50.0f);
  titleButton->OnClick.Subscribe([this] { SlideToTitle(); });
}

void MainMenu::Start() {
  // Puts the title into its starting state before a notice can open over it.
  Init(false);
  ShowStartupNotice();
  // The title shows half-size copies of its background and logo where the screen
  // allows; the map tints the background, and the story book, the curtain and the
  // tutorial draw the logo at other sizes, which only the full pictures serve.
  // Decoding those once the title is up keeps their first showing from stalling.
  eng::Tween::DelayedCall(this, kFullBackgroundDelaySeconds, [] {
    eng::TextureStore::Instance().PrefetchFullSize({"Textures/UI/TitleBackground", "Textures/UI/Logo"});
  });
}

void MainMenu::ShowStartupNotice() {
  // A save that could not be read, or a folder that takes no saves, is told before the
  // player starts; the log alone would leave them playing without progress.
  Persistent* persistent = Persistent::Instance();
  PopupsManager* popups = PopupsManager::Instance();
  if (persistent == nullptr || popups == nullptr || persistent->PendingStartupNotice().empty()) return;
  // The notice is taken only after this last check, so one that cannot be shown now is not used
  // up.
  if (!PopupsManager::HasTemplate(PopupsTypes::MessagePopup)) return;
  Message message;
  message.Title = "Your save";
  message.Body = persistent->TakeStartupNotice();
  popups->OpenPopup(PopupsTypes::MessagePopup, message);
}

void MainMenu::OnDestroy() {
  // The pointers are still null when the menu goes away before Awake has built the screens.
  if (mapButton != nullptr) mapButton->OnClick.Clear();
  if (settingsButton != nullptr) settingsButton->OnClick.Clear();
  if (creditsButton != nullptr) creditsButton->OnClick.Clear();
}

// Sets the title, the version and the four buttons at once, without a tween. The nodes must exist,
// so it can run only after Awake.
void MainMenu::SetLabelsOpacity(float opacity) {
  titleLabel->SetOpacity(opacity);
  versionLabel->SetOpacity(opacity);
  // Each caption fades with its button, so no empty frame shows before the text.
  mapButton->SetOpacity(opacity);
  settingsButton->SetOpacity(opacity);
  creditsButton->SetOpacity(opacity);
  storyButton->SetOpacity(opacity);
}

// Needs the nodes Awake made and may be called again while an introduction is still running.
// Either way the text of the version label is set first and both courses end with
// allowInteractions true, at once or after the last fade.
void MainMenu::Init(bool goToMap) {
  versionLabel->SetText("v" + eng::App::Version());
  // Tweens left from an earlier call are stopped first, or they would go on fading these nodes and
  // moving the light against the new course. The casts give the braced list the single element
  // type it needs.
  for (eng::Node* node : {static_cast<eng::Node*>(titleLabel), static_cast<eng::Node*>(versionLabel),
                          static_cast<eng::Node*>(mapButton), static_cast<eng::Node*>(settingsButton),
                          static_cast<eng::Node*>(creditsButton), static_cast<eng::Node*>(storyButton),
                          static_cast<eng::Node*>(gameIconLight)}) {
    eng::Tween::Kill(node);
  }
  if (goToMap) {
    for (eng::Node* node : {static_cast<eng::Node*>(titleLabel), static_cast<eng::Node*>(versionLabel),
                            static_cast<eng::Node*>(mapButton), static_cast<eng::Node*>(settingsButton),
                            static_cast<eng::Node*>(creditsButton), static_cast<eng::Node*>(storyButton)}) {
      eng::Tween::Fade(node, 1.0f, kQuickSeconds);
    }
    // Starts from the light's present height, not from the bottom, since an interrupted
    // introduction may have raised it part of the way.
    eng::Tween::Float(gameIconLight, LightHeight(), kTitleY, kQuickSeconds, [this](float y) { SetLightHeight(y); });
    // Must come before SlideToMap, which returns at once while the gate is closed. _slideAtOnce
    // makes that one call jump instead of slide.
    allowInteractions = true;
    _slideAtOnce = true;
    SlideToMap();
    return;
  }
  // Start invisible and with the light below, whatever an earlier call left behind.
  SetLabelsOpacity(0.0f);
  SetLightHeight(kLightStartY);
  // The story book needs no introduction: it comes with the title.
  eng::Tween::Fade(storyButton, 1.0f, kTitleFadeSeconds).Ease(eng::Ease::OutQuad);
  // Each step starts when the one before completes: the title fades in until 1.5 seconds, the
  // light rises until 3.0, and the version and the other buttons appear until 4.0, when
  // interactions open.
  eng::Tween::Fade(titleLabel, 1.0f, kTitleFadeSeconds).Ease(eng::Ease::OutQuad).OnComplete([this] {
    eng::Tween::Float(gameIconLight, kLightStartY, kTitleY, kLightRiseSeconds, [this](float y) { SetLightHeight(y); })
        .Ease(eng::Ease::OutQuad)
        .OnComplete([this] {
      eng::Tween::Fade(versionLabel, 1.0f, kLabelsFadeSeconds);
      eng::Tween::Fade(mapButton, 1.0f, kLabelsFadeSeconds);
      eng::Tween::Fade(settingsButton, 1.0f, kLabelsFadeSeconds);
      // The fades of this step take equally long, so hanging the completion on one of them is
      // enough and opens the gate once.
      eng::Tween::Fade(creditsButton, 1.0f, kLabelsFadeSeconds).OnComplete([this] {
        allowInteractions = true;
        eng::Log::Info("MainMenu - interactions allowed");
      });
    });
  });
}

// The light's height is stored as a fraction of the canvas in its pivot: 900 of 1920 is 0.46875.
// This turns the fraction back into canvas units, the inverse of SetLightHeight.
float MainMenu::LightHeight() const { return gameIconLight->Rect().pivot.y * kCanvasHeight; }

void MainMenu::SetLightHeight(float y) { gameIconLight->Rect().pivot = {0.5f, y / kCanvasHeight}; }

void MainMenu::PlaySlide(bool toMap, bool animated) {
  // Set before anything moves, because the delayed call below compares against it to learn whether
  // the player has turned back.
  _onMap = toMap;
  // Both screens show while the strip moves; the one left behind sleeps afterwards.
  titleScreen->SetActive(true);
  mapScreen->SetActive(true);
  eng::Node* behind = toMap ? titleScreen : mapScreen;
  if (!animated) {
    // A clip still running would move the strip away again from the position set next.
    slideAnimator->Stop();
    screens->Rect().anchoredPosition = {toMap ? -kCanvasWidth : 0.0f, 0.0f};
    behind->SetActive(false);
    return;
  }
  slideAnimator->SetTrigger(toMap ? "SlideToMap" : "SlideToTitle");
  // Drops an older sleep call for the same screen. Going to the map at 0, back at 0.3 and to the
  // map again at 0.4 seconds would otherwise hide the title at 0.6, in mid-slide, instead of at
  // 1.0.
  eng::Tween::Kill(behind);
  eng::Tween::DelayedCall(behind, kSlideSeconds, [this, behind, toMap] {
    // After turning back at 0.3 seconds, the call from the first slide still comes at 0.6; the
    // sides then differ and the title, now in view, stays active.
    if (_onMap == toMap) behind->SetActive(false);
  });
}

void MainMenu::SlideToMap() {
  if (!allowInteractions) return;
  eng::Log::Info("SlideToMap");
  AudioEngine::Play(AudioEngine::Clips::PageSwoosh);
  PlaySlide(true, !_slideAtOnce);
  // Good for one slide: the next one to the map is animated again.
  _slideAtOnce = false;
  // Has to follow PlaySlide, which activates the map screen: RefreshMap wakes the scenery only
  // while the map is active in the hierarchy.
  if (Map* map = Map::Instance()) map->RefreshMap();
}

void MainMenu::SlideToTitle() {
  if (!allowInteractions) return;
  eng::Log::Info("SlideToTitle");
  AudioEngine::Play(AudioEngine::Clips::PageSwoosh);
  // The map stays in view while it slides away, but its effects and scenery rest from the first
  // moment.
  if (Map* map = Map::Instance()) map->StopFXs();
  PlaySlide(false, true);
}

void MainMenu::OnSettingsButtonClicked() {
  // Checked before the sound, so a refused tap is also silent.
  if (!allowInteractions) return;
  AudioEngine::Play(AudioEngine::Clips::Button);
  if (PopupsManager* popups = PopupsManager::Instance()) popups->OpenPopup(PopupsTypes::SettingsPopup);
}

void MainMenu::OnCreditsButtonClicked() {
  if (!allowInteractions) return;
  AudioEngine::Play(AudioEngine::Clips::Button);
  if (PopupsManager* popups = PopupsManager::Instance()) popups->OpenPopup(PopupsTypes::CreditsPopup);
}

void MainMenu::OnStoryButtonClicked() {
  if (PopupsManager* popups = PopupsManager::Instance()) popups->OpenPopup(PopupsTypes::StoryPopup);
}

void MainMenu::ResetProgress() {
  if (Persistent* persistent = Persistent::Instance()) persistent->ResetPlayerData();
}

void MainMenu::EnableInputBlocker() {
  if (inputBlocker != nullptr) inputBlocker->SetActive(true);
}

void MainMenu::DisableInputBlocker() {
  if (inputBlocker != nullptr) inputBlocker->SetActive(false);
}

// Before Awake there is no blocker, which counts as not blocked.
bool MainMenu::IsInputBlocked() const { return inputBlocker != nullptr && inputBlocker->ActiveSelf(); }

void MainMenu::OnBack() {
  // Like a tap on the back button: nothing during the introduction or behind the curtain.
  if (!allowInteractions || IsInputBlocked()) return;
  // _onMap changes when a slide begins, so the back key pressed halfway to the map already turns
  // it around.
  if (_onMap) {
    SlideToTitle();
    return;
  }
  SettingsPopup::AskToQuit();
}
