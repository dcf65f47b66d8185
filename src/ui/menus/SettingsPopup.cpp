/*
 * Builds the dialog in code and turns its taps into changes of stored settings, player data or
 * scene. The constructor creates the controls once; Open then refreshes what depends on the
 * moment: the switch icons, the button that fits the scene and the subscription to closing popups.
 * The switches write to the preference store at once, while erasing, leaving the dungeon and
 * quitting go through OpenMessage and act from the message's confirm call. Two confirmation
 * pointers link a question to its answer and are cleared in OnPopupClosed. AskToQuit stands apart:
 * it is static and uses no state of the dialog.
 */
#include "ui/menus/SettingsPopup.h"

#include <exception>
#include <string>

#include "audio/AudioEngine.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "state/Persistent.h"
#include "ui/menus/ProgressReset.h"
#include "ui/menus/StorePage.h"
#include "ui/menus/TutorialPopup.h"
#include "ui/popups/Message.h"
#include "ui/popups/MessagePopup.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupsManager.h"

namespace {

constexpr float kPanelWidth = 960.0f;
constexpr float kPanelHeight = 1500.0f;
constexpr float kSwitchSize = 220.0f;
// y grows downwards, so a negative offset lies above the centre: a switch 220 high covers -500 to
// -280.
constexpr float kSwitchY = -390.0f;  // from the panel's centre
// Rows sit at -60, 110, 280 and 450. Buttons 145 high with a step of 170 leave 25 units between
// two rows; a taller button or a smaller step eats into that gap.
constexpr float kFirstRowY = -60.0f;
constexpr float kRowStep = 170.0f;
const eng::Vec2 kRowButton{640.0f, 145.0f};

// A round switch: the button is the frame, the icon sits inside, the name below.
eng::Button* SwitchButton(eng::Node& panel, const std::string& name, float x, eng::Image*& icon, eng::Label*& label,
                          const char* caption) {
  // The icon and the label come back through the reference parameters, so the constructor fills
  // the dialog's own fields with the same call.
  auto* button = panel.AddChild<eng::Button>(name);
  button->SetTexture("Textures/UI/TileFrame");
  button->Rect().anchorMin = button->Rect().anchorMax = {0.5f, 0.5f};
  button->Rect().pivot = {0.5f, 0.5f};
  button->Rect().anchoredPosition = {x, kSwitchY};
  button->Rect().sizeDelta = {kSwitchSize, kSwitchSize};
  icon = button->AddChild<eng::Image>("Icon");
  icon->SetPreserveAspect(true);
  // A tap on the icon has to reach the frame behind it, which holds the click handler.
  icon->SetRaycastTarget(false);
  icon->Rect().Stretch();
  // Relative to the stretched frame: 220 - 60 leaves a box of 160 for the icon.
  icon->Rect().sizeDelta = {-60.0f, -60.0f};
  label = panel.AddChild<eng::Label>(name + "Label");
  label->Rect().anchorMin = label->Rect().anchorMax = {0.5f, 0.5f};
  label->Rect().pivot = {0.5f, 0.0f};
  // With the pivot at y 0 this is the label's top edge: -390 + 110 + 10 = -270, ten units under
  // the frame. The label is a child of the panel, not of the button, so its place is worked out
  // from the panel's centre too.
  label->Rect().anchoredPosition = {x, kSwitchY + kSwitchSize / 2.0f + 10.0f};
  label->Rect().sizeDelta = {320.0f, 70.0f};
  label->SetFontSize(popup_style::kBodySize);
  label->SetColor(popup_style::kBodyColor);
  label->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);
  label->SetText(caption);
  return button;
}

// A failed write is logged and not passed on, so AskToQuit still reaches its question. The text in
// `why` opens the log line. Without a Persistent there is nothing to save.
void SaveGame(const char* why) {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  try {
    persistent->SavePlayerData();
  } catch (const std::exception& error) {
    eng::Log::Error(std::string(why) + ": saving failed: " + error.what());
  }
}

// Without a Persistent the answer is false, so Open then shows "Exit to Map" and hides the erase
// button.
bool InTitleScene() {
  Persistent* persistent = Persistent::Instance();
  return persistent != nullptr && persistent->CurrentScene() == Persistent::Scenes::MainMenuDungeon;
}

