#include <gtest/gtest.h>

#include "AudioTestWorld.h"
#include "audio/RandomMusic.h"

namespace {

std::shared_ptr<const eng::SoundClip> Clip(const std::string& name, float seconds) {
  return std::make_shared<eng::SoundClip>(name, 1000, 1, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 50));
}

class RandomMusicTest : public AudioTestWorld {
 protected:
  // A component on a one-second grid with tiny pools, built into a scene.
  RandomMusic* Build(int melodyChance, int percChance, int fxChance, float layerSeconds = 0.5f) {
    RandomMusic* music = nullptr;
    LoadScene("Dungeon", [&](eng::Node& root) {
      auto owned = std::make_unique<RandomMusic>();
      owned->bpm = 60.0f;
      owned->beatsPerBar = 1;
      owned->barsPerTrigger = 1;
      owned->melodyChance = melodyChance;
      owned->percChance = percChance;
      owned->fxChance = fxChance;
      owned->melodyArray = {Clip("m0", layerSeconds), Clip("m1", layerSeconds), Clip("m2", layerSeconds)};
      owned->percArray = {Clip("p0", layerSeconds)};
      owned->fxArray = {Clip("f0", layerSeconds), Clip("f1", layerSeconds)};
      owned->bed = eng::AudioDevice::Current().CreateVoice("bed");
      owned->bed->SetClip(Clip("bedClip", 8.0f));
      owned->bed->SetLoop(true);
      owned->bed->SetGroup(eng::AudioDevice::Current().Mixer().Group(RandomMusic::kMixerGroup));
      music = owned.get();
      root.AddChild(std::unique_ptr<eng::Node>(std::move(owned)));
    });
    Advance(1.0f / 60.0f);  // Start runs: the trigger time is set
    return music;
  }

  // Frames of a quarter second: the fifth one after a decision takes the
  // timer past the one-second trigger.
  void Quarter(int count = 1) {
    for (int i = 0; i < count; ++i) eng::World::Tick(0.25f);
  }
  void NextDecision() { Quarter(5); }
};

TEST_F(RandomMusicTest, DefaultsGiveAboutFiveSecondsBetweenDecisions) {
  RandomMusic* music = nullptr;
  LoadScene("Dungeon", [&](eng::Node& root) { music = root.AddChild<RandomMusic>(); });
  Advance(1.0f / 60.0f);
  EXPECT_NEAR(music->TriggerTime(), 60.0f / 95.0f * 8.0f, 1e-4f);
  EXPECT_FALSE(music->IsMusicPlaying()) << "playOnAwake is off by default";
  EXPECT_EQ(music->melodyArray.size(), 4u) << "default pools come from the layer assets";
  EXPECT_EQ(music->percArray.size(), 3u);
  EXPECT_EQ(music->fxArray.size(), 3u);
  ASSERT_NE(music->bed->Clip(), nullptr);
  music->StartMusic();
  EXPECT_TRUE(music->bed->IsPlaying());
  EXPECT_EQ(device->LastPlay()->clip, "bed");
}

TEST_F(RandomMusicTest, StartFadesUpAndDecidesOnlyOnceTheTimerExceedsTheTrigger) {
  RandomMusic* music = Build(100, 0, 0);
  device->ClearPlays();
  music->StartMusic();
  EXPECT_EQ(device->LastPlay()->clip, "bedClip");
  auto group = eng::AudioDevice::Current().Mixer().Group(RandomMusic::kMixerGroup);
  device->Update(1.0f);
  EXPECT_NEAR(group->Volume(), 0.5f, 0.05f) << "halfway through the two-second fade in";

  // Exactly one second of frames: the timer equals the trigger, no decision yet.
  Quarter(4);
  EXPECT_EQ(device->Plays().size(), 1u);
  Quarter(1);
  ASSERT_EQ(device->Plays().size(), 2u);
  EXPECT_EQ(device->LastPlay()->voice, "melody");
  EXPECT_NEAR(music->Timer(), 0.0f, 1e-6f) << "the excess is dropped";
}

TEST_F(RandomMusicTest, BusyLayersAreLeftAloneButAllThreeNumbersAreDrawn) {
  RandomMusic* music = Build(100, 100, 100, 30.0f);  // layers outlast several decisions
  music->StartMusic();
  NextDecision();
  ASSERT_EQ(device->Plays().size(), 4u) << "bed, then melody, perc and fx";
  EXPECT_EQ(device->Plays()[1].voice, "melody");
  EXPECT_EQ(device->Plays()[2].voice, "perc");
  EXPECT_EQ(device->Plays()[3].voice, "fx");

  // Next decision: every voice is busy, nothing new plays, and exactly three
  // numbers from 0 to 99 are drawn.
  const uint32_t seed = 777u;
  eng::Random::Shared().Seed(seed);
  device->ClearPlays();
  NextDecision();
  EXPECT_TRUE(device->Plays().empty());
  const int afterDecision = eng::Random::Shared().Range(0, 1000000);
  eng::Random::Shared().Seed(seed);
  for (int i = 0; i < 3; ++i) eng::Random::Shared().Range(0, 99);
  EXPECT_EQ(afterDecision, eng::Random::Shared().Range(0, 1000000));
}

TEST_F(RandomMusicTest, ChancesDecideWithTheSeededSource) {
  // melody 50 %, never the others: over many decisions some play, some do not,
  // and the same seed gives the same choices.
  auto run = [this]() {
    RandomMusic* music = Build(50, 0, 0, 0.2f);
    eng::Random::Shared().Seed(99u);
    music->StartMusic();
    device->ClearPlays();
    for (int i = 0; i < 40; ++i) {
      NextDecision();
      device->Update(1.25f);  // the layer ends before the next decision
    }
    std::vector<std::string> clips;
    for (const auto& p : device->Plays()) clips.push_back(p.clip);
    return clips;
  };
  const auto first = run();
  EXPECT_GT(first.size(), 8u);
  EXPECT_LT(first.size(), 32u);
  for (const auto& c : first) EXPECT_TRUE(c == "m0" || c == "m1" || c == "m2") << c;
  EXPECT_EQ(run(), first);
}

TEST_F(RandomMusicTest, StartDuringTheFadeOutDoesNothingAndTheStopStillLands) {
  RandomMusic* music = Build(0, 0, 0);
  music->StartMusic();
  Advance(2.0f);
  music->StopMusic();
  Advance(1.0f);
  device->ClearPlays();
  music->StartMusic();
  EXPECT_TRUE(device->Plays().empty());
  EXPECT_TRUE(music->IsMusicPlaying()) << "still counted as playing while it fades";
  Advance(2.1f);
  EXPECT_FALSE(music->IsMusicPlaying());
  EXPECT_FALSE(music->bed->IsPlaying());
  EXPECT_FLOAT_EQ(eng::AudioDevice::Current().Mixer().Group(RandomMusic::kMixerGroup)->Volume(), 0.0f);

  music->StartMusic();
  EXPECT_TRUE(music->bed->IsPlaying()) << "a start after the stop plays again";
}

}  // namespace
