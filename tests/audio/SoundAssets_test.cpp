#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "audio/AudioEngine.h"
#include "engine/backend/openal/SndfileDecoder.h"

// The shipped sound files themselves: present, readable, of a sensible length
// and not silent.
namespace {

namespace fs = std::filesystem;
using Clips = AudioEngine::Clips;

const fs::path kAssets{GH_TEST_ASSETS};

std::shared_ptr<eng::SoundClip> Decode(const std::string& relative) {
  return eng::SndfileDecoder::Decode((kAssets / relative).string(), fs::path(relative).stem().string());
}

// Mean step between neighbouring frames of the first channel.
double MeanStep(const eng::SoundClip& clip) {
  const auto s = clip.Samples();
  const int ch = clip.Channels();
  double sum = 0.0;
  for (size_t i = ch; i < s.size(); i += ch) sum += std::abs(s[i] - s[i - ch]);
  return sum / static_cast<double>(clip.Frames());
}

// The jump from the last frame back to the first, where a loop restarts.
double SeamStep(const eng::SoundClip& clip) {
  const auto s = clip.Samples();
  const int ch = clip.Channels();
  return std::abs(s[0] - s[s.size() - ch]);
}

TEST(SoundAssets, EveryEffectHasAShortAudibleSound) {
  for (const auto& [clip, name] : EnumEntriesOf<Clips>()) {
    const std::string path = AudioEngine::SoundPath(clip);
    if (!AudioEngine::HasSound(clip)) {
      EXPECT_FALSE(fs::exists(kAssets / path)) << name << " is meant to stay silent";
      continue;
    }
    auto decoded = Decode(path);
    ASSERT_NE(decoded, nullptr) << path;
    EXPECT_EQ(decoded->Name(), name);
    EXPECT_GE(decoded->DurationSeconds(), 0.05f) << name;
    EXPECT_LE(decoded->DurationSeconds(), 6.0f) << name;
    EXPECT_GT(decoded->Rms(), 0.02f) << name << " is nearly silent";
    EXPECT_LT(decoded->Peak(), 0.999f) << name << " clips";
  }
}

TEST(SoundAssets, TracksAndLayersLoopAndLastTheirLength) {
  struct Case {
    std::string path;
    float minSeconds, maxSeconds;
    bool loops;
  };
  std::vector<Case> cases;
  for (const auto& [track, name] : EnumEntriesOf<AudioEngine::Track>()) {
    cases.push_back({AudioEngine::TrackPath(track), 40.0f, 90.0f, true});
  }
  cases.push_back({"sounds/TikTok.ogg", 0.9f, 1.1f, true});
  cases.push_back({"music/layers/bed.ogg", 10.0f, 40.0f, true});
  for (const char* stem : {"melody_1", "melody_2", "melody_3", "melody_4", "perc_1", "perc_2", "perc_3", "fx_1",
                           "fx_2", "fx_3"}) {
    // Two bars at 95 beats per minute, the decision grid.
    cases.push_back({std::string("music/layers/") + stem + ".ogg", 4.9f, 5.2f, false});
  }
  for (const Case& c : cases) {
    auto decoded = Decode(c.path);
    ASSERT_NE(decoded, nullptr) << c.path;
    EXPECT_GE(decoded->DurationSeconds(), c.minSeconds) << c.path;
    EXPECT_LE(decoded->DurationSeconds(), c.maxSeconds) << c.path;
    EXPECT_GT(decoded->Rms(), 0.01f) << c.path;
    if (c.loops) {
      // A loop point without a click: the wrap is no bigger than the music's
      // ordinary movement from one frame to the next.
      EXPECT_LT(SeamStep(*decoded), 6.0 * MeanStep(*decoded) + 64.0) << c.path;
    }
  }
}

TEST(SoundAssets, AllAudioStaysWithinItsBudget) {
  uintmax_t bytes = 0;
  for (const char* folder : {"sounds", "music"}) {
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / folder)) {
      if (entry.is_regular_file()) bytes += entry.file_size();
    }
  }
  EXPECT_LT(bytes, 20u * 1024u * 1024u);
}

}  // namespace