// Null means that there is no manager or that no MessagePopup came back, as dynamic_cast passes a
// null result on. Callers that use the pointer must check it.
MessagePopup* OpenMessage(Message message) {
  PopupsManager* popups = PopupsManager::Instance();
  if (popups == nullptr) return nullptr;
  return dynamic_cast<MessagePopup*>(popups->OpenPopup(PopupsTypes::MessagePopup, std::move(message)));
}

// Knows the question by its title alone, so AskToQuit has to keep using kQuitTitle or a second
// question could open over the first.
bool QuitQuestionOpen() {
  PopupsManager* popups = PopupsManager::Instance();
  if (popups == nullptr) return false;
  for (BasePopup* popup : popups->OpenPopups()) {
    auto* message = dynamic_cast<MessagePopup*>(popup);
    if (message != nullptr && message->CurrentMessage().Title == SettingsPopup::kQuitTitle) return true;
  }
  return false;
}

}  // namespace

// RefreshSwitchIcons uses both icon pointers without a check, so it must stay behind the two
// SwitchButton calls that set them.
SettingsPopup::SettingsPopup() : BasePopup("SettingsPopup") {
  Rect().Stretch();
  popup_style::Backdrop(*this);
  auto* panel = popup_style::Panel(*this, {kPanelWidth, kPanelHeight});
  popup_style::Text(*panel, "Title", 60.0f, 120.0f, popup_style::kTitleSize, popup_style::kTitleColor)
      ->SetText("Settings");

  // Centres 400 apart leave 80 units between the two names, each 320 wide.
  _musicOnOffButton = SwitchButton(*panel, "MusicOnOffButton", -200.0f, _musicIcon, _musicLabel, "Music");
  _soundsOnOffButton = SwitchButton(*panel, "SoundsOnOffButton", 200.0f, _soundsIcon, _soundsLabel, "Sounds");

  // Erase data (title) and exit to map (floor) share the first row: only one is ever shown.
  _eraseDataButton = popup_style::TextButton(*panel, "EraseDataButton", "Erase all data", {0.0f, kFirstRowY}, kRowButton);
  _mainMenuButton = popup_style::TextButton(*panel, "MainMenuButton", "Exit to Map", {0.0f, kFirstRowY}, kRowButton);
  _guideButton = popup_style::TextButton(*panel, "GuideButton", "Guide", {0.0f, kFirstRowY + kRowStep}, kRowButton);
  _rateGameButton =
      popup_style::TextButton(*panel, "RateGameButton", "Rate the game", {0.0f, kFirstRowY + 2 * kRowStep}, kRowButton);
  _quitGameButton =
      popup_style::TextButton(*panel, "QuitGameButton", "Quit Game", {0.0f, kFirstRowY + 3 * kRowStep}, kRowButton);
  // The game speaks one language; the button stays for the layout's sake and is never shown.
  _languageButton = popup_style::TextButton(*panel, "LanguageButton", "Language", {0.0f, kFirstRowY}, kRowButton);
  _languageButton->SetActive(false);

  auto* version = panel->AddChild<eng::Label>("VersionLabel");
  version->Rect().anchorMin = version->Rect().anchorMax = {0.5f, 1.0f};
  // Anchor and pivot are both at the bottom, so -50 puts the label's lower edge 50 units above the
  // panel's.
  version->Rect().pivot = {0.5f, 1.0f};
  version->Rect().anchoredPosition = {0.0f, -50.0f};
  version->Rect().sizeDelta = {600.0f, 60.0f};
  version->SetFontSize(36.0f);
  version->SetColor(eng::Color{0.75f, 0.68f, 0.55f, 1.0f});
  version->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);
  version->SetText("Grimhollow " + eng::App::Version());

  _musicOnOffButton->OnClick.Subscribe([this] { ToggleMusic(); });
  _soundsOnOffButton->OnClick.Subscribe([this] { ToggleSfx(); });
  _eraseDataButton->OnClick.Subscribe([this] { OnEraseDataButtonClick(); });
  _mainMenuButton->OnClick.Subscribe([this] { OnMainMenuButtonClick(); });
  _guideButton->OnClick.Subscribe([this] { OnGuideButtonClick(); });
  _rateGameButton->OnClick.Subscribe([this] { OnRateGameButtonClick(); });
  _quitGameButton->OnClick.Subscribe([this] { OnQuitGameButtonClick(); });

  X_Button = popup_style::CloseButton(*panel);
  RefreshSwitchIcons();
}

