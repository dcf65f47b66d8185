/*
 * Plays effects, looping music and the countdown tick on voices created when first needed.
 * PlaySound finds a voice, applies the clip's volume and pitch, and gets the sound through
 * ClipFor, which caches it. A scene load runs InitMusic, which picks a track from the scene and
 * dungeon, moves a track still sounding to a second voice to fade there, and starts the new one.
 * The fades are named routines on this node holding raw voice pointers, so a fade has to be
 * stopped before its voice is destroyed. The tick-tock runs on its caller's node and guards itself
 * against the engine's end.
 */
#include "audio/AudioEngine.h"

#include <array>
#include <utility>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundStore.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/scene/Time.h"
#include "state/GameScenes.h"

namespace {

using Clips = AudioEngine::Clips;

// Set by the game state (SetCurrentDungeonSource).
DungeonTypes::DungeonType (*g_currentDungeon)() = nullptr;

struct ClipRow {
  Clips clip;
  AudioEngine::ClipSettings settings;
};

constexpr AudioEngine::ClipSettings kWide{1.0f, 0.8f, 1.3f};

// Every effect not listed plays at volume 1 and pitch 1. Pitch ranges are
// drawn anew on every play so repeated sounds do not drone.
constexpr ClipRow kClipRows[] = {
    {Clips::Button, {0.5f, 1.0f, 1.0f}},
    {Clips::FogReveal, {0.35f, 0.8f, 1.3f}},
    {Clips::StartGame, {0.7f, 1.0f, 1.0f}},
    {Clips::EndGame, {0.7f, 1.0f, 1.0f}},
    {Clips::BossDeath, {0.8f, 1.0f, 1.0f}},
    {Clips::ShopPurchase, kWide},
    {Clips::CoinPickup, kWide},
    {Clips::ParcheminPickup, kWide},
    {Clips::DrinkPotion, kWide},
    {Clips::PortalStonePickup, kWide},
    {Clips::WeaponPurchase, {0.3f, 0.8f, 1.3f}},
    {Clips::PotionPickup, {0.7f, 0.8f, 1.3f}},
    {Clips::SpellCast, {0.35f, 1.0f, 1.0f}},
    {Clips::ShieldBreak, {0.3f, 1.0f, 1.0f}},
    {Clips::PlayerAttack1, kWide},
    {Clips::PlayerAttack2, kWide},
    {Clips::PlayerAttack3, kWide},
    {Clips::EnemyAttack1, kWide},
    {Clips::EnemyAttack2, kWide},
    {Clips::EnemyAttack3, kWide},
    {Clips::TriviaGame, {0.8f, 0.85f, 0.85f}},
    {Clips::TriviaCorrect, {1.0f, 0.8f, 0.8f}},
    {Clips::TriviaIncorrect, {1.0f, 0.5f, 0.5f}},
    {Clips::BookFound, {0.3f, 0.8f, 0.8f}},
    {Clips::StairFound, {0.5f, 0.8f, 0.8f}},
    {Clips::Rat, {0.7f, 0.8f, 1.3f}},
    {Clips::fly, {0.7f, 0.8f, 1.3f}},
    {Clips::HauntedDoll, {0.7f, 0.8f, 1.1f}},
    {Clips::Ghost, {0.4f, 0.8f, 1.3f}},
    {Clips::Spider, {0.7f, 0.8f, 1.2f}},
    {Clips::Bat, {0.8f, 0.8f, 1.3f}},
    {Clips::Wolf, {0.8f, 0.8f, 1.3f}},
    {Clips::DragonCub, {0.9f, 0.8f, 1.3f}},
    {Clips::Phoenix, {0.8f, 0.95f, 1.3f}},
    {Clips::Crow, {0.7f, 0.9f, 1.2f}},
    {Clips::AshZombie, {1.0f, 0.9f, 1.2f}},
    {Clips::Guard, {1.0f, 0.85f, 0.9f}},
    {Clips::PrisonBot, {0.9f, 0.95f, 1.05f}},
    {Clips::SkeletonWarrior, {1.0f, 0.8f, 1.2f}},
    {Clips::LivingArmor, {1.0f, 0.8f, 1.2f}},
    {Clips::Executioneer, {1.0f, 0.8f, 1.2f}},
    {Clips::RottenZombie, kWide},
    {Clips::TheScarecrow, kWide},
    {Clips::Blob, kWide},
    {Clips::Orc, kWide},
    {Clips::SpiderQueen, kWide},
    {Clips::Demon, kWide},
    {Clips::FireGolem, kWide},
    {Clips::FireDragon, kWide},
    {Clips::VoidParasite, kWide},
    {Clips::VoidGhast, kWide},
    {Clips::VoidBeast, kWide},
    {Clips::VoidHunter, kWide},
    {Clips::VoidTentacle, kWide},
    {Clips::VoidKing, kWide},
};

// EffectVoice indexes this with 0 to 2; a larger index would read past the end.
const char* const kEffectVoiceNames[3] = {"sfxSource_0 ", "sfxSource_1 ", "sfxSource_2 "};
constexpr const char* kLoopVoiceName = "loopSourceFX ";
constexpr const char* kMusicVoiceName = "backgroundMusicSource";
constexpr const char* kTikTokPath = "sounds/TikTok.ogg";

bool SwitchOn(const char* key) { return eng::Prefs::Instance().GetInt(key, 1) == 1; }

// Lowers the volume in a straight line from where it stands now, one step per frame: from 0.5 over
// 1 s, it is 0.375 after 0.25 s. The last step writes exactly 0, even when a long frame
// overshoots. With zero or negative seconds the loop never runs and the volume stays as it was.
// The voice must outlive the routine.
eng::Routine FadeVolume(eng::AudioVoice* voice, float seconds) {
  const float from = voice->Volume();
  float elapsed = 0.0f;
  while (elapsed < seconds) {
    co_await eng::NextFrame();
    elapsed += eng::Time::DeltaTime();
    voice->SetVolume(elapsed >= seconds ? 0.0f : from * (1.0f - elapsed / seconds));
  }
}

}  // namespace

