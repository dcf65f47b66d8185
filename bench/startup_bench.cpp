// Start-up to the first presented frame, headless: the command line, the data
// folder, the platform, the title scene with the game-state service (which
// loads or creates the save) and one frame drawn. A first run creates the save
// file; later runs load it, as a player's every start does.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "app/GrimhollowApp.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/Texture.h"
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

// The title's first frame draws two full-target pictures it has never drawn
// before: its background's half-size copy 1:1 and opaque, then the light's shade
// (one colour, 72 x 128, alpha only) stretched over it and blended. Each run draws
// fresh pictures, so each pays for making the device copies, as a start does.
std::vector<uint8_t> ShadePixels(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4u];
            p[0] = 3;
            p[1] = 2;
            p[2] = 5;
            p[3] = static_cast<uint8_t>((x * 7 + (h - y) * 3) % 205);
        }
    }
    return px;
}

// Argument 0: SDL blends the shade in one call; 1: in bands on several threads.
void BM_StartupTitleFirstFrameLayers(benchmark::State& state) {
    eng::HeadlessPlatform platform({540, 960});
    if (state.range(0) == 0) platform.Backend()->SetSoftwareTarget(nullptr);
    std::vector<uint8_t> back(540u * 960u * 4u);
    for (size_t i = 0; i < back.size(); ++i) back[i] = (i % 4 == 3) ? 255 : static_cast<uint8_t>(i * 31);
    const std::array<eng::Vec2, 4> canvas{eng::Vec2{0, 0}, eng::Vec2{1080, 0}, eng::Vec2{1080, 1920},
                                          eng::Vec2{0, 1920}};
    for (auto _ : state) {
        state.PauseTiming();
        auto background = std::make_shared<eng::Texture>(540, 960, std::vector<uint8_t>(back), "back");
        auto shade = std::make_shared<eng::Texture>(72, 128, ShadePixels(72, 128), "light");
        state.ResumeTiming();
        platform.BeginFrame(eng::Color::Black());
        platform.GetRenderer().DrawQuad(background.get(), eng::UvRect{}, canvas, eng::Color::White());
        platform.GetRenderer().DrawQuad(shade.get(), eng::UvRect{}, canvas, eng::Color::White());
        platform.EndFrame();
    }
}

}  // namespace

BENCHMARK(BM_StartupHeadlessTitle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupHeadlessTitleCold)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupBareSdl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupHeadlessDemoScene)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupTitleFirstFrameLayers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
