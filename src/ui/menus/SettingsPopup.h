#pragma once
// The settings dialog: music and sound switches (stored in the preference
// store, heard at once), erase all data (title scene only), exit to the map
// (dungeon scene only), the guide, rating the game and quitting. Every risky
// action asks first through a message dialog; quitting saves before it asks.

#include <any>

#include "engine/core/Event.h"
#include "ui/popups/BasePopup.h"

namespace eng {
class Button;
class Image;
class Label;
}  // namespace eng
class MessagePopup;

class SettingsPopup : public BasePopup {
 public:
  SettingsPopup();
  ~SettingsPopup() override;

  // Registers the dialog as the template of PopupsTypes::SettingsPopup.
  static void RegisterTemplate();

  // Saves at once, plays Button and opens the "Quit Game" confirmation. Used by
  // the quit button, the back key on the title and the window's close button.
  // Confirming quits the application; cancelling only closes the message.
  static void AskToQuit();

  void Open(const std::any& extraData) override;

  void ToggleMusic();
  void ToggleSfx();
  void OnEraseDataButtonClick();
  void OnMainMenuButtonClick();
  void OnRateGameButtonClick();
  void OnGuideButtonClick();
  void OnQuitGameButtonClick();

  // Shows each switch's real state on its icon.
  void RefreshSwitchIcons();

  eng::Button* MusicOnOffButton() const { return _musicOnOffButton; }
  eng::Button* SoundsOnOffButton() const { return _soundsOnOffButton; }
  eng::Image* MusicIcon() const { return _musicIcon; }
  eng::Image* SoundsIcon() const { return _soundsIcon; }
  eng::Button* MainMenuButton() const { return _mainMenuButton; }
  eng::Button* EraseDataButton() const { return _eraseDataButton; }
  eng::Button* LanguageButton() const { return _languageButton; }
  eng::Button* GuideButton() const { return _guideButton; }
  eng::Button* RateGameButton() const { return _rateGameButton; }
  eng::Button* QuitGameButton() const { return _quitGameButton; }
  MessagePopup* ConfirmationEraseDataPopup() const { return confirmationEraseDataPopup; }
  MessagePopup* ConfirmationExitPopup() const { return confirmationExitPopup; }

  // The icons of each switch when it is on and when it is off.
  static constexpr const char* kMusicOnSprite = "Textures/UI/MusicOn";
  static constexpr const char* kMusicOffSprite = "Textures/UI/MusicOff";
  static constexpr const char* kSoundsOnSprite = "Textures/UI/SoundOn";
  static constexpr const char* kSoundsOffSprite = "Textures/UI/SoundOff";

  static constexpr const char* kQuitTitle = "Quit Game";

 private:
  void ConfirmEraseData();
  void OnPopupClosed(BasePopup* popup);

  eng::Button* _musicOnOffButton = nullptr;
  eng::Button* _soundsOnOffButton = nullptr;
  eng::Image* _musicIcon = nullptr;
  eng::Image* _soundsIcon = nullptr;
  eng::Label* _musicLabel = nullptr;
  eng::Label* _soundsLabel = nullptr;
  eng::Button* _mainMenuButton = nullptr;
  eng::Button* _eraseDataButton = nullptr;
  eng::Button* _languageButton = nullptr;
  eng::Button* _guideButton = nullptr;
  eng::Button* _rateGameButton = nullptr;
  eng::Button* _quitGameButton = nullptr;
  MessagePopup* confirmationEraseDataPopup = nullptr;
  MessagePopup* confirmationExitPopup = nullptr;
  // Forgets a confirmation once it closes, so no pointer outlives its dialog.
  eng::Subscription _popupClosed;
};