AudioEngine::AudioEngine(std::string name) : eng::Node(std::move(name)) {}

AudioEngine::~AudioEngine() { eng::SingletonSlot<AudioEngine>::Clear(this); }

AudioEngine* AudioEngine::Instance() { return eng::SingletonSlot<AudioEngine>::Get(); }

void AudioEngine::Play(Clips clip) {
  if (AudioEngine* engine = Instance()) engine->PlaySound(clip);
}

void AudioEngine::PlayNamed(std::string_view clipName) {
  const auto clip = EnumFromName<Clips>(clipName);
  if (!clip) {
    eng::Log::Warning("AudioEngine - unknown clip: " + std::string(clipName));
    return;
  }
  Play(*clip);
}

void AudioEngine::Awake() {
  eng::SingletonSlot<AudioEngine>::Set(this);
  sceneLoaded_ = eng::Subscription::To(eng::SceneManager::Instance().SceneLoaded,
                                      [this](const std::string& scene) { OnSceneLoaded(scene); });
}

void AudioEngine::Start() {
  // A scene load that built this engine has already chosen the music.
  if (!musicInitialised_) InitMusic();
}

void AudioEngine::OnDestroy() {
  // Ending the subscription here keeps a later scene load from calling into a destroyed engine.
  sceneLoaded_ = eng::Subscription();
  eng::SingletonSlot<AudioEngine>::Clear(this);
}

void AudioEngine::OnSceneLoaded(const std::string& sceneName) {
  eng::Log::Info("AudioEngine - OnSceneLoaded: " + sceneName);
  InitMusic();
}

bool AudioEngine::IsMusicOn() { return SwitchOn(_musicOn); }

bool AudioEngine::IsSFXOn() { return SwitchOn(_soundsOn); }

AudioEngine::ClipSettings AudioEngine::SettingsFor(Clips clip) {
  for (const ClipRow& row : kClipRows) {
    if (row.clip == clip) return row.settings;
  }
  return ClipSettings{};
}

// The table is built on the first call and lives to the end of the process, so the returned
// reference stays valid; Button gives "sounds/Button.ogg". A value outside the enum gives the
// empty string.
const std::string& AudioEngine::SoundPath(Clips clip) {
  static const std::array<std::string, kClipCount> paths = [] {
    std::array<std::string, kClipCount> made;
    for (int i = 0; i < kClipCount; ++i) {
      made[static_cast<size_t>(i)] = "sounds/" + std::string(EnumName(static_cast<Clips>(i))) + ".ogg";
    }
    return made;
  }();
  const int index = static_cast<int>(clip);
  static const std::string none;
  return index >= 0 && index < kClipCount ? paths[static_cast<size_t>(index)] : none;
}

std::string AudioEngine::TrackPath(Track track) { return "music/" + std::string(EnumName(track)) + ".ogg"; }

void AudioEngine::SetCurrentDungeonSource(DungeonTypes::DungeonType (*source)()) { g_currentDungeon = source; }

