#include "app/GrimhollowApp.h"

#include <filesystem>
#include <future>
#include <memory>
#include <ostream>
#include <unistd.h>

#include "app/AssetsLocator.h"
#include "app/CommandLine.h"
#include "app/GameScriptHost.h"
#include "app/GameSetup.h"
#include "app/QuitRouting.h"
#include "app/ScriptRunner.h"
#include "app/SessionScript.h"
#include "app/TerminationSignals.h"
#include "devtools/EnemyReportCommand.h"
#include "devtools/GrimhollowDebugger.h"
#include "data/ModelManager.h"
#include "dungeon/DungeonEntry.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/recording/SilentAudioDevice.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/core/Crypto.h"
#include "engine/core/Files.h"
#include "engine/core/Heap.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/ui/GameLoop.h"
#include "engine/ui/Input.h"
#include "state/SaveTool.h"
#include "devtools/sim/BalanceRun.h"
#include "devtools/sim/LongSession.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextureStore.h"

namespace {

constexpr const char* kLogFile = "grimhollow.log";
constexpr const char* kPrefsFile = "prefs.txt";
// The wall clock's start in seeded headless runs (any fixed moment serves).
constexpr std::int64_t kHeadlessEpochMs = 1'767'225'600'000;

int BadInput(std::ostream& err, const std::string& why) {
  err << "grimhollow: " << why << "\n";
  eng::Log::Error(why);
  return CommandLine::kBadInput;
}

// Puts back what a run changed in the process-wide engine state, whatever way
// the run ends.
class RunScope {
 public:
  RunScope() : _stderr(eng::Log::StderrEnabled()), _assets(eng::App::AssetsFolder()) {}
  ~RunScope() {
    eng::World::Reset();
    // Quitting waits for the last save to reach the disk.
    eng::Files::WaitForWrites();
    eng::Input::Reset();
    eng::MainThread::Clear();
    if (_audio) eng::AudioDevice::Uninstall();
    if (_debug) GrimhollowDebugger::Disable();
    if (_manualClock) eng::Clock::UseSystem();
    eng::Prefs::Instance().Close();
    if (_signals) TerminationSignals::Uninstall();
    eng::App::ClearQuit();
    eng::App::SetAssetsFolder(_assets);
    eng::Log::SetFile("");
    eng::Log::SetStderr(_stderr);
  }
  void AudioInstalled() { _audio = true; }
  void ManualClock() { _manualClock = true; }
  void SignalsInstalled() { _signals = true; }
  void DebugPanel() { _debug = true; }

