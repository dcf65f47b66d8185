// Keeps the shipped sound set mastered for a phone speaker: every file is
// measured here (ITU-R BS.1770 loudness with K-weighting and gating, energy
// above 300 Hz, DC, start level) and the suite fails when one leaves the
// limits. tools/audio/master.py applies the same measures when it builds them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

#include "audio/AudioEngine.h"
#include "combat/EnemyPopupUI.h"
#include "dungeon/Dungeons.h"
#include "engine/backend/openal/SndfileDecoder.h"

namespace {

namespace fs = std::filesystem;
using Clips = AudioEngine::Clips;

const fs::path kAssets{GH_TEST_ASSETS};

// One file as frames of doubles per channel.
struct Pcm {
  int rate = 0;
  std::vector<std::vector<double>> ch;
  size_t Frames() const { return ch.empty() ? 0 : ch[0].size(); }
};

Pcm Load(const std::string& relative) {
  Pcm pcm;
  auto clip = eng::SndfileDecoder::Decode((kAssets / relative).string(), relative);
  if (clip == nullptr) return pcm;
  pcm.rate = clip->SampleRate();
  const int channels = clip->Channels();
  pcm.ch.assign(static_cast<size_t>(channels), {});
  const auto s = clip->Samples();
  for (size_t i = 0; i < s.size(); ++i) pcm.ch[i % channels].push_back(s[i] / 32768.0);
  return pcm;
}

// Direct-form biquad with the cookbook (RBJ) coefficients.
struct Biquad {
  double b0, b1, b2, a1, a2;
  static Biquad From(double b0, double b1, double b2, double a0, double a1, double a2) {
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
  }
  static Biquad HighPass(double rate, double fc, double q) {
    const double w = 2 * std::numbers::pi * fc / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return From((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  }
  // The K-weighting's first stage: +4 dB above about 1.7 kHz (the head's effect).
  static Biquad Shelf(double rate) {
    const double g = 3.99984385397, q = 0.7071752369554193, fc = 1681.9744509555319;
    const double a = std::pow(10.0, g / 40), w = 2 * std::numbers::pi * fc / rate;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w), r = 2 * std::sqrt(a) * alpha;
    return From(a * ((a + 1) + (a - 1) * c + r), -2 * a * ((a - 1) + (a + 1) * c), a * ((a + 1) + (a - 1) * c - r),
                 (a + 1) - (a - 1) * c + r, 2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - r);
  }
  std::vector<double> Run(const std::vector<double>& x) const {
    std::vector<double> y(x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < x.size(); ++i) {
      y[i] = b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1; x1 = x[i]; y2 = y1; y1 = y[i];
    }
    return y;
  }
};

// Leading and trailing near-silence (under -60 dBFS) is not part of the sound.
Pcm Active(const Pcm& pcm) {
  size_t first = pcm.Frames(), last = 0;
  for (size_t i = 0; i < pcm.Frames(); ++i) {
    for (const auto& c : pcm.ch) {
      if (std::abs(c[i]) > 0.001) {
        first = std::min(first, i);
        last = std::max(last, i);
      }
    }
  }
  Pcm out{pcm.rate, {}};
  for (const auto& c : pcm.ch) {
    out.ch.emplace_back(first <= last ? std::vector<double>(c.begin() + first, c.begin() + last + 1)
                                      : std::vector<double>{});
  }
  return out;
}

// Integrated loudness (LUFS) of the active part played at `volume`: 400 ms
// blocks every 100 ms, absolute gate -70 LUFS, relative gate -10 LU. A sound
// shorter than a block is one block.
double Loudness(const Pcm& pcm, double volume) {
  const Pcm a = Active(pcm);
  const size_t n = a.Frames();
  if (n == 0) return -INFINITY;
  std::vector<std::vector<double>> k;
  for (const auto& c : a.ch) {
    std::vector<double> v(c);
    for (double& s : v) s *= volume;
    k.push_back(Biquad::HighPass(a.rate, 38.13547087613982, 0.5003270373253953).Run(Biquad::Shelf(a.rate).Run(v)));
  }
  const size_t block = static_cast<size_t>(std::lround(0.4 * a.rate));
  const size_t hop = static_cast<size_t>(std::lround(0.1 * a.rate));
  std::vector<double> powers;
  auto power = [&](size_t from, size_t len) {
    double z = 0;
    for (const auto& c : k) {
      double sum = 0;
      for (size_t i = from; i < from + len; ++i) sum += c[i] * c[i];
      z += sum / static_cast<double>(len);
    }
    return z;
  };
  if (n <= block) {
    powers.push_back(power(0, n));
  } else {
    for (size_t s = 0; s + block <= n; s += hop) powers.push_back(power(s, block));
  }
  auto lufs = [](double z) { return -0.691 + 10 * std::log10(std::max(z, 1e-20)); };
  auto gatedMean = [&](double gate) {
    double sum = 0;
    int count = 0;
    for (double z : powers) {
      if (lufs(z) > -70 && lufs(z) > gate) {
        sum += z;
        ++count;
      }
    }
    return count == 0 ? 0.0 : sum / count;
  };
  const double relative = lufs(gatedMean(-70)) - 10;
  return lufs(gatedMean(relative));
}

// Share of the energy a 300 Hz high-pass lets through: what a phone speaker plays.
double HighShare(const Pcm& pcm) {
  double total = 0, high = 0;
  for (const auto& c : pcm.ch) {
    double mean = 0;
    for (double s : c) mean += s;
    mean /= static_cast<double>(std::max<size_t>(1, c.size()));
    std::vector<double> x(c);
    for (double& s : x) s -= mean;
    for (double s : x) total += s * s;
    for (double s : Biquad::HighPass(pcm.rate, 300.0, 0.7071).Run(x)) high += s * s;
  }
  return total > 0 ? high / total : 0.0;
}

double DcOffset(const Pcm& pcm) {
  double worst = 0;
  for (const auto& c : pcm.ch) {
    double mean = 0;
    for (double s : c) mean += s;
    worst = std::max(worst, std::abs(mean / static_cast<double>(std::max<size_t>(1, c.size()))));
  }
  return worst;
}

double StartLevel(const Pcm& pcm) {
  double worst = 0;
  for (const auto& c : pcm.ch) worst = std::max(worst, c.empty() ? 0.0 : std::abs(c[0]));
  return worst;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

struct Played {
  std::string path;
  double lufs;
};

// Every effect, measured at the volume AudioEngine plays it at.
std::vector<Played> EffectsAsPlayed() {
  std::vector<Played> out;
  for (const auto& [clip, name] : EnumEntriesOf<Clips>()) {
    if (!AudioEngine::HasSound(clip)) continue;
    const std::string path = AudioEngine::SoundPath(clip);
    out.push_back({path, Loudness(Load(path), AudioEngine::SettingsFor(clip).volume)});
  }
  return out;
}

// Every track at the music volume of the scene that plays it.
std::vector<Played> TracksAsPlayed() {
  std::vector<Played> out;
  auto add = [&](AudioEngine::MusicChoice choice) {
    out.push_back({AudioEngine::TrackPath(choice.track), Loudness(Load(AudioEngine::TrackPath(choice.track)), choice.volume)});
  };
  add(AudioEngine::ChooseMusic("MainMenuDungeon", Dungeons::DungeonType::TheHauntedHouse));
  for (int d = 0; d <= static_cast<int>(Dungeons::DungeonType::TheAbyss); ++d) {
    add(AudioEngine::ChooseMusic("Dungeon", static_cast<Dungeons::DungeonType>(d)));
  }
  return out;
}

TEST(SoundMastering, LoudnessAsPlayedStaysCloseToTheSetsMedian) {
  struct Case {
    const char* set;
    std::vector<Played> files;
    double tolerance;
  };
  for (const Case& c : {Case{"effects", EffectsAsPlayed(), 3.0}, Case{"music", TracksAsPlayed(), 2.0}}) {
    std::vector<double> values;
    for (const Played& p : c.files) values.push_back(p.lufs);
    const double median = Median(values);
    for (const Played& p : c.files) {
      EXPECT_NEAR(p.lufs, median, c.tolerance) << c.set << ": " << p.path << " (median " << median << " LUFS)";
    }
  }
}

TEST(SoundMastering, EveryEffectCarriesThroughAPhoneSpeaker) {
  for (const auto& [clip, name] : EnumEntriesOf<Clips>()) {
    if (!AudioEngine::HasSound(clip)) continue;
    EXPECT_GE(HighShare(Load(AudioEngine::SoundPath(clip))), 0.25) << name << ": too little above 300 Hz";
  }
}

TEST(SoundMastering, NoFileHasDcOrStartsWithAClick) {
  std::vector<std::string> files;
  for (const char* folder : {"sounds", "music"}) {
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / folder)) {
      if (entry.path().extension() == ".ogg") files.push_back(fs::relative(entry.path(), kAssets).string());
    }
  }
  ASSERT_GT(files.size(), 80u);
  for (const std::string& f : files) {
    const Pcm pcm = Load(f);
    ASSERT_GT(pcm.Frames(), 0u) << f;
    EXPECT_LE(DcOffset(pcm), 0.005) << f;
    EXPECT_LE(StartLevel(pcm), 0.01) << f;
  }
}

TEST(SoundMastering, TheCountdownIsHeardOverTheLoudestTrack) {
  double loudest = -INFINITY;
  for (const Played& p : TracksAsPlayed()) loudest = std::max(loudest, p.lufs);
  const Pcm tiktok = Load("sounds/TikTok.ogg");
  EXPECT_GE(Loudness(tiktok, AudioEngine::kLoopVolume), loudest + 3.0);
  // And mostly where the tracks are thin: clicks well above their bass.
  EXPECT_GE(HighShare(tiktok), 0.9);
}

TEST(SoundMastering, TheSwordLandsWhenTheSwordReachesThePortrait) {
  // The attack sound starts with the tap; the blow is shown when the sword
  // reaches the portrait one sword step later and the portrait shakes.
  const double shownAt = EnemyPopupUI::kSwordStepSeconds;
  for (Clips clip : {Clips::PlayerAttack1, Clips::PlayerAttack2, Clips::PlayerAttack3}) {
    const Pcm pcm = Load(AudioEngine::SoundPath(clip));
    size_t loudest = 0;
    double peak = 0;
    for (size_t i = 0; i < pcm.Frames(); ++i) {
      for (const auto& c : pcm.ch) {
        if (std::abs(c[i]) > peak) {
          peak = std::abs(c[i]);
          loudest = i;
        }
      }
    }
    EXPECT_NEAR(static_cast<double>(loudest) / pcm.rate, shownAt, 0.030) << EnumName(clip);
  }
}

}  // namespace
