#pragma once
// The game's one sound player: effects on three voices, one background track
// per scene and dungeon, the countdown tick-tock, and the two switches of the
// settings dialog. Play an effect with
//
//     AudioEngine::Play(AudioEngine::Clips::CoinPickup);          // safe without an engine
//     AudioEngine::Instance()->PlaySound(AudioEngine::Clips::Button);

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/EnumNames.h"
#include "state/DungeonTypes.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Event.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"

class AudioEngine : public eng::Node {
 public:
  enum class Clips : int {
    Button = 0, PageSwoosh, FogReveal, StartGame, EndGame, BossDeath, ShopPurchase, WeaponPurchase,
    CoinPickup, ParcheminPickup, PotionPickup, DrinkPotion, ActivatePortalStone, ScrollPopupOpen,
    ScrollPopupClose, SpellCast, ShieldPickup, ShieldBreak, GoingDeeper, PlayerDefeated, PlayerAttack1,
    PlayerAttack2, PlayerAttack3, EnemyAttack1, EnemyAttack2, EnemyAttack3, PlayerDamaged, TaptapSkull,
    TriviaGame, TriviaCorrect, TriviaIncorrect, BookFound, StairFound, PortalStonePickup, ThiefTile,
    ToxicGasTile, BombTile, FireSpellCast, FireSpellHit, CombatFireSpell, StrenghtSpellCast,
    DemonEyeVision, CombatDemonEyeVision, CombatIce, GoldDigger, CombatGoldDigger, Vampirism,
    CombatVampirism, Healing,
    // One cry per enemy kind.
    Rat, fly, HauntedDoll, Ghost, RottenZombie, TheScarecrow, Spider, Bat, Blob, Wolf, Orc, SpiderQueen,
    DragonCub, Demon, AshZombie, FireGolem, Phoenix, FireDragon, Crow, Guard, SkeletonWarrior, PrisonBot,
    LivingArmor, Executioneer, VoidParasite, VoidGhast, VoidBeast, VoidHunter, VoidTentacle, VoidKing,
  };
  static constexpr int kClipCount = 79;

  // The six background tracks.
  enum class Track : int { MainMenu, TheHauntedHouse, TheCaves, TheVolcano, ThePrisons, TheAbyss };

  // How one effect is played: volume and a pitch range (equal ends: fixed).
  struct ClipSettings {
    float volume = 1.0f;
    float pitchMin = 1.0f;
    float pitchMax = 1.0f;
  };

  struct MusicChoice {
    Track track;
    float volume;
  };

  // The preference keys of the two switches (1 = on; a missing entry is on).
  static constexpr const char* _musicOn = "musicOn";
  static constexpr const char* _soundsOn = "soundsOn";
  static constexpr float kMusicVolume = 0.5f;
  static constexpr float kPrisonsMusicVolume = 0.19f;
  static constexpr float kLoopVolume = 0.4f;
  static constexpr float kMusicFadeSeconds = 1.0f;
  static constexpr float kTikTokSeconds = 6.0f;
  // A track still sounding when the next scene's starts is faded out this
  // fast on a voice of its own instead of being cut mid-note.
  static constexpr float kHandOverSeconds = 0.4f;

  explicit AudioEngine(std::string name = "AudioEngine");
  ~AudioEngine() override;

  static AudioEngine* Instance();
  // PlaySound on the current engine; nothing when the scene has none.
  static void Play(Clips clip);
  // For callers that know a clip by its name ("Button"); unknown names are logged.
  static void PlayNamed(std::string_view clipName);

  void PlaySound(Clips clip);
  void InitMusic();
  void MusicFadeOut();
  void pauseUnpauseMusic();
  // Callers start it on their own node: node->StartRoutine("TikTok", engine->TikTokSoundLoop()).
  eng::Routine TikTokSoundLoop();

  static bool IsMusicOn();
  static bool IsSFXOn();
  // The effect voice for the next sound: the first of voices 0 and 1 that is
  // silent, otherwise voice 2 (cutting what it plays).
  eng::AudioVoice* AvailableSource();