 private:
  bool _stderr;
  std::string _assets;
  bool _audio = false;
  bool _manualClock = false;
  bool _signals = false;
  bool _debug = false;
};

// One earlier log is kept next to the current one.
void OpenLog(const std::string& folder) {
  const std::filesystem::path log = std::filesystem::path(folder) / kLogFile;
  std::error_code ec;
  if (std::filesystem::exists(log, ec)) std::filesystem::rename(log, log.string() + ".old", ec);
  eng::Log::SetFile(log);
  // Without its file the log has nowhere to go but stderr.
  if (eng::Log::File().empty()) eng::Log::SetStderr(true);
}

// The log's own path, for error lines that send the player there.
std::string SeeTheLog() {
  const std::string file = eng::Log::File();
  return file.empty() ? "(see the log)" : "(see the log " + file + ")";
}

// A failure that escapes a frame (a tap handler whose save hit a full disk, say)
// is logged and the game goes on with the next frame instead of ending.
constexpr int kMaxFailedFrames = 1000;

bool FrameFailed(const char* what, int& failures) {
  eng::Log::Error(std::string("A frame failed and was skipped: ") + what);
  return ++failures < kMaxFailedFrames;
}

int RunWindowedGuarded(eng::GameLoop& loop) {
  int failures = 0;
  while (!eng::App::QuitRequested()) {
    try {
      return loop.RunWindowed();
    } catch (const std::exception& e) {
      if (!FrameFailed(e.what(), failures)) throw;
    }
  }
  return 0;
}

void RunFramesGuarded(eng::GameLoop& loop, int frames) {
  int failures = 0;
  for (int i = 0; i < frames && !eng::App::QuitRequested(); ++i) {
    try {
      loop.RunFrames(1);
    } catch (const std::exception& e) {
      if (!FrameFailed(e.what(), failures)) throw;
      loop.GetPlatform().Sleep(eng::GameLoop::kHeadlessStep);  // the failed frame's time still passes
    }
  }
}

size_t NodesUnder(const eng::Node& node) {
  size_t count = 1;
  for (const auto& child : node.Children()) count += NodesUnder(*child);
  return count;
}

// What the device, the caches and the scene tree hold, for the long session's log lines.
std::string RendererFigures(eng::GameLoop& loop) {
  auto& scenes = eng::SceneManager::Instance();
  std::string figures = "nodes=" + std::to_string(NodesUnder(scenes.Root()) + NodesUnder(scenes.PersistentRoot())) +
                        " tweens=" + std::to_string(eng::TweenManager::ActiveCount()) +
                        " cached_pictures=" + std::to_string(eng::TextureStore::Instance().CachedCount()) +
                        " pictures_kib=" + std::to_string(eng::TextureStore::Instance().CachedBytes() / 1024);
  if (auto font = eng::FontStore::Instance().Default()) {
    figures += " text_rasters=" + std::to_string(font->CachedRasterCount());
  }
  if (const auto* sdl = dynamic_cast<const eng::SdlRenderer*>(&loop.GetPlatform().GetRenderer())) {
    figures += " device_textures=" + std::to_string(sdl->UploadedTextureCount()) +
               " device_kib=" + std::to_string(sdl->UploadedTextureBytes() / 1024);
  }
  return figures + " frames_shown=" + std::to_string(loop.FramesShown());
}

// The simulated player plays in the window (or headless) with every frame drawn;
// the game quits when the descents are played.
void RunLongSession(const AppOptions& options, eng::GameLoop& loop) {
  LongSession::Settings settings;
  settings.descents = options.autoplay;
  settings.seed = options.seed.value_or(1);
  settings.frameSeconds = options.autoplayStep;
  eng::Platform& platform = loop.GetPlatform();
  const bool headless = platform.IsHeadless();
  LongSession session(
      settings,
      [&loop, &platform, headless, failures = 0](float dt) mutable {
        try {
          loop.Frame(dt);
        } catch (const std::exception& e) {
          if (!FrameFailed(e.what(), failures)) throw;
        }
        // Headless, the platform's clock moves with the frames; a window shows
        // them as fast as they come.
        if (headless) platform.Sleep(dt);
      },
      [&loop] { return RendererFigures(loop); });
  session.Run();
  eng::App::Quit();
}

int RunGame(const AppOptions& options, RunScope& scope, std::ostream& err) {
  // libcrypto sets itself up on first use, which the save's load would wait for;
  // a worker does it while the command line is checked and the window opens.
  const auto cryptoReady = std::async(std::launch::async, [] { eng::Crypto::Prepare(); });
  // Everything outside the game is checked before a window opens.
  std::optional<SessionScript> script;
  if (!options.script.empty()) {
    auto text = eng::Files::ReadAll(options.script);
    if (!text) return BadInput(err, "cannot read the script " + options.script);
    std::string why;
    script = SessionScript::Parse(*text, &why);
    if (!script) return BadInput(err, options.script + ": " + why);
  }
  if (!options.dungeon.empty()) {
    std::string why;
    if (!DungeonEntry::Parse(options.dungeon, &why)) return BadInput(err, "--dungeon " + options.dungeon + ": " + why);
  }

  const std::string dataFolder = options.dataDir.empty() ? eng::App::DefaultDataFolder() : options.dataDir;
  if (!eng::App::SetDataFolder(dataFolder)) return BadInput(err, "cannot use the data folder " + dataFolder);
  OpenLog(eng::App::DataFolder());
  eng::Log::Info("Grimhollow " + eng::App::Version() + ", data folder " + eng::App::DataFolder());

  std::filesystem::path assets;
  const std::string assetsProblem =
      AssetsLocator::Locate(options.assetsDir, AssetsLocator::ProgramPath(), eng::App::AssetsFolder(), assets);
  if (!assetsProblem.empty()) return BadInput(err, assetsProblem);
  eng::App::SetAssetsFolder(assets);
  eng::Log::Info("Assets folder " + assets.string());
  eng::Prefs::Instance().Open(std::filesystem::path(eng::App::DataFolder()) / kPrefsFile);

  const std::uint32_t seed = options.seed.value_or(
      static_cast<std::uint32_t>(eng::Clock::NowMilliseconds()) ^ static_cast<std::uint32_t>(::getpid()));
  eng::Random::Shared().Seed(seed);
  eng::Log::Info("Random seed " + std::to_string(seed));
  // The simulated player's frames come faster than the wall clock's; its
  // session keeps the game's time on the frames like a headless run.
  const bool manualClock = options.headless || options.autoplay > 0;
  if (manualClock) {
    // Headless, the wall clock is the frames' clock too (some draws re-seed from
    // it), so a seeded session plays the same way every time.
    eng::Clock::SetManual(options.seed ? kHeadlessEpochMs : eng::Clock::NowMilliseconds());
    scope.ManualClock();
  }

  std::unique_ptr<eng::Platform> platform;
  if (options.headless) {
    auto headless = std::make_unique<eng::HeadlessPlatform>();
    if (!headless->Ok()) return BadInput(err, "cannot start the headless renderer " + SeeTheLog());
    platform = std::move(headless);
    eng::AudioDevice::Install(std::make_unique<eng::SilentAudioDevice>());
  } else {
    auto window = std::make_unique<eng::SdlPlatform>();
    if (!window->Ok()) return BadInput(err, "cannot open the game window: " + window->Error());
    eng::Log::Info("Renderer " + window->RendererName());
    platform = std::move(window);
    eng::AudioDevice::Install(eng::AudioDevice::Open());
  }
  scope.AudioInstalled();

  GameSetup::RegisterScenes();
  if (options.debug) {
    GrimhollowDebugger::Enable();
    scope.DebugPanel();
  }
  std::string why;
  if (!GameSetup::Start(options.scene.empty() ? GameSetup::FirstScene() : options.scene, &why)) {
    return BadInput(err, why);
  }
  if (!options.dungeon.empty()) {
    const std::string problem = DungeonEntry::StartFromCommandLine(options.dungeon);
    if (!problem.empty()) return BadInput(err, "--dungeon " + options.dungeon + ": " + problem);
  }

  eng::GameLoop loop(*platform);
  GameScriptHost host(loop);
  // Closing the window mid-floor asks first and saves before asking; a
  // termination signal saves and quits.
  eng::Subscription quitting = QuitRouting::Wire(loop, !options.headless);
  scope.SignalsInstalled();
  // Whole milliseconds move the clock; the remainder carries to the next frame.
  // It is kept out here: an event runs each call on a copy of its handler, so a
  // remainder kept in the handler would start over every frame.
  double clockCarryMs = 0.0;
  const std::int64_t clockStartMs = eng::Clock::NowMilliseconds();
  eng::Subscription clockStep;
  if (manualClock) {
    clockStep = eng::Subscription::To(loop.BeforeTick, [&clockCarryMs](float dt) {
      clockCarryMs += static_cast<double>(dt) * 1000.0;
      const auto whole = static_cast<std::int64_t>(clockCarryMs);
      clockCarryMs -= static_cast<double>(whole);
      eng::Clock::Advance(whole);
    });
  }
  std::unique_ptr<ScriptRunner> runner;
  eng::Subscription scriptStep;
  if (script) {
    runner = std::make_unique<ScriptRunner>(std::move(*script), host);
    // A script that ends without "quit" leaves a windowed session in the player's hands.
    scriptStep = eng::Subscription::To(loop.BeforeTick, [&runner](float) {
      runner->BeforeFrame();
      if (runner->Failed() || runner->QuitAsked()) eng::App::Quit();
    });
  }

  if (options.autoplay > 0) {
    RunLongSession(options, loop);
  } else if (!options.headless) {
    RunWindowedGuarded(loop);
  } else {
    if (runner) {
      while (!runner->Finished() && !eng::App::QuitRequested()) RunFramesGuarded(loop, 1);
    }
    // The frames asked for follow the script, unless the script or the game quit.
    if (!eng::App::QuitRequested()) RunFramesGuarded(loop, options.frames.value_or(runner ? 0 : 1));
  }
  if (runner && runner->Failed()) return BadInput(err, options.script + ": " + runner->Error());
  if (!options.screenshot.empty() && !loop.SaveScreenshot(options.screenshot)) {
    return BadInput(err, "cannot write the screenshot " + options.screenshot + " " + SeeTheLog());
  }
  eng::Log::Info("Frames run: " + std::to_string(loop.FramesRun()));
  if (manualClock) {
    eng::Log::Info("Headless clock moved " + std::to_string(eng::Clock::NowMilliseconds() - clockStartMs) + " ms");
  }
  return CommandLine::kSuccess;
}

// The balance simulator: headless, nothing drawn, no window, no sound. It never
// opens the player's data folder: careers live in scratch folders it removes,
// preferences stay in memory and the log goes nowhere.
int RunSimulation(const AppOptions& options, RunScope& scope, std::ostream& out, std::ostream& err) {
  if (!options.assetsDir.empty() && !std::filesystem::is_directory(options.assetsDir)) {
    return BadInput(err, "no assets folder at " + options.assetsDir);
  }
  eng::App::SetAssetsFolder(AssetsLocator::Choose(options.assetsDir, AssetsLocator::ProgramPath(), eng::App::AssetsFolder()));
  // The tables are read from the folder just chosen (designers try edited copies).
  ModelManager::Reset();
  eng::Log::SetFile("");
  // GH_SIM_DEBUG=1 shows the game's log on stderr, to follow what a career did.
  eng::Log::SetStderr(std::getenv("GH_SIM_DEBUG") != nullptr);
  eng::Prefs::Instance().Close();
  scope.ManualClock();
  SimSettings settings;
  settings.careers = options.simulateCareers;
  settings.descents = options.simulateDescents;
  settings.seed = options.seed.value_or(1);
  settings.csvFile = options.simulateCsv;
  settings.questSkill = options.simulateSkill;
  settings.jobs = options.simulateJobs;
  settings.progress = ::isatty(STDERR_FILENO) != 0;
  const int status = BalanceRun::Run(settings, [] { GameSetup::RegisterScenes(); }, out, err);
  return status == 0 ? CommandLine::kSuccess : CommandLine::kBadInput;
}

}  // namespace