SettingsPopup::~SettingsPopup() = default;

// Hands over a factory rather than a finished dialog; each call of it builds a new one.
void SettingsPopup::RegisterTemplate() {
  PopupsManager::RegisterTemplate(PopupsTypes::SettingsPopup, [] { return std::make_unique<SettingsPopup>(); });
}

void SettingsPopup::Open(const std::any& extraData) {
  BasePopup::Open(extraData);
  RefreshSwitchIcons();
  AudioEngine::Play(AudioEngine::Clips::Button);
  _languageButton->SetActive(false);
  const bool title = InTitleScene();
  _mainMenuButton->SetActive(!title);
  _eraseDataButton->SetActive(title);
  if (PopupsManager* popups = PopupsManager::Instance()) {
    // Assigning replaces the subscription of an earlier Open. The event reports closing popups in
    // general, so OnPopupClosed has to pick out its own.
    _popupClosed = eng::Subscription::To(popups->PopupCloseEvent(), [this](BasePopup* popup) { OnPopupClosed(popup); });
  }
}

// Asks AudioEngine for both states instead of remembering them, so the icons also come out right
// after ConfirmEraseData has emptied the store.
void SettingsPopup::RefreshSwitchIcons() {
  _musicIcon->SetTexture(AudioEngine::IsMusicOn() ? kMusicOnSprite : kMusicOffSprite);
  _soundsIcon->SetTexture(AudioEngine::IsSFXOn() ? kSoundsOnSprite : kSoundsOffSprite);
}

void SettingsPopup::ToggleMusic() {
  // Read before the store changes, because the new value, the icon and the log line all derive
  // from it: music on gives true, which stores 0, shows the off icon and logs "Muted".
  const bool wasOn = AudioEngine::IsMusicOn();
  AudioEngine::Play(AudioEngine::Clips::Button);
  eng::Prefs::Instance().SetInt(AudioEngine::_musicOn, wasOn ? 0 : 1);
  _musicIcon->SetTexture(wasOn ? kMusicOffSprite : kMusicOnSprite);
  // Comes after the write, the same order as in ConfirmEraseData. Without an AudioEngine the
  // choice is still stored.
  if (AudioEngine* audio = AudioEngine::Instance()) audio->pauseUnpauseMusic();
  eng::Log::Info(wasOn ? "Musics are now Muted" : "Musics are now Unmuted");
}

void SettingsPopup::ToggleSfx() {
  if (AudioEngine::IsSFXOn()) {
    // Silenced first, so the switch makes no click of its own.
    eng::Prefs::Instance().SetInt(AudioEngine::_soundsOn, 0);
    _soundsIcon->SetTexture(kSoundsOffSprite);
    eng::Log::Info("Sounds are now Muted");
    return;
  }
  // Stored before Play, the reverse of the silent way off: the click is the first sound under the
  // new setting.
  eng::Prefs::Instance().SetInt(AudioEngine::_soundsOn, 1);
  _soundsIcon->SetTexture(kSoundsOnSprite);
  AudioEngine::Play(AudioEngine::Clips::Button);
  eng::Log::Info("Sounds are now Unmuted");
}

void SettingsPopup::OnEraseDataButtonClick() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  Message message;
  message.Title = "Erase all data";
  message.Body = "Are you sure you want to erase all your data? This cannot be undone!";
  message.ButtonConfirmText = "Erase";
  message.ButtonCancelText = "Cancel";
  // Runs only once the player confirms; until then nothing is erased.
  message.ConfirmCall([this] { ConfirmEraseData(); });
  // Kept so that ConfirmEraseData can close the question.
  confirmationEraseDataPopup = OpenMessage(std::move(message));
}

