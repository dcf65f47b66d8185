// Start-up to the first presented frame, headless: the command line, the data
// folder, the platform, the title scene with the game-state service (which
// loads or creates the save) and one frame drawn. A first run creates the save
// file; later runs load it, as a player's every start does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/GrimhollowApp.h"
#include "engine/core/Log.h"

namespace {

int RunOnce(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    return GrimhollowApp::Run(static_cast<int>(argv.size()), argv.data(), out, err);
}

void StartToFirstFrame(benchmark::State& state, const char* scene) {
    std::random_device rd;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("gh-startup-bench-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::vector<std::string> args = {"grimhollow", "--headless", "--frames", "1", "--seed", "1",
                                     "--data-dir", dir.string()};
    if (scene) {
        args.push_back("--scene");
        args.push_back(scene);
    }
    eng::Log::SetStderr(false);
    RunOnce(args);  // the first start writes the new game; measured starts load it
    for (auto _ : state) {
        if (RunOnce(args) != 0) {
            state.SkipWithError("the headless start failed");
            break;
        }
    }
    eng::Log::SetStderr(true);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void BM_StartupHeadlessTitle(benchmark::State& state) { StartToFirstFrame(state, nullptr); }
void BM_StartupHeadlessDemoScene(benchmark::State& state) { StartToFirstFrame(state, "Demo"); }

}  // namespace

BENCHMARK(BM_StartupHeadlessTitle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupHeadlessDemoScene)->Unit(benchmark::kMillisecond)->UseRealTime();
