// The settings dialog: the two switches, erase data, exit to the map, the guide,
// rating and quitting, in the title scene and on a floor.

#include "MenusWorld.h"

#include "audio/AudioEngine.h"
#include "engine/core/Prefs.h"
#include "engine/ui/TextureStore.h"

namespace {

// Compares texture pointers, which relies on the store giving the same texture for the same sprite
// name. The null check keeps an icon without a texture from matching a sprite whose load gives
// null as well.
bool Shows(const eng::Image* icon, const char* sprite) {
  return icon->GetTexture() != nullptr && icon->GetTexture() == eng::TextureStore::Instance().Load(sprite);
}

}  // namespace

// The tests press the popup's real buttons and then look outside it, at the preferences, the
// reloaded save, the sounds played, the log and the list of open popups, so a switch that only
// redraws itself would not pass.
class Settings : public MenusWorld {};

TEST_F(Settings, SwitchClicksStoreShowAndSoundAtOnce) {
  struct Case {
    const char* name;
    bool music;        // which switch is clicked
    bool wasOn;
    int clicksHeard;   // Button sounds from the click itself
    const char* log;
  };
  const Case cases[] = {
      {"music off", true, true, 1, "Musics are now Muted"},
      {"music on", true, false, 1, "Musics are now Unmuted"},
      // Silenced before the click would sound; turned on, the click proves it.
      {"sounds off", false, true, 0, "Sounds are now Muted"},
      {"sounds on", false, false, 1, "Sounds are now Unmuted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const char* key = c.music ? AudioEngine::_musicOn : AudioEngine::_soundsOn;
    // Each round begins with an empty store that holds only the switch under test. The other
    // switch is then at its default, on, which the music rows need to hear the click. The value
    // has to be stored before the dialog opens, because the opening reads it for the icon.
    eng::Prefs::Instance().DeleteAll();
    eng::Prefs::Instance().SetInt(key, c.wasOn ? 1 : 0);
    SettingsPopup* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    eng::Image* icon = c.music ? settings->MusicIcon() : settings->SoundsIcon();
    const char* onSprite = c.music ? SettingsPopup::kMusicOnSprite : SettingsPopup::kSoundsOnSprite;
    const char* offSprite = c.music ? SettingsPopup::kMusicOffSprite : SettingsPopup::kSoundsOffSprite;
    EXPECT_TRUE(Shows(icon, c.wasOn ? onSprite : offSprite)) << "opening shows the stored state";

    // Drops whatever the opening played, so that the count belongs to the click alone.
    ClearSounds();
    TapNode(c.music ? settings->MusicOnOffButton() : settings->SoundsOnOffButton());
    // The default of -1 tells a lost key from a stored 0: in the "music off" row 0 is expected,
    // and a missing key would read -1.
    EXPECT_EQ(eng::Prefs::Instance().GetInt(key, -1), c.wasOn ? 0 : 1);
    EXPECT_TRUE(Shows(icon, c.wasOn ? offSprite : onSprite));
    EXPECT_EQ(Plays("Button"), c.clicksHeard);
    EXPECT_TRUE(log_.Contains(c.log));
    if (c.music) {
      AudioEngine* audio = AudioEngine::Instance();
      ASSERT_NE(audio, nullptr);
      ASSERT_NE(audio->backgroundMusicSource, nullptr);
      // The click has turned the switch over, so the old state equals the new pause: music that
      // was on is now paused, music that was off now plays.
      EXPECT_EQ(audio->backgroundMusicSource->IsPaused(), c.wasOn) << "heard (or silenced) at once";
    } else {
      ClearSounds();
      AudioEngine::Play(AudioEngine::Clips::CoinPickup);
      EXPECT_EQ(Plays("CoinPickup"), c.wasOn ? 0 : 1) << "later effects follow the switch";
    }
    // A closed dialog lives on for about a third of a second; waiting 0.4 s keeps it out of the
    // next round.
    settings->CloseAndDestroy();
    Advance(0.4f);
  }
}

TEST_F(Settings, EachSceneShowsItsOwnButtons) {
  SettingsPopup* title = OpenSettings();
  EXPECT_TRUE(title->EraseDataButton()->IsActiveInHierarchy());
  EXPECT_FALSE(title->MainMenuButton()->IsActiveInHierarchy());
  EXPECT_FALSE(title->LanguageButton()->IsActiveInHierarchy());
  Shot("settings_title");
  title->CloseAndDestroy();

  Game().Data().D_Tutorial.D_FirstTimeDungeonTutorialSeen = true;
  StartOpenFloor("TheHauntedHouse", 1);
  // Opened by the floor's own button this time, which also proves that the button leads to this
  // dialog.
  TapNamed("SettingsButton");
  Advance(0.4f);
  auto* floor = Top<SettingsPopup>();
  ASSERT_NE(floor, nullptr);
  EXPECT_FALSE(floor->EraseDataButton()->IsActiveInHierarchy());
  EXPECT_TRUE(floor->MainMenuButton()->IsActiveInHierarchy());
  EXPECT_FALSE(floor->LanguageButton()->IsActiveInHierarchy());
  Shot("settings_dungeon");
}

TEST_F(Settings, EraseDataEmptiesTheStoreAndTheSaveAndShowsTheSwitchesAtOnce) {
  // Everything set up here differs from a fresh game: both switches off, one unrelated key, coins
  // and a tutorial mark in the save. The switches are stored before the dialog opens, so its icons
  // start as off and must be redrawn after the erase.
  eng::Prefs::Instance().SetInt(AudioEngine::_musicOn, 0);
  eng::Prefs::Instance().SetInt(AudioEngine::_soundsOn, 0);
  eng::Prefs::Instance().SetInt("BombTile", 1);
  Game().Data().D_Player.D_PlayerCoins = 999;
  Game().Data().D_Tutorial.D_CombatTutorialSeen = true;
  Game().SavePlayerData();
  SettingsPopup* settings = OpenSettings();

  // Cancelling changes nothing.
  TapNode(settings->EraseDataButton());
  Advance(0.4f);
  EXPECT_EQ(TopMessageTitle(), "Erase all data");
  TapNamed("CancelButton");
  Advance(0.4f);
  EXPECT_EQ(Game().Data().D_Player.D_PlayerCoins, 999);
  // The pointer comparison shows that the same dialog is on top again, not a new one opened in its
  // place.
  EXPECT_EQ(Top<SettingsPopup>(), settings);

  TapNode(settings->EraseDataButton());
  Advance(0.4f);
  TapNamed("ConfirmButton");
  Advance(0.4f);
  EXPECT_TRUE(log_.Contains("Erasing all data!"));
  EXPECT_FALSE(eng::Prefs::Instance().HasKey("BombTile"));
  EXPECT_FALSE(eng::Prefs::Instance().HasKey(AudioEngine::_musicOn));
  EXPECT_TRUE(AudioEngine::IsMusicOn());
  EXPECT_TRUE(AudioEngine::IsSFXOn());
  // Memory is checked before the reload below, because loading replaces it and would hide data
  // that was erased in the save only.
  EXPECT_EQ(Game().Data(), GameData{}) << "a fresh game";
  Game().LoadPlayerData();
  EXPECT_EQ(Game().Data(), GameData{}) << "and a fresh save";

  // The notice alone on top of the settings, which show the switches as they are now.
  ASSERT_NE(Top<MessagePopup>(), nullptr);
  EXPECT_EQ(Top<MessagePopup>()->BodyLabel()->Text(), "All your data has been erased");
  EXPECT_FALSE(Top<MessagePopup>()->ConfirmButton()->ActiveSelf());
  // Two open popups mean that the question has gone and the notice took its place. The list runs
  // in opening order, so the settings are at the front.
  ASSERT_EQ(Popups().OpenPopups().size(), 2u);
  EXPECT_EQ(Popups().OpenPopups().front(), settings);
  EXPECT_TRUE(Shows(settings->MusicIcon(), SettingsPopup::kMusicOnSprite));
  EXPECT_TRUE(Shows(settings->SoundsIcon(), SettingsPopup::kSoundsOnSprite));
  EXPECT_FALSE(AudioEngine::Instance()->backgroundMusicSource->IsPaused()) << "the music is back, as shown";
}

TEST_F(Settings, ExitToMapAsksThenLeavesTheFloorOnce) {
  Game().Data().D_Tutorial.D_FirstTimeDungeonTutorialSeen = true;
  StartOpenFloor("TheHauntedHouse", 1);
  // These 8 coins are not saved yet; without them the reload at the end could pass on an older
  // save.
  Game().ChangeCoinsAmount(8, false);
  const int coins = Game().Data().D_Player.D_PlayerCoins;
  SettingsPopup* settings = OpenSettings();
  TapNode(settings->MainMenuButton());
  Advance(0.4f);
  EXPECT_EQ(TopMessageTitle(), "Exit to Map");
  EXPECT_NE(Top<MessagePopup>()->BodyLabel()->Text().find("YOU WILL KEEP ALL LOOT"), std::string::npos);
  TapNamed("CancelButton");
  Advance(0.4f);
  EXPECT_EQ(Top<SettingsPopup>(), settings);

  TapNode(settings->MainMenuButton());
  Advance(0.4f);
  ClearSounds();
  // Kept in a pointer so that both taps aim at the same button, whatever the first one does to the
  // popup on top. No time passes between them, so a popup closed by the first tap is not destroyed
  // yet.
  MessagePopup* confirmation = Top<MessagePopup>();
  TapNode(confirmation->ConfirmButton());
  TapNode(confirmation->ConfirmButton());
  EXPECT_EQ(Plays("StartGame"), 1) << "a second tap does nothing";
  Advance(3.0f);
  EXPECT_EQ(eng::SceneManager::Instance().CurrentName(), "MainMenuDungeon");
  Game().LoadPlayerData();
  EXPECT_EQ(Game().Data().D_Player.D_PlayerCoins, coins) << "the loot is kept";
}

TEST_F(Settings, GuideAndRatingOpenTheirPages) {
  SettingsPopup* settings = OpenSettings();
  TapNode(settings->GuideButton());
  Advance(0.4f);
  auto* guide = Top<TutorialPopup>();
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->OpenPageIndex(), static_cast<int>(TutorialPopup::Pages::Intro));
  guide->CloseAndDestroy();
  Advance(0.4f);

  TapNode(settings->RateGameButton());
  // Comparing the whole list also proves that the page was opened once and nothing else was.
  EXPECT_EQ(opened_, std::vector<std::string>{GH_STORE_URL});
  // Where no browser starts, the player sees nothing break.
  eng::App::SetUrlOpener([](const std::string&) { return false; });
  TapNode(settings->RateGameButton());
  EXPECT_TRUE(log_.Contains("Could not open the store page", eng::LogLevel::Warning));
  EXPECT_EQ(Top<SettingsPopup>(), settings);
}

