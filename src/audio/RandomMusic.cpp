/*
 * Keeps a looping bed going and lays three more voices over it by chance. Awake fills in whatever
 * voices and clips are still unset, Start works out the time between rolls, and StartMusic fades
 * the group up. While musicPlaying is set, Update adds up frame time and hands over to
 * MakeDecision once the interval has passed. StopMusic fades first and leaves the stopping of the
 * voices to a routine.
 */
#include "audio/RandomMusic.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundStore.h"
#include "engine/core/Random.h"

namespace {

std::unique_ptr<eng::AudioVoice> LayerVoice(const std::string& name, bool loop) {
  eng::AudioDevice& device = eng::AudioDevice::Current();
  auto voice = device.CreateVoice(name);
  voice->SetLoop(loop);
  voice->SetGroup(device.Mixer().Group(RandomMusic::kMixerGroup));
  return voice;
}

// A pool that already holds clips is kept as it is. Files count from 1, so "melody" with 4 asks
// for melody_1.ogg to melody_4.ogg; a null clip is skipped, which can leave the pool short or
// empty.
void FillPool(std::vector<std::shared_ptr<const eng::SoundClip>>& pool, const std::string& stem, int count) {
  if (!pool.empty()) return;
  for (int i = 1; i <= count; ++i) {
    if (auto clip = eng::SoundStore::Instance().Load("music/layers/" + stem + "_" + std::to_string(i) + ".ogg")) {
      pool.push_back(std::move(clip));
    }
  }
}

void PlayFromPool(eng::AudioVoice& voice, const std::vector<std::shared_ptr<const eng::SoundClip>>& pool) {
  if (pool.empty()) return;
  const int index = eng::Random::Shared().Range(0, static_cast<int>(pool.size()) - 1);
  voice.SetClip(pool[static_cast<size_t>(index)]);
  voice.Play();
}

}  // namespace

RandomMusic::RandomMusic(std::string name)
    : eng::Node(std::move(name)),
      volUp("volUp", {{kMixerGroup, 1.0f}}),
      volDown("volDown", {{kMixerGroup, 0.0f}}) {}

void RandomMusic::Awake() {
  // What the scene left unset comes from the layer pools in the assets.
  if (!bed) {
    bed = LayerVoice("bed", true);
    bed->SetClip(eng::SoundStore::Instance().Stream("music/layers/bed.ogg"));
  }
  // MakeDecision dereferences these three unchecked, so none may be null after this.
  if (!melody) melody = LayerVoice("melody", false);
  if (!perc) perc = LayerVoice("perc", false);
  if (!fx) fx = LayerVoice("fx", false);
  FillPool(melodyArray, "melody", 4);
  FillPool(percArray, "perc", 3);
  FillPool(fxArray, "fx", 3);
  // Silent until StartMusic fades the layers in.
  eng::AudioDevice::Current().Mixer().TransitionTo(volDown, 0.0f);
}

void RandomMusic::Start() {
  // At the defaults this is 60 / 95 * 4 * 2, about 5.05 seconds. It is worked out once, so
  // changing bpm later does not move it.
  triggerTime = 60.0f / bpm * static_cast<float>(beatsPerBar) * static_cast<float>(barsPerTrigger);
  if (playOnAwake) StartMusic();
}

void RandomMusic::StartMusic() {
  if (musicPlaying) return;
  // A stop still waiting for its fade would otherwise silence the new start.
  StopAllRoutines();
  timer = 0.0f;
  eng::AudioDevice::Current().Mixer().TransitionTo(volUp, fadeInDuration);
  bed->Play();
  musicPlaying = true;
}

void RandomMusic::StopMusic() {
  eng::AudioDevice::Current().Mixer().TransitionTo(volDown, fadeOutDuration);
  StartRoutine("StopAfterFade", StopAfterFade(this));
}

eng::Routine RandomMusic::StopAfterFade(RandomMusic* self) {
  // musicPlaying stays true during this wait, so Update can still start layers; the loop below
  // stops those too.
  co_await eng::Wait(self->fadeOutDuration);
  for (auto* voice : {&self->bed, &self->melody, &self->perc, &self->fx}) {
    if (*voice) (*voice)->Stop();
  }
  self->musicPlaying = false;
  self->StopAllRoutines();
}

void RandomMusic::Update(float dt) {
  if (!musicPlaying) return;
  timer += dt;
  if (timer > triggerTime) MakeDecision();
}

void RandomMusic::MakeDecision() {
  timer = 0.0f;
  eng::Random& random = eng::Random::Shared();
  // All three numbers are drawn every time, busy layers or not, so the
  // sequence of decisions does not depend on what is still sounding.
  const int melodyRoll = random.Range(0, 99);
  const int percRoll = random.Range(0, 99);
  const int fxRoll = random.Range(0, 99);
  // With a chance of 60, rolls 0 to 59 pass.
  if (melodyRoll < melodyChance && !melody->IsPlaying()) PlayFromPool(*melody, melodyArray);
  if (percRoll < percChance && !perc->IsPlaying()) PlayFromPool(*perc, percArray);
  if (fxRoll < fxChance && !fx->IsPlaying()) PlayFromPool(*fx, fxArray);
}