AudioEngine::MusicChoice AudioEngine::ChooseMusic(std::string_view sceneName, DungeonTypes::DungeonType dungeon) {
  if (sceneName == EnumName(GameScenes::Scenes::MainMenuDungeon)) return {Track::MainMenu, kMusicVolume};
  switch (dungeon) {
    case DungeonTypes::DungeonType::TheHauntedHouse: return {Track::TheHauntedHouse, kMusicVolume};
    case DungeonTypes::DungeonType::TheCaves: return {Track::TheCaves, kMusicVolume};
    case DungeonTypes::DungeonType::TheVolcano: return {Track::TheVolcano, kMusicVolume};
    case DungeonTypes::DungeonType::ThePrisons: return {Track::ThePrisons, kPrisonsMusicVolume};
    case DungeonTypes::DungeonType::TheAbyss: return {Track::TheAbyss, kMusicVolume};
  }
  return {Track::TheHauntedHouse, kMusicVolume};
}

std::unique_ptr<eng::AudioVoice>& AudioEngine::EffectVoice(int index) {
  std::unique_ptr<eng::AudioVoice>& slot = index == 0 ? sfxSource_0 : index == 1 ? sfxSource_1 : sfxSource_2;
  if (!slot) slot = eng::AudioDevice::Current().CreateVoice(kEffectVoiceNames[index]);
  return slot;
}

// Voice 2 is returned without asking whether it is busy. With long sounds, the first three plays
// take voices 0, 1 and 2, and a fourth cuts off the third.
eng::AudioVoice* AudioEngine::AvailableSource() {
  for (int i = 0; i < 2; ++i) {
    eng::AudioVoice* voice = EffectVoice(i).get();
    if (!voice->IsPlaying()) return voice;
  }
  return EffectVoice(2).get();
}

eng::AudioVoice& AudioEngine::LoopVoice() {
  if (!loopSourcefx) {
    loopSourcefx = eng::AudioDevice::Current().CreateVoice(kLoopVoiceName);
    loopSourcefx->SetLoop(true);
    loopSourcefx->SetVolume(kLoopVolume);
  }
  return *loopSourcefx;
}

eng::AudioVoice& AudioEngine::MusicVoice() {
  if (!backgroundMusicSource) {
    backgroundMusicSource = eng::AudioDevice::Current().CreateVoice(kMusicVoiceName);
    // The tracks are written to loop end to start.
    backgroundMusicSource->SetLoop(true);
  }
  return *backgroundMusicSource;
}

// Looks in three places in turn: the cached clip, the record of a failed load, then the store. A
// clip set by the scene fills the same slot, and so is not replaced by a load.
std::shared_ptr<const eng::SoundClip> AudioEngine::ClipFor(Clips clip) {
  const int index = static_cast<int>(clip);
  if (index < 0 || index >= kClipCount) return nullptr;
  auto& slot = clips[static_cast<size_t>(index)];
  if (slot || !HasSound(clip)) return slot;
  // A clip the store had no sound for is not asked for again on every play: the
  // answer holds until the store or the device changes.
  eng::SoundStore& store = eng::SoundStore::Instance();
  MissingClip& missing = missingClips_[static_cast<size_t>(index)];
  const std::uint64_t device = eng::AudioDevice::Changes();
  if (missing.known && missing.deviceChanges == device && missing.storeChanges == store.Changes()) return slot;
  slot = store.Load(SoundPath(clip));
  // The store's count is read after the load, so a change made by the load itself would not cause
  // another try. A successful load leaves known false.
  missing = {!slot, device, store.Changes()};
  return slot;
}

// Returns the slot itself, not a copy, so InitMusic can store the streamed track in it and find it
// there on the next visit.
std::shared_ptr<const eng::SoundClip>& AudioEngine::TrackSlot(Track track) {
  switch (track) {
    case Track::MainMenu: return mainMenuTrack;
    case Track::TheHauntedHouse: return hauntedHouseTrack;
    case Track::TheCaves: return cavesTrack;
    case Track::TheVolcano: return volcanoTrack;
    case Track::ThePrisons: return prisonsTrack;
    case Track::TheAbyss: return abyssTrack;
  }
  return mainMenuTrack;
}

void AudioEngine::PlaySound(Clips clip) {
  if (!IsSFXOn()) {
    // Goes over the members directly rather than through EffectVoice, which would create the
    // missing voices just to stop them.
    for (auto* voice : {&sfxSource_0, &sfxSource_1, &sfxSource_2}) {
      if (*voice) (*voice)->Stop();
    }
    return;
  }
  eng::AudioVoice* voice = AvailableSource();
  voice->SetVolume(1.0f);
  voice->SetPitch(1.0f);
  const ClipSettings settings = SettingsFor(clip);
  voice->SetVolume(settings.volume);
  // Equal ends skip the draw: TriviaGame plays at a fixed 0.85, while Guard lands between 0.85 and
  // 0.9.
  voice->SetPitch(settings.pitchMin == settings.pitchMax
                      ? settings.pitchMin
                      : eng::Random::Shared().Range(settings.pitchMin, settings.pitchMax));
  voice->SetClip(ClipFor(clip));
  voice->Play();
}

