/*
 * Drives the game's audio engine against a recording device and checks which clip plays on which
 * voice, at what volume, pitch and loop setting. Most tests build a scene holding an engine,
 * request effects or music, then move the clock by hand and read the device's log or the engine's
 * voices. Others put the engine above the scenes to see what survives a scene change, or take the
 * output away to see that the game still runs. The sound and music switches are read from
 * preferences, which the tests set before the call that should notice them.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "AudioTestWorld.h"
#include "audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/scene/SingletonSlot.h"
#include "state/Persistent.h"
#include "state/DungeonTypes.h"

namespace {

using Clips = AudioEngine::Clips;
using DungeonType = DungeonTypes::DungeonType;

class AudioEngineTest : public AudioTestWorld {
 protected:
  AudioEngine* BuildScene(const std::string& scene = "MainMenuDungeon") {
    AudioEngine* created = nullptr;
    // The builder writes to a local of this function, so it is good only for the load made inside
    // this call. The node belongs to the scene, so callers must not delete the returned pointer.
    LoadScene(scene, [&created](eng::Node& root) { created = root.AddChild<AudioEngine>(); });
    return created;
  }
};

// What each effect should sound like, as the game's designers set it.
struct Expected {
  // Equal pitch bounds mean a fixed pitch; otherwise each play draws one between them.
  float volume;
  float pitchMin;
  float pitchMax;
};

// Holds only the clips that differ from full volume at normal pitch. A clip left out here is
// expected at 1, 1, 1 by the test that reads the table.
std::map<Clips, Expected> DesignedSettings() {
  const Expected wide{1.0f, 0.8f, 1.3f};
  std::map<Clips, Expected> table = {
      {Clips::Button, {0.5f, 1.0f, 1.0f}},         {Clips::FogReveal, {0.35f, 0.8f, 1.3f}},
      {Clips::StartGame, {0.7f, 1.0f, 1.0f}},      {Clips::EndGame, {0.7f, 1.0f, 1.0f}},
      {Clips::BossDeath, {0.8f, 1.0f, 1.0f}},      {Clips::ShopPurchase, wide},
      {Clips::CoinPickup, wide},                   {Clips::ParcheminPickup, wide},
      {Clips::DrinkPotion, wide},                  {Clips::PortalStonePickup, wide},
      {Clips::WeaponPurchase, {0.3f, 0.8f, 1.3f}}, {Clips::PotionPickup, {0.7f, 0.8f, 1.3f}},
      {Clips::SpellCast, {0.35f, 1.0f, 1.0f}},     {Clips::ShieldBreak, {0.3f, 1.0f, 1.0f}},
      {Clips::PlayerAttack1, wide},                {Clips::PlayerAttack2, wide},
      {Clips::PlayerAttack3, wide},                {Clips::EnemyAttack1, wide},
      {Clips::EnemyAttack2, wide},                 {Clips::EnemyAttack3, wide},
      {Clips::TriviaGame, {0.8f, 0.85f, 0.85f}},   {Clips::TriviaCorrect, {1.0f, 0.8f, 0.8f}},
      {Clips::TriviaIncorrect, {1.0f, 0.5f, 0.5f}}, {Clips::BookFound, {0.3f, 0.8f, 0.8f}},
      {Clips::StairFound, {0.5f, 0.8f, 0.8f}},     {Clips::Rat, {0.7f, 0.8f, 1.3f}},
      {Clips::fly, {0.7f, 0.8f, 1.3f}},            {Clips::HauntedDoll, {0.7f, 0.8f, 1.1f}},
      {Clips::Ghost, {0.4f, 0.8f, 1.3f}},          {Clips::Spider, {0.7f, 0.8f, 1.2f}},
      {Clips::Bat, {0.8f, 0.8f, 1.3f}},            {Clips::Wolf, {0.8f, 0.8f, 1.3f}},
      {Clips::DragonCub, {0.9f, 0.8f, 1.3f}},      {Clips::Phoenix, {0.8f, 0.95f, 1.3f}},
      {Clips::Crow, {0.7f, 0.9f, 1.2f}},           {Clips::AshZombie, {1.0f, 0.9f, 1.2f}},
      {Clips::Guard, {1.0f, 0.85f, 0.9f}},         {Clips::PrisonBot, {0.9f, 0.95f, 1.05f}},
      {Clips::SkeletonWarrior, {1.0f, 0.8f, 1.2f}}, {Clips::LivingArmor, {1.0f, 0.8f, 1.2f}},
      {Clips::Executioneer, {1.0f, 0.8f, 1.2f}},
  };
  for (Clips c : {Clips::RottenZombie, Clips::TheScarecrow, Clips::Blob, Clips::Orc, Clips::SpiderQueen,
                  Clips::Demon, Clips::FireGolem, Clips::FireDragon, Clips::VoidParasite, Clips::VoidGhast,
                  Clips::VoidBeast, Clips::VoidHunter, Clips::VoidTentacle, Clips::VoidKing}) {
    table[c] = wide;
  }
  return table;
}

TEST(AudioEngineClips, NameTableKeepsTheGameSpellings) {
  EXPECT_EQ(EnumEntriesOf<Clips>().size(), 79u);
  for (size_t i = 0; i < EnumEntriesOf<Clips>().size(); ++i) {
    // With 79 entries and each value equal to its index, the values run from 0 to 78 without gaps.
    // An entry added in the middle shifts all later ones and fails the fixed numbers below.
    EXPECT_EQ(static_cast<size_t>(EnumEntriesOf<Clips>()[i].first), i) << "entries in value order";
  }
  // These odd spellings have to stay: the device is asked for a clip by its enum name, so a
  // corrected spelling would ask for another sound.
  EXPECT_EQ(EnumName(Clips::fly), "fly");
  EXPECT_EQ(EnumName(Clips::Executioneer), "Executioneer");
  EXPECT_EQ(EnumName(Clips::StrenghtSpellCast), "StrenghtSpellCast");
  EXPECT_EQ(static_cast<int>(Clips::PlayerDamaged), 26);
  EXPECT_EQ(static_cast<int>(Clips::Rat), 49);
  EXPECT_EQ(static_cast<int>(Clips::VoidKing), 78);
  EXPECT_EQ(EnumFromName<Clips>("VoidKing"), Clips::VoidKing);
}

TEST_F(AudioEngineTest, EveryClipPlaysWithItsVolumeAndPitch) {
  AudioEngine* engine = BuildScene();
  const auto designed = DesignedSettings();
  for (const auto& [clip, name] : EnumEntriesOf<Clips>()) {
    if (!AudioEngine::HasSound(clip)) continue;
    const auto it = designed.find(clip);
    const Expected want = it != designed.end() ? it->second : Expected{1.0f, 1.0f, 1.0f};
    std::set<float> pitches;
    // A hundred plays per clip are enough to tell a drawn pitch from a fixed one and to see how
    // far the draws spread.
    for (int i = 0; i < 100; ++i) {
      device->ClearPlays();
      engine->PlaySound(clip);
      ASSERT_EQ(device->Plays().size(), 1u) << name;
      const auto& play = device->Plays()[0];
      EXPECT_EQ(play.clip, name);
      EXPECT_FLOAT_EQ(play.volume, want.volume) << name;
      EXPECT_GE(play.pitch, want.pitchMin - 1e-6f) << name;
      EXPECT_LE(play.pitch, want.pitchMax + 1e-6f) << name;
      EXPECT_FALSE(play.loop) << name;
      pitches.insert(play.pitch);
      // Frees the voices so that the next play does not have to take over a busy one. A voice that
      // was never needed may still be null.
      for (auto* v : {engine->sfxSource_0.get(), engine->sfxSource_1.get(), engine->sfxSource_2.get()}) {
        if (v) v->Stop();
      }
    }
    if (want.pitchMin == want.pitchMax) {
      EXPECT_EQ(pitches.size(), 1u) << name << " has a fixed pitch";
    } else {
      EXPECT_GT(pitches.size(), 80u) << name << " draws its pitch anew on every play";
      // The draws reach towards both ends, so a range that is too narrow shows.
      const float reach = 0.1f * (want.pitchMax - want.pitchMin);
      EXPECT_LT(*pitches.begin(), want.pitchMin + reach) << name;
      EXPECT_GT(*pitches.rbegin(), want.pitchMax - reach) << name;
    }
  }
}

TEST_F(AudioEngineTest, FourEffectsInOneFrameShareThreeVoices) {
  AudioEngine* engine = BuildScene();
  device->ClearPlays();
  for (Clips c : {Clips::Button, Clips::CoinPickup, Clips::Rat, Clips::Wolf}) engine->PlaySound(c);
  ASSERT_EQ(device->Plays().size(), 4u);
  // The first three effects each take a free voice in order. The fourth finds none free and takes
  // over the last, so Wolf replaces Rat. The trailing spaces are part of the voice names.
  const std::vector<std::string> voices = {"sfxSource_0 ", "sfxSource_1 ", "sfxSource_2 ", "sfxSource_2 "};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(device->Plays()[i].voice, voices[i]);
  ASSERT_NE(engine->sfxSource_2, nullptr);
  EXPECT_EQ(engine->sfxSource_2->Clip()->Name(), "Wolf");
  EXPECT_TRUE(engine->sfxSource_2->IsPlaying());

  // Once the short click on voice 0 is over, voice 0 is the first free one again.
  Advance(0.2f);
  device->ClearPlays();
  engine->PlaySound(Clips::Button);
  EXPECT_EQ(device->LastPlay()->voice, "sfxSource_0 ");
}

TEST_F(AudioEngineTest, SoundSwitchOffSilencesEffectsButNotTheTickTock) {
  AudioEngine* engine = BuildScene();
  engine->PlaySound(Clips::Wolf);
  ASSERT_TRUE(engine->sfxSource_0->IsPlaying());

  // Values 2 and -1 count as off just like 0, so the switch must not be read as "anything but zero
  // is on".
  for (int off : {0, 2, -1}) {
    eng::Prefs::Instance().SetInt("soundsOn", off);
    EXPECT_FALSE(AudioEngine::IsSFXOn()) << off;
    device->ClearPlays();
    engine->PlaySound(Clips::CoinPickup);
    EXPECT_TRUE(device->Plays().empty()) << off;
    // The engine does not watch the switch; the Wolf stops because a new effect was requested
    // while sounds were off.
    EXPECT_FALSE(engine->sfxSource_0->IsPlaying()) << "a sounding effect is cut at the next request";
  }

  eng::Node* caller = eng::SceneManager::Instance().Root().AddChild<eng::Node>("Minigame");
  // Sounds are still switched off here, yet the tick-tock must play. The play is checked without a
  // tick in between, so the routine has to reach it as soon as it is started.
  caller->StartRoutine("TikTok", engine->TikTokSoundLoop());
  ASSERT_NE(device->LastPlay(), nullptr);
  EXPECT_EQ(device->LastPlay()->clip, "TikTok");
  EXPECT_EQ(device->LastPlay()->voice, "loopSourceFX ");
  EXPECT_TRUE(device->LastPlay()->loop);
  EXPECT_FLOAT_EQ(device->LastPlay()->volume, 0.4f);
  // The two steps bracket the limit: still sounding at 5.9 seconds, silent at 6.1.
  Advance(5.9f);
  EXPECT_TRUE(engine->loopSourcefx->IsPlaying());
  Advance(0.2f);
  EXPECT_FALSE(engine->loopSourcefx->IsPlaying()) << "the tick-tock stops after six seconds";
}

TEST_F(AudioEngineTest, FreshInstallPlaysMusicAndEffects) {
  AudioEngine* engine = BuildScene();
  // The fixture wipes the preferences, so neither key exists and both switches must default to on.
  EXPECT_TRUE(AudioEngine::IsMusicOn());
  EXPECT_TRUE(AudioEngine::IsSFXOn());
  ASSERT_NE(engine->backgroundMusicSource, nullptr);
  EXPECT_TRUE(engine->backgroundMusicSource->IsPlaying());
  EXPECT_EQ(device->PlaysOf("MainMenu").size(), 1u) << "the track starts once per scene load";
  engine->PlaySound(Clips::Button);
  EXPECT_EQ(device->LastPlay()->clip, "Button");
}

TEST_F(AudioEngineTest, MusicSwitchLeavesTheTrackParkedUntilTurnedOn) {
  eng::Prefs::Instance().SetInt("musicOn", 0);
  AudioEngine* engine = BuildScene();
  ASSERT_NE(engine->backgroundMusicSource, nullptr);
  // The track is already chosen and set on the voice, but no play reaches the device, so switching
  // music on later needs no new scene load.
  EXPECT_TRUE(engine->backgroundMusicSource->IsPaused());
  EXPECT_TRUE(device->PlaysOf("MainMenu").empty());
  EXPECT_EQ(engine->backgroundMusicSource->Clip()->Name(), "MainMenu");

  eng::Prefs::Instance().SetInt("musicOn", 1);
  // The call reads the preference afresh, so the new value has to be stored first.
  engine->pauseUnpauseMusic();
  EXPECT_TRUE(engine->backgroundMusicSource->IsPlaying());
  EXPECT_NEAR(engine->backgroundMusicSource->Time(), 0.0f, 1e-6f) << "starts from the top";

  Advance(1.0f);
  eng::Prefs::Instance().SetInt("musicOn", 0);
  engine->pauseUnpauseMusic();
  EXPECT_TRUE(engine->backgroundMusicSource->IsPaused());
  const float at = engine->backgroundMusicSource->Time();
  // A missing key counts as on here too, so deleting it resumes the music just as storing 1 does.
  eng::Prefs::Instance().DeleteKey("musicOn");
  engine->pauseUnpauseMusic();
  EXPECT_TRUE(engine->backgroundMusicSource->IsPlaying());
  EXPECT_FLOAT_EQ(engine->backgroundMusicSource->Time(), at) << "resumes where it paused";
}

// The choice depends only on its two arguments, so this test needs no scene or device. In the main
// menu the dungeon type makes no difference; in the dungeon it picks the track, and only
// ThePrisons departs from 0.5.
TEST(AudioEngineMusic, TrackAndVolumePerSceneAndDungeon) {
  struct Case {
    const char* scene;
    DungeonType dungeon;
    AudioEngine::Track track;
    float volume;
  };
  const Case cases[] = {
      {"MainMenuDungeon", DungeonType::ThePrisons, AudioEngine::Track::MainMenu, 0.5f},
      {"MainMenuDungeon", DungeonType::TheAbyss, AudioEngine::Track::MainMenu, 0.5f},
      {"Dungeon", DungeonType::TheHauntedHouse, AudioEngine::Track::TheHauntedHouse, 0.5f},
      {"Dungeon", DungeonType::TheCaves, AudioEngine::Track::TheCaves, 0.5f},
      {"Dungeon", DungeonType::TheVolcano, AudioEngine::Track::TheVolcano, 0.5f},
      {"Dungeon", DungeonType::ThePrisons, AudioEngine::Track::ThePrisons, 0.19f},
      {"Dungeon", DungeonType::TheAbyss, AudioEngine::Track::TheAbyss, 0.5f},
  };
  for (const Case& c : cases) {
    const auto choice = AudioEngine::ChooseMusic(c.scene, c.dungeon);
    EXPECT_EQ(choice.track, c.track) << c.scene << " " << EnumName(c.dungeon);
    EXPECT_FLOAT_EQ(choice.volume, c.volume) << c.scene << " " << EnumName(c.dungeon);
  }
}

TEST_F(AudioEngineTest, PrisonsPlayQuietAndTheTitleRestoresTheVolume) {
  Persistent persistent;  // never woken: only its save data is read
  persistent.Data().D_Dungeons.D_CurrentDungeonType = DungeonType::ThePrisons;
  // This has to come before the scene is built, because the engine picks its track during the
  // load. The slot holds a plain pointer to a local, which is why it is cleared at the end of the
  // test.
  eng::SingletonSlot<Persistent>::Set(&persistent);

  eng::LogCapture log;
  BuildScene("Dungeon");
  ASSERT_NE(device->LastPlay(), nullptr);
  EXPECT_EQ(device->LastPlay()->clip, "ThePrisons");
  EXPECT_EQ(device->LastPlay()->voice, "backgroundMusicSource");
  EXPECT_FLOAT_EQ(device->LastPlay()->volume, 0.19f);
  EXPECT_TRUE(device->LastPlay()->loop);
  EXPECT_TRUE(log.Contains("AudioEngine - OnSceneLoaded: Dungeon"));

  AudioEngine* title = BuildScene("MainMenuDungeon");
  EXPECT_EQ(AudioEngine::Instance(), title);
  EXPECT_EQ(device->LastPlay()->clip, "MainMenu");
  // The quiet 0.19 of the dungeon must not carry over to the next track.
  EXPECT_FLOAT_EQ(device->LastPlay()->volume, 0.5f);
  eng::SingletonSlot<Persistent>::Clear(&persistent);
}

TEST_F(AudioEngineTest, FadeOutReachesSilenceInOneSecondAndInitMusicRestores) {
  AudioEngine* engine = BuildScene();
  engine->MusicFadeOut();
  Advance(0.5f);
  // The fade is even: from 0.5, half of the second leaves 0.25. The tolerance allows for a frame
  // or two of 1/60 s, each worth about 0.008.
  EXPECT_NEAR(engine->backgroundMusicSource->Volume(), 0.25f, 0.02f);
  Advance(0.6f);
  EXPECT_FLOAT_EQ(engine->backgroundMusicSource->Volume(), 0.0f);

  engine->MusicFadeOut();
  Advance(0.3f);
  engine->InitMusic();  // the next scene arrived mid-fade
  // Runs well past the point where the interrupted fade would have ended, so a fade still alive
  // would have pulled the volume down.
  Advance(1.0f);
  EXPECT_FLOAT_EQ(engine->backgroundMusicSource->Volume(), 0.5f) << "the old fade no longer runs";
}

TEST_F(AudioEngineTest, ScenesWithoutVoicesCreateThemOnDemandAndMissingSoundsAreHarmless) {
  AudioEngine engine;  // not in a scene: no Awake, no music
  EXPECT_EQ(engine.sfxSource_0, nullptr);
  // Without Awake no voice exists yet; the first request creates the one it needs.
  engine.PlaySound(Clips::Button);
  ASSERT_NE(engine.sfxSource_0, nullptr);
  EXPECT_EQ(engine.sfxSource_0->Name(), "sfxSource_0 ");

  // The one clip without a sound plays nothing and logs nothing.
  eng::LogCapture log;
  device->ClearPlays();
  engine.PlaySound(Clips::PlayerDamaged);
  EXPECT_TRUE(device->Plays().empty());
  EXPECT_TRUE(log.Entries().empty());

  // An unknown name does log a warning, unlike the known clip that simply has no sound.
  AudioEngine::PlayNamed("NoSuchClip");
  EXPECT_TRUE(log.Contains("NoSuchClip", eng::LogLevel::Warning));
}

TEST_F(AudioEngineTest, AClipMissingOnASilentDeviceIsHeardOnceADeviceThatReadsSoundsIsInstalled) {
  eng::SoundStore::Instance().Clear();  // nothing decoded by an earlier case may be found instead
  // The recording device is kept here, not destroyed, so the fixture's plain pointer to it stays
  // valid until it is installed again.
  std::unique_ptr<eng::AudioDevice> recording = eng::AudioDevice::Uninstall();
  AudioEngine engine;
  for (int i = 0; i < 3; ++i) engine.PlaySound(Clips::Button);  // silent: no sound is read
  // These voices were made while there was no device. Dropping them makes the engine create new
  // ones on the device installed below.
  engine.sfxSource_0.reset();
  engine.sfxSource_1.reset();
  engine.sfxSource_2.reset();

  eng::AudioDevice::Install(std::move(recording));
  // The three silent requests must not have marked the clip as missing for good; this one has to
  // read it and play it.
  engine.PlaySound(Clips::Button);
  ASSERT_EQ(device->Plays().size(), 1u);
  EXPECT_EQ(device->Plays()[0].clip, "Button");
}

TEST_F(AudioEngineTest, WithoutAnyOutputTheGameRunsSilentlyAfterOneWarning) {
  eng::SoundStore::Instance().Clear();  // nothing decoded by an earlier case may hide a read
  eng::LogCapture log;
  // The only candidate yields no device, so opening falls back to silence. The recording device
  // that Install hands back is dropped at once, which is why the pointer to it is cleared next.
  eng::AudioDevice::Install(eng::AudioDevice::OpenFirst(
      {{"the sound card", [] { return std::unique_ptr<eng::AudioDevice>(); }}}));
  device = nullptr;  // the recording device is gone

  AudioEngine* engine = BuildScene("Dungeon");
  for (Clips c : {Clips::Button, Clips::CoinPickup, Clips::Rat, Clips::Wolf}) engine->PlaySound(c);
  eng::Node* caller = eng::SceneManager::Instance().Root().AddChild<eng::Node>("Minigame");
  caller->StartRoutine("TikTok", engine->TikTokSoundLoop());
  engine->MusicFadeOut();
  // Ticks the world directly, since Advance would use the cleared device pointer. Sixty steps of
  // 0.1 s run the fade to its end and the tick-tock up to its six seconds.
  for (int i = 0; i < 60; ++i) eng::World::Tick(0.1f);
  BuildScene("MainMenuDungeon");

  size_t warnings = 0, errors = 0;
  for (const auto& entry : log.Entries()) {
    warnings += entry.level == eng::LogLevel::Warning ? 1 : 0;
    errors += entry.level == eng::LogLevel::Error ? 1 : 0;
  }
  // Scene loads, effects, the loop and the fade together may add nothing to the one warning given
  // when the output was opened.
  EXPECT_EQ(warnings, 1u);
  EXPECT_EQ(errors, 0u);
  EXPECT_TRUE(log.Contains("plays silently", eng::LogLevel::Warning));
  // Leaves no sound entries from the silent run for later tests to find.
  eng::SoundStore::Instance().Clear();
}

// The engine lives above the scenes (as the game sets it up): a scene that
// finds one adds none of its own.
TEST_F(AudioEngineTest, OneEngineLetsEffectsRingOnAndHandsTheTrackOverAtASceneChange) {
  // The engine must exist before the first scene loads, because the builder below adds one only
  // when it finds none.
  auto* engine = eng::SceneManager::Instance().PersistentRoot().AddChild<AudioEngine>();
  const auto build = [](eng::Node& root) {
    if (AudioEngine::Instance() == nullptr) root.AddChild<AudioEngine>();
  };
  LoadScene("MainMenuDungeon", build);
  Advance(0.5f);
  engine->PlaySound(Clips::StartGame);  // 3.2 s long, and the curtain waits 2 s
  // The plain pointer stays valid across the load because the engine that owns the voice is not
  // part of the scene.
  eng::AudioVoice* effect = engine->sfxSource_0.get();
  ASSERT_NE(effect, nullptr);
  Advance(2.0f);

  LoadScene("Dungeon", build);
  EXPECT_EQ(AudioEngine::Instance(), engine);
  // The effect is now 3.0 seconds into its 3.2. The next step takes it to 3.3, past its natural
  // end.
  Advance(1.0f);
  EXPECT_TRUE(effect->IsPlaying()) << "StartGame plays on past the change";
  Advance(0.3f);
  EXPECT_FALSE(effect->IsPlaying()) << "and ends with its own sound";

  // A track still sounding is faded out on its own voice, not cut; the next
  // one starts from the top at its volume.
  engine->InitMusic();
  // The sounding voice has moved to the fading slot, and the background slot holds the new track,
  // so both are heard during the hand-over.
  ASSERT_NE(engine->fadingMusicSource, nullptr);
  eng::AudioVoice* old = engine->fadingMusicSource.get();
  EXPECT_TRUE(old->IsPlaying());
  EXPECT_EQ(engine->backgroundMusicSource->Clip()->Name(), "TheHauntedHouse");
  EXPECT_NEAR(engine->backgroundMusicSource->Time(), 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(engine->backgroundMusicSource->Volume(), 0.5f);
  Advance(AudioEngine::kHandOverSeconds / 2);
  // An even fade from 0.5 would be near 0.25 here. The wide bounds only rule out a cut and a fade
  // that has not begun.
  EXPECT_GT(old->Volume(), 0.05f);
  EXPECT_LT(old->Volume(), 0.45f);
  Advance(AudioEngine::kHandOverSeconds);
  EXPECT_FALSE(old->IsPlaying());

  // After the fade-out the scene change needs no hand-over: the silent track is replaced.
  engine->MusicFadeOut();
  Advance(1.1f);
  LoadScene("MainMenuDungeon", build);
  // Either no fading voice or a stopped one will do; what matters is that no old track is still
  // heard.
  EXPECT_FALSE(engine->fadingMusicSource != nullptr && engine->fadingMusicSource->IsPlaying());
  EXPECT_EQ(engine->backgroundMusicSource->Clip()->Name(), "MainMenu");
  EXPECT_TRUE(engine->backgroundMusicSource->IsPlaying());
}

// With one engine for the whole run, a countdown's tick-tock ends with its
// caller: a minigame closed (or a scene left) mid-countdown silences it, but
// not a newer countdown that took the voice over.
TEST_F(AudioEngineTest, TheTickTockEndsWithTheCountdownThatStartedIt) {
  auto* engine = eng::SceneManager::Instance().PersistentRoot().AddChild<AudioEngine>();
  LoadScene("Dungeon", [](eng::Node&) {});
  eng::Node* first = eng::SceneManager::Instance().Root().AddChild<eng::Node>("Minigame");
  // The routine belongs to the minigame node, although the voice it plays on belongs to the
  // engine. Destroying the node therefore has to end the sound as well.
  first->StartRoutine("TikTok", engine->TikTokSoundLoop());
  Advance(2.0f);
  ASSERT_TRUE(engine->loopSourcefx->IsPlaying());
  first->Destroy();
  Advance(0.1f);
  EXPECT_FALSE(engine->loopSourcefx->IsPlaying()) << "closed mid-countdown";

  eng::Node* older = eng::SceneManager::Instance().Root().AddChild<eng::Node>("OlderMinigame");
  older->StartRoutine("TikTok", engine->TikTokSoundLoop());
  Advance(1.0f);
  eng::Node* newer = eng::SceneManager::Instance().Root().AddChild<eng::Node>("NewerMinigame");
  newer->StartRoutine("TikTok", engine->TikTokSoundLoop());
  // The older countdown ends after the newer one has taken the shared voice, so its clean-up must
  // notice that the voice is no longer its own.
  older->Destroy();
  Advance(0.1f);
  EXPECT_TRUE(engine->loopSourcefx->IsPlaying()) << "the newer countdown keeps its tick-tock";
  // The load removes the newer node with its scene. The engine lives on, so the silence has to
  // come from the routine ending, not from the voice being destroyed.
  LoadScene("MainMenuDungeon", [](eng::Node&) {});
  Advance(0.1f);
  EXPECT_FALSE(engine->loopSourcefx->IsPlaying()) << "a scene change ends the countdown with its dialog";
}

}  // namespace