int GrimhollowApp::Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  // Before any picture is decoded: a long session's size then levels off.
  eng::Heap::MapLargeBlocksApart();
  AppOptions options;
  if (auto done = CommandLine::Parse(argc, argv, options, out, err)) return *done;

  RunScope scope;
  // The log lives in its file in the data folder; stderr carries only the
  // one-line reason of a failure (and the save tool's own messages).
  eng::Log::SetStderr(false);
  try {
    if (options.save != AppOptions::SaveMode::None) {
      return options.save == AppOptions::SaveMode::Decode ? SaveTool::Decode(options.saveFile, out, err)
                                                          : SaveTool::Encode(options.saveFile, out, err);
    }
    if (options.enemyReport) {
      // The report reads the tables alone, so a folder of tables is enough.
      if (!options.assetsDir.empty() && !std::filesystem::is_directory(options.assetsDir)) {
        return BadInput(err, "no assets folder at " + options.assetsDir);
      }
      eng::App::SetAssetsFolder(
          AssetsLocator::Choose(options.assetsDir, AssetsLocator::ProgramPath(), eng::App::AssetsFolder()));
      return EnemyReportCommand::Run(*options.enemyReport, out, err);
    }
    if (options.simulate) return RunSimulation(options, scope, out, err);
    return RunGame(options, scope, err);
  } catch (const std::exception& e) {
    // Nothing may end the game as a crash; the reason is logged and shown in one line.
    return BadInput(err, std::string("stopped: ") + e.what());
  }
}
