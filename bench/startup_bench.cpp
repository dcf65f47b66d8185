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

#include <SDL.h>
#include <SDL_ttf.h>

#include "app/GrimhollowApp.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextureStore.h"

namespace {

int RunOnce(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    return GrimhollowApp::Run(static_cast<int>(argv.size()), argv.data(), out, err);
}

void StartToFirstFrame(benchmark::State& state, const char* scene, bool cold = false) {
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
        if (cold) {
            // As a new process starts: no picture decoded, no font opened yet.
            state.PauseTiming();
            eng::TextureStore::Instance().Clear();
            eng::FontStore::Instance().Clear();
            state.ResumeTiming();
        }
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
void BM_StartupHeadlessTitleCold(benchmark::State& state) { StartToFirstFrame(state, nullptr, true); }

// The yardstick: a bare SDL2 start in the same process, video up, a software
// renderer on a 540 x 960 target, one TTF label drawn and presented, all torn down.
void BM_StartupBareSdl(benchmark::State& state) {
    const std::string font = std::string(GH_SOURCE_ASSETS) + "/fonts/Body.ttf";
    for (auto _ : state) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        TTF_Init();
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        TTF_Font* face = TTF_OpenFont(font.c_str(), 36);
        SDL_Surface* text = face ? TTF_RenderUTF8_Blended(face, "Grimhollow", SDL_Color{255, 255, 255, 255}) : nullptr;
        SDL_Texture* label = text ? SDL_CreateTextureFromSurface(renderer, text) : nullptr;
        SDL_RenderClear(renderer);
        if (label) {
            const SDL_Rect dst{20, 20, text->w, text->h};
            SDL_RenderCopy(renderer, label, nullptr, &dst);
        }
        SDL_RenderPresent(renderer);
        if (label) SDL_DestroyTexture(label);
        if (text) SDL_FreeSurface(text);
        if (face) TTF_CloseFont(face);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}
void BM_StartupHeadlessDemoScene(benchmark::State& state) { StartToFirstFrame(state, "Demo"); }

}  // namespace

BENCHMARK(BM_StartupHeadlessTitle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupHeadlessTitleCold)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupBareSdl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupHeadlessDemoScene)->Unit(benchmark::kMillisecond)->UseRealTime();