void AudioEngine::InitMusic() {
  musicInitialised_ = true;
  // A fade from the scene being left must not keep lowering the new track.
  StopRoutine("MusicFadeOut");
  eng::AudioVoice& loop = LoopVoice();
  loop.SetLoop(true);
  loop.SetVolume(kLoopVolume);

  // Must come before MusicVoice: it may empty backgroundMusicSource, and MusicVoice then makes a
  // fresh voice for the new track. If the old one is silent, the same voice is reused.
  HandOverPlayingTrack();
  eng::AudioVoice& music = MusicVoice();
  // The dungeon comes from the save data; the title scene ignores it.
  const MusicChoice choice =
      ChooseMusic(eng::SceneManager::Instance().CurrentName(),
                  g_currentDungeon != nullptr ? g_currentDungeon() : DungeonTypes::DungeonType::TheHauntedHouse);
  music.SetVolume(choice.volume);
  auto& track = TrackSlot(choice.track);
  if (!track) track = eng::SoundStore::Instance().Stream(TrackPath(choice.track));
  music.Stop();
  music.SetClip(track);
  // The track is set on the voice even with the music off, so that pauseUnpauseMusic has something
  // to resume when the switch is turned on.
  if (IsMusicOn()) {
    music.Play();
  } else {
    music.Pause();
  }
}

void AudioEngine::HandOverPlayingTrack() {
  // The engine outlives the scenes, so the old track is still on the music
  // voice here. Silent (faded out, paused) it can simply be replaced.
  if (!backgroundMusicSource || !backgroundMusicSource->IsPlaying() || backgroundMusicSource->Volume() <= 0.001f) {
    return;
  }
  // The running fade holds a raw pointer to the voice that the move below destroys, so it has to
  // stop first. Only one old track can fade at a time: a second change within 0.4 s cuts off the
  // earlier one.
  StopRoutine("MusicHandOver");
  if (fadingMusicSource) fadingMusicSource->Stop();
  fadingMusicSource = std::move(backgroundMusicSource);
  StartRoutine("MusicHandOver", HandOverBody(fadingMusicSource.get()));
}

// The voice is only stopped here; fadingMusicSource keeps owning it until the next hand-over
// replaces it.
eng::Routine AudioEngine::HandOverBody(eng::AudioVoice* voice) {
  co_await FadeVolume(voice, kHandOverSeconds);
  voice->Stop();
}

// Only the volume goes to zero; the voice is not stopped. HandOverPlayingTrack then sees it as
// silent and lets InitMusic reuse it. A repeated call restarts the fade from the volume reached so
// far, not from the full level.
void AudioEngine::MusicFadeOut() {
  if (!backgroundMusicSource) return;
  StopRoutine("MusicFadeOut");
  StartRoutine("MusicFadeOut", FadeVolume(backgroundMusicSource.get(), kMusicFadeSeconds));
}

void AudioEngine::pauseUnpauseMusic() {
  if (!backgroundMusicSource) return;
  // Turning the music on resumes the scene's track, or starts it when the
  // scene began with the music off.
  if (IsMusicOn()) {
    backgroundMusicSource->Resume();
  } else {
    backgroundMusicSource->Pause();
  }
}

// The body is static and takes a weak pointer, because the routine lives on another node and may
// still exist after this engine is gone.
eng::Routine AudioEngine::TikTokSoundLoop() { return TikTokBody(alive_, this); }

eng::Routine AudioEngine::TikTokBody(std::weak_ptr<bool> alive, AudioEngine* engine) {
  if (alive.expired()) co_return;
  // Each start takes a new number. If countdown 1 is still running when countdown 2 begins, the
  // first one's end finds 2 in the engine, not its own 1, and leaves the voice alone.
  const int generation = ++engine->tiktokGeneration_;
  // The engine outlives every scene, so the loop must not outlive its caller:
  // whichever way this routine ends (its six seconds, or its caller destroyed
  // mid-countdown by a closing dialog or a scene change), the tick-tock stops,
  // unless a newer countdown has taken the voice over.
  struct StopOnEnd {
    std::weak_ptr<bool> alive;
    AudioEngine* engine;
    int generation;
    ~StopOnEnd() {
      // The expiry test must come first, since engine may dangle; alive_ is the engine's last
      // declared member and so is destroyed before the voices.
      if (alive.expired() || engine->tiktokGeneration_ != generation) return;
      if (engine->loopSourcefx) engine->loopSourcefx->Stop();
    }
  } stopOnEnd{alive, engine, generation};
  eng::AudioVoice& loop = engine->LoopVoice();
  if (!engine->tiktokClip) engine->tiktokClip = eng::SoundStore::Instance().Load(kTikTokPath);
  loop.SetClip(engine->tiktokClip);
  loop.Play();
  co_await eng::Wait(kTikTokSeconds);
}
