#pragma once

#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundStore.h"
#include "engine/backend/recording/RecordingAudioDevice.h"
#include "engine/core/App.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

// A headless world for the game's audio: the real assets, a recording device,
// fresh preferences, a seeded random source and a manual clock.
class AudioTestWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::World::Reset();
    savedAssets_ = eng::App::AssetsFolder();
    eng::App::SetAssetsFolder(GH_TEST_ASSETS);
    prefsPath_ = std::filesystem::temp_directory_path() /
                 ("gh_audio_prefs_" + std::to_string(::getpid()) + "_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".xml");
    eng::Prefs::Instance().Open(prefsPath_.string());
    eng::Prefs::Instance().DeleteAll();
    auto recording = std::make_unique<eng::RecordingAudioDevice>();
    device = recording.get();
    savedDevice_ = eng::AudioDevice::Install(std::move(recording));
    eng::Random::Shared().Seed(20240611u);
  }

  void TearDown() override {
    eng::World::Reset();
    eng::AudioDevice::Install(std::move(savedDevice_));
    eng::Prefs::Instance().Close();
    std::error_code ec;
    std::filesystem::remove(prefsPath_, ec);
    eng::App::SetAssetsFolder(savedAssets_);
  }

  // Ticks the frame loop and the sound output together, like the game's loop.
  void Advance(float seconds, float step = 1.0f / 60.0f) {
    float left = seconds;
    while (left > 1e-6f) {
      const float dt = left < step ? left : step;
      eng::World::Tick(dt);
      device->Update(dt);
      left -= dt;
    }
  }

  // Registers both scenes with `build` and loads `name` at once.
  void LoadScene(const std::string& name, const eng::SceneManager::Builder& build) {
    auto& scenes = eng::SceneManager::Instance();
    scenes.Register(name, build);
    scenes.LoadImmediately(name);
  }

  eng::RecordingAudioDevice* device = nullptr;

 private:
  std::string savedAssets_;
  std::filesystem::path prefsPath_;
  std::unique_ptr<eng::AudioDevice> savedDevice_;
};
