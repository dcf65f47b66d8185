/*
 * Sets up the engine's process-wide services for one test, drives time by hand and puts the
 * services back at the end. World, Input, App, Prefs, Random, Clock and the audio device are
 * shared, so a second world would reset the first one's state. Advance and Frames treat each tick
 * alike: wall clock, platform clock, game loop, then any pending writes.
 */
#include "HeadlessWorld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <unistd.h>

#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// create_directories returns false for a folder that already exists, so a name left by an earlier
// run is passed over and the next number tried. The process id separates parallel runs, the
// counter the worlds within one.
std::filesystem::path FreshFolder() {
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("grimhollow-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        if (std::filesystem::create_directories(candidate, ec)) return candidate;
    }
}

// A build can point the tests at other assets by defining GH_TEST_ASSETS.
const char* TestAssets() {
#ifdef GH_TEST_ASSETS
    return GH_TEST_ASSETS;
#else
    return GH_SOURCE_ASSETS;
#endif
}

}  // namespace

HeadlessWorld::HeadlessWorld() : HeadlessWorld(Options{}) {}

HeadlessWorld::HeadlessWorld(Options options)
    : options_(options),
      dataFolder_(FreshFolder()),
      log_(std::make_unique<eng::LogCapture>()),
      platform_(eng::HeadlessPlatform::Options{options.width, options.height}),
      loop_(platform_) {
    ResetEngine();
    eng::App::SetDataFolder(dataFolder_);
    eng::App::SetAssetsFolder(TestAssets());
    eng::App::ClearQuit();
    eng::Prefs::Instance().Close();
    eng::Random::Shared().Seed(options_.seed);
    eng::Clock::SetManual(options_.clockStartMs);
    auto recorder = std::make_unique<eng::RecordingAudioDevice>();
    // Install takes the ownership, so the plain pointer for Sounds has to be taken before the
    // move.
    sounds_ = recorder.get();
    previousAudio_ = eng::AudioDevice::Install(std::move(recorder));
}

HeadlessWorld::~HeadlessWorld() {
    // Scene objects may hold voices of the recording device: they go first.
    ResetEngine();
    eng::Files::WaitForWrites();  // nothing may land in the folder after it is gone
    eng::AudioDevice::Uninstall();
    if (previousAudio_) eng::AudioDevice::Install(std::move(previousAudio_));
    eng::Prefs::Instance().Close();
    eng::Clock::UseSystem();
    eng::App::ClearQuit();
    // With an error code a failed removal is ignored; a throw from a destructor would end the
    // whole test program.
    std::error_code ec;
    std::filesystem::remove_all(dataFolder_, ec);
}

void HeadlessWorld::ResetEngine() {
    eng::World::Reset();
    eng::Input::Reset();
}

eng::Node& HeadlessWorld::Root() {
    return eng::SceneManager::Instance().Root();
}

eng::Node& HeadlessWorld::PersistentRoot() {
    return eng::SceneManager::Instance().PersistentRoot();
}

bool HeadlessWorld::LoadScene(std::string_view name) {
    return eng::SceneManager::Instance().LoadImmediately(name);
}

void HeadlessWorld::Advance(float seconds) {
    float left = seconds;
    // Repeated float subtraction can leave a tiny rest, which would cost an extra tick. Zero or
    // negative seconds run nothing.
    while (left > 1e-6f) {
        const float dt = std::min(kStep, left);
        // Whole milliseconds on the wall clock; the remainder carries over.
        clockCarry_ += static_cast<double>(dt) * 1000.0;
        const auto ms = static_cast<int64_t>(std::floor(clockCarry_));
        clockCarry_ -= static_cast<double>(ms);
        eng::Clock::Advance(ms);
        platform_.AdvanceClock(dt);
        loop_.Step(dt, false);
        SettleWrites();
        left -= dt;
    }
}

void HeadlessWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        // A tick is about 16.67 ms: the clock moves 16, then 17, then 17, which makes 50 ms in
        // three ticks. The carry is shared with Advance, so mixing the two loses no time.
        clockCarry_ += static_cast<double>(kStep) * 1000.0;
        const auto ms = static_cast<int64_t>(std::floor(clockCarry_));
        clockCarry_ -= static_cast<double>(ms);
        eng::Clock::Advance(ms);
        platform_.AdvanceClock(kStep);
        loop_.Frame(kStep);
        SettleWrites();
    }
}

void HeadlessWorld::SettleWrites() {
    // Real time stands still in a test: a save started in a step has reached the
    // disk (or failed) before the next one, as it would have on a device.
    if (eng::Files::PendingWrites() > 0) eng::Files::WaitForWrites();
}

eng::Node* HeadlessWorld::Tap(eng::Vec2 canvasPoint) {
    return eng::Input::Tap(canvasPoint);
}

eng::Node* HeadlessWorld::Tap(const eng::Node* node) {
    if (!node) {
        // Records the failure without ending the test, so the caller still gets nullptr and has to
        // cope with it.
        ADD_FAILURE() << "Tap(nullptr)";
        return nullptr;
    }
    return eng::Input::Tap(node->CanvasCenter());
}

eng::Node* HeadlessWorld::TapName(std::string_view name) {
    const eng::Node* node = Find(name);
    if (!node) {
        ADD_FAILURE() << "nothing visible is named '" << name << "'";
        return nullptr;
    }
    return Tap(node);
}

eng::Node* HeadlessWorld::Find(std::string_view name) const {
    return eng::Input::FindTopmostByName(name);
}

bool HeadlessWorld::Screenshot(const std::string& path) {
    return loop_.SaveScreenshot(path);
}
