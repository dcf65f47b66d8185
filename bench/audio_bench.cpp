#include <benchmark/benchmark.h>

#include <memory>

#include "audio/AudioEngine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundStore.h"
#include "engine/backend/openal/SndfileDecoder.h"
#include "engine/backend/recording/RecordingAudioDevice.h"
#include "engine/core/App.h"

namespace {

// Reading one short effect from its OGG file, as the first play of a clip does.
void BM_DecodeEffect(benchmark::State& state) {
  const std::string path = std::string(GH_SOURCE_ASSETS) + "/sounds/CoinPickup.ogg";
  for (auto _ : state) {
    auto clip = eng::SndfileDecoder::Decode(path, "CoinPickup");
    benchmark::DoNotOptimize(clip);
  }
}
BENCHMARK(BM_DecodeEffect);

// One effect request once the clip is cached: voice choice, settings, play.
void BM_PlaySoundCached(benchmark::State& state) {
  eng::App::SetAssetsFolder(GH_SOURCE_ASSETS);
  auto* recording = new eng::RecordingAudioDevice();
  auto saved = eng::AudioDevice::Install(std::unique_ptr<eng::AudioDevice>(recording));
  {
    AudioEngine engine;
    engine.PlaySound(AudioEngine::Clips::CoinPickup);
    for (auto _ : state) {
      engine.PlaySound(AudioEngine::Clips::CoinPickup);
      if (recording->Plays().size() > 4096) recording->ClearPlays();
    }
  }
  eng::AudioDevice::Install(std::move(saved));
}
BENCHMARK(BM_PlaySoundCached);

}  // namespace