  static ClipSettings SettingsFor(Clips clip);
  static MusicChoice ChooseMusic(std::string_view sceneName, DungeonTypes::DungeonType dungeon);
  // Where a scene's music learns the dungeon the player is in (the save data). The game state
  // names it when it is made, so the music does not include the game state; unnamed, the first
  // dungeon plays.
  static void SetCurrentDungeonSource(DungeonTypes::DungeonType (*source)());
  // Made once per clip: every play asks the sound store by this path.
  static const std::string& SoundPath(Clips clip);
  static std::string TrackPath(Track track);
  // Whether the clip has a sound of its own (all but PlayerDamaged).
  static bool HasSound(Clips clip) { return clip != Clips::PlayerDamaged; }

  // ---- voices: set by the scene, or created on first need ----
  std::unique_ptr<eng::AudioVoice> backgroundMusicSource;
  std::unique_ptr<eng::AudioVoice> loopSourcefx;
  std::unique_ptr<eng::AudioVoice> sfxSource_0;
  std::unique_ptr<eng::AudioVoice> sfxSource_1;
  std::unique_ptr<eng::AudioVoice> sfxSource_2;
  // The previous scene's track while it fades out under the new one.
  std::unique_ptr<eng::AudioVoice> fadingMusicSource;

  // ---- sounds: set by the scene, or read from the assets folder on first need ----
  std::shared_ptr<const eng::SoundClip> mainMenuTrack;
  std::shared_ptr<const eng::SoundClip> hauntedHouseTrack;
  std::shared_ptr<const eng::SoundClip> cavesTrack;
  std::shared_ptr<const eng::SoundClip> volcanoTrack;
  std::shared_ptr<const eng::SoundClip> prisonsTrack;
  std::shared_ptr<const eng::SoundClip> abyssTrack;
  std::shared_ptr<const eng::SoundClip> tiktokClip;
  std::array<std::shared_ptr<const eng::SoundClip>, kClipCount> clips;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<eng::AudioVoice>& EffectVoice(int index);
  eng::AudioVoice& LoopVoice();
  eng::AudioVoice& MusicVoice();
  std::shared_ptr<const eng::SoundClip> ClipFor(Clips clip);
  std::shared_ptr<const eng::SoundClip>& TrackSlot(Track track);
  void OnSceneLoaded(const std::string& sceneName);
  void HandOverPlayingTrack();
  static eng::Routine HandOverBody(eng::AudioVoice* voice);
  static eng::Routine TikTokBody(std::weak_ptr<bool> alive, AudioEngine* engine);

