#pragma once
// Music built at random from layers on a beat grid: a continuous bed, and every
// few bars a roll of the dice for a melody, a percussion and an effects layer.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/SoundClip.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"

class RandomMusic : public eng::Node {
 public:
  // The mixer group the default voices go through; the default snapshots move it.
  static constexpr const char* kMixerGroup = "RandomMusic";

  explicit RandomMusic(std::string name = "RandomMusic");

  void StartMusic();
  void StopMusic();

  // ---- settings (the scene may replace any of them before the first frame) ----
  bool playOnAwake = false;
  std::unique_ptr<eng::AudioVoice> bed;
  std::unique_ptr<eng::AudioVoice> melody;
  std::unique_ptr<eng::AudioVoice> perc;
  std::unique_ptr<eng::AudioVoice> fx;
  eng::AudioMixerSnapshot volUp;
  eng::AudioMixerSnapshot volDown;
  float fadeInDuration = 2.0f;
  float fadeOutDuration = 3.0f;
  std::vector<std::shared_ptr<const eng::SoundClip>> melodyArray;
  std::vector<std::shared_ptr<const eng::SoundClip>> percArray;
  std::vector<std::shared_ptr<const eng::SoundClip>> fxArray;
  float bpm = 95.0f;
  int beatsPerBar = 4;
  int barsPerTrigger = 2;
  int melodyChance = 60;
  int percChance = 40;
  int fxChance = 20;

  // ---- state, for the settings screen and tests ----
  float Timer() const { return timer; }
  float TriggerTime() const { return triggerTime; }
  bool IsMusicPlaying() const { return musicPlaying; }

 protected:
  void Awake() override;
  void Start() override;
  void Update(float dt) override;

 private:
  void MakeDecision();
  static eng::Routine StopAfterFade(RandomMusic* self);

  float timer = 0.0f;
  float triggerTime = 0.0f;
  bool musicPlaying = false;
};