void SettingsPopup::ConfirmEraseData() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  eng::Log::Info("Erasing all data!");
  // Empties the whole preference store, not just the two switches.
  eng::Prefs::Instance().DeleteAll();
  try {
    // A registered screen goes first, because its reset also shows the fresh data; only without
    // one is the player data reset directly.
    if (ProgressReset* menu = eng::SingletonSlot<ProgressReset>::Get()) {
      menu->ResetProgress();
    } else if (Persistent* persistent = Persistent::Instance()) {
      persistent->ResetPlayerData();
    }
  } catch (const std::exception& error) {
    eng::Log::Error(std::string("Erase all data: writing the fresh save failed: ") + error.what());
  }
  // The switches are back on in the store: show it, and let the music play again.
  RefreshSwitchIcons();
  if (AudioEngine* audio = AudioEngine::Instance()) audio->pauseUnpauseMusic();

  Message notice;
  notice.Title = "Erase all data";
  notice.Body = "All your data has been erased";
  OpenMessage(std::move(notice));
  // The field is emptied before the close, so OnPopupClosed finds nothing left to clear. Closing
  // comes last because this method runs from that same message's confirm call.
  if (MessagePopup* confirmation = std::exchange(confirmationEraseDataPopup, nullptr)) confirmation->CloseAndDestroy();
}

void SettingsPopup::OnMainMenuButtonClick() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  Message message;
  message.Title = "Exit to Map";
  message.Body =
      "Are you sure you want to exit the dungeon and go back to the map? \n YOU WILL KEEP ALL LOOT you found. \n "
      "SCROLLS AND DEPTH PROGRESS WILL BE LOST.";
  message.ButtonConfirmText = "Exit";
  message.ButtonCancelText = "Cancel";
  // Reads confirmationExitPopup when the player confirms, not now: the field gets its value only
  // after OpenMessage has returned below.
  message.ConfirmCall([this] {
    // The way out takes a few seconds behind the curtain; one tap is enough.
    if (confirmationExitPopup != nullptr) confirmationExitPopup->ConfirmButton()->SetInteractable(false);
    AudioEngine::Play(AudioEngine::Clips::StartGame);
    if (Persistent* persistent = Persistent::Instance()) persistent->ExitDungeon();
  });
  confirmationExitPopup = OpenMessage(std::move(message));
}

void SettingsPopup::OnRateGameButtonClick() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  // The result is not needed here, as a failure is already logged by store_page.
  store_page::Open();
}

void SettingsPopup::OnGuideButtonClick() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  if (PopupsManager* popups = PopupsManager::Instance()) {
    // The page travels as a Pages value, the type that TutorialPopup::Open looks for first.
    popups->OpenPopup(PopupsTypes::TutorialPopup, TutorialPopup::Pages::Intro);
  }
}

void SettingsPopup::OnQuitGameButtonClick() { AskToQuit(); }

void SettingsPopup::AskToQuit() {
  // Saved before asking: whatever the answer, nothing found since the last save is lost.
  SaveGame("Quit");
  // A repeated request, such as a second press of the back key, saves again but adds neither a
  // click nor a second question.
  if (QuitQuestionOpen()) return;
  AudioEngine::Play(AudioEngine::Clips::Button);
  Message message;
  message.Title = kQuitTitle;
  message.Body = "Are you sure you want to quit Grimhollow?";
  message.ButtonConfirmText = "Quit Game";
  message.ButtonCancelText = "Cancel";
  // Captures nothing, since the question can be asked with no settings dialog open.
  message.ConfirmCall([] {
    eng::Log::Info("Quitting the game");
    eng::App::Quit();
  });
  if (OpenMessage(std::move(message)) == nullptr) {
    // No way to ask here (no dialogs in this scene): the game is saved, so leave.
    eng::Log::Warning("Quit: no dialog to ask with; quitting at once");
    eng::App::Quit();
  }
}

// Only compares the pointer and never follows it. Popups other than the two questions match
// neither test.
void SettingsPopup::OnPopupClosed(BasePopup* popup) {
  if (popup == confirmationEraseDataPopup) confirmationEraseDataPopup = nullptr;
  if (popup == confirmationExitPopup) confirmationExitPopup = nullptr;
}