  eng::Subscription sceneLoaded_;
  bool musicInitialised_ = false;
  // Counts tick-tock starts, so an older countdown's end leaves a newer one playing.
  int tiktokGeneration_ = 0;
  // Clips the sound store had nothing for, and when it said so.
  struct MissingClip {
    bool known = false;
    std::uint64_t deviceChanges = 0;
    std::uint64_t storeChanges = 0;
  };
  std::array<MissingClip, kClipCount> missingClips_{};
  // Routines that outlive this engine (the tick-tock runs on its caller's
  // node) check it before touching the voices.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <>
struct EnumNameTable<AudioEngine::Clips> {
  using C = AudioEngine::Clips;
  static constexpr EnumEntries<C, AudioEngine::kClipCount> entries{{
      {C::Button, "Button"}, {C::PageSwoosh, "PageSwoosh"}, {C::FogReveal, "FogReveal"},
      {C::StartGame, "StartGame"}, {C::EndGame, "EndGame"}, {C::BossDeath, "BossDeath"},
      {C::ShopPurchase, "ShopPurchase"}, {C::WeaponPurchase, "WeaponPurchase"}, {C::CoinPickup, "CoinPickup"},
      {C::ParcheminPickup, "ParcheminPickup"}, {C::PotionPickup, "PotionPickup"}, {C::DrinkPotion, "DrinkPotion"},
      {C::ActivatePortalStone, "ActivatePortalStone"}, {C::ScrollPopupOpen, "ScrollPopupOpen"},
      {C::ScrollPopupClose, "ScrollPopupClose"}, {C::SpellCast, "SpellCast"}, {C::ShieldPickup, "ShieldPickup"},
      {C::ShieldBreak, "ShieldBreak"}, {C::GoingDeeper, "GoingDeeper"}, {C::PlayerDefeated, "PlayerDefeated"},
      {C::PlayerAttack1, "PlayerAttack1"}, {C::PlayerAttack2, "PlayerAttack2"}, {C::PlayerAttack3, "PlayerAttack3"},
      {C::EnemyAttack1, "EnemyAttack1"}, {C::EnemyAttack2, "EnemyAttack2"}, {C::EnemyAttack3, "EnemyAttack3"},
      {C::PlayerDamaged, "PlayerDamaged"}, {C::TaptapSkull, "TaptapSkull"}, {C::TriviaGame, "TriviaGame"},
      {C::TriviaCorrect, "TriviaCorrect"}, {C::TriviaIncorrect, "TriviaIncorrect"}, {C::BookFound, "BookFound"},
      {C::StairFound, "StairFound"}, {C::PortalStonePickup, "PortalStonePickup"}, {C::ThiefTile, "ThiefTile"},
      {C::ToxicGasTile, "ToxicGasTile"}, {C::BombTile, "BombTile"}, {C::FireSpellCast, "FireSpellCast"},
      {C::FireSpellHit, "FireSpellHit"}, {C::CombatFireSpell, "CombatFireSpell"},
      {C::StrenghtSpellCast, "StrenghtSpellCast"}, {C::DemonEyeVision, "DemonEyeVision"},
      {C::CombatDemonEyeVision, "CombatDemonEyeVision"}, {C::CombatIce, "CombatIce"},
      {C::GoldDigger, "GoldDigger"}, {C::CombatGoldDigger, "CombatGoldDigger"}, {C::Vampirism, "Vampirism"},
      {C::CombatVampirism, "CombatVampirism"}, {C::Healing, "Healing"}, {C::Rat, "Rat"}, {C::fly, "fly"},
      {C::HauntedDoll, "HauntedDoll"}, {C::Ghost, "Ghost"}, {C::RottenZombie, "RottenZombie"},
      {C::TheScarecrow, "TheScarecrow"}, {C::Spider, "Spider"}, {C::Bat, "Bat"}, {C::Blob, "Blob"},
      {C::Wolf, "Wolf"}, {C::Orc, "Orc"}, {C::SpiderQueen, "SpiderQueen"}, {C::DragonCub, "DragonCub"},
      {C::Demon, "Demon"}, {C::AshZombie, "AshZombie"}, {C::FireGolem, "FireGolem"}, {C::Phoenix, "Phoenix"},
      {C::FireDragon, "FireDragon"}, {C::Crow, "Crow"}, {C::Guard, "Guard"},
      {C::SkeletonWarrior, "SkeletonWarrior"}, {C::PrisonBot, "PrisonBot"}, {C::LivingArmor, "LivingArmor"},
      {C::Executioneer, "Executioneer"}, {C::VoidParasite, "VoidParasite"}, {C::VoidGhast, "VoidGhast"},
      {C::VoidBeast, "VoidBeast"}, {C::VoidHunter, "VoidHunter"}, {C::VoidTentacle, "VoidTentacle"},
      {C::VoidKing, "VoidKing"},
  }};
};

template <>
struct EnumNameTable<AudioEngine::Track> {
  using T = AudioEngine::Track;
  static constexpr EnumEntries<T, 6> entries{{
      {T::MainMenu, "MainMenu"}, {T::TheHauntedHouse, "TheHauntedHouse"}, {T::TheCaves, "TheCaves"},
      {T::TheVolcano, "TheVolcano"}, {T::ThePrisons, "ThePrisons"}, {T::TheAbyss, "TheAbyss"},
  }};
};