TEST_F(Settings, QuitSavesBeforeAskingEvenWhenCancelled) {
  Game().Data().D_Tutorial.D_FirstTimeDungeonTutorialSeen = true;
  StartOpenFloor("TheHauntedHouse", 1);
  Game().ChangeCoinsAmount(8, false);  // found on the floor, not saved yet
  const int coins = Game().Data().D_Player.D_PlayerCoins;
  SettingsPopup* settings = OpenSettings();
  ClearSounds();
  TapNode(settings->QuitGameButton());
  Advance(0.4f);
  EXPECT_EQ(TopMessageTitle(), "Quit Game");
  EXPECT_EQ(Top<MessagePopup>()->BodyLabel()->Text(), "Are you sure you want to quit Grimhollow?");
  EXPECT_GE(Plays("Button"), 1);
  // A second ask (the window's close button while the question is up) adds no second question.
  SettingsPopup::AskToQuit();
  // The settings and one question; a repeated ask would make it three.
  EXPECT_EQ(Popups().OpenPopups().size(), 2u);
  TapNamed("CancelButton");
  Advance(0.4f);
  EXPECT_FALSE(eng::App::QuitRequested());
  EXPECT_EQ(Top<SettingsPopup>(), settings);
  Game().LoadPlayerData();
  EXPECT_EQ(Game().Data().D_Player.D_PlayerCoins, coins) << "saved although the player stayed";

  // Asks again after a cancel, so a guard against a second question that stayed set would be
  // caught here.
  TapNode(settings->QuitGameButton());
  Advance(0.4f);
  TapNamed("ConfirmButton");
  EXPECT_TRUE(eng::App::QuitRequested());
}
