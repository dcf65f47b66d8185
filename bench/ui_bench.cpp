/*
 * Breaks down the cost of a frame on a made-up dungeon screen. One benchmark runs the whole game
 * loop with software drawing, one only updates and walks the same screen into a counting renderer,
 * and one clears and presents a bare SDL surface as the baseline. The first two share BuildScreen,
 * which adds nodes to the scene manager's root, so each resets the world before building and again
 * after measuring. Both also run the screen for a while before timing starts.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/core/App.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "engine/ui/GameLoop.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ParticleSystem.h"

namespace {

// A dungeon-floor-like screen: a background, a 5 x 8 board of pictured cells
// (40 images in all, with the background), 30 labels (the numbers on the cells,
// a title bar and counters), 10 endless tweens (cells bobbing, pulsing and fading)
// and one looping particle effect.
void BuildScreen(eng::Node& root) {
    const char* enemies[] = {"Rat", "Bat", "Ghost", "Spider", "Wolf", "Orc", "Blob", "Crow"};
    auto* background = root.AddChild<eng::Image>("Background");
    background->Rect().Stretch();
    background->SetTexture("Textures/Dungeons/TheCaves");

    auto* board = root.AddChild<eng::GridLayout>("Board");
    // Eight rows of five fit: 5 x 180 plus 4 gaps of 20 is 980 of the 1000 width, and 8 x 180 plus
    // 7 gaps of 14 is 1538 of the 1560 height.
    board->Rect().sizeDelta = {1000, 1560};
    board->SetCellSize({180, 180});
    board->SetSpacing({20, 14});
    board->SetConstraint(eng::GridLayout::Constraint::FixedColumnCount, 5);
    board->SetChildAlignment(eng::ChildAlignment::MiddleCenter);
    std::vector<eng::Image*> cells;
    // The 39 cells fill seven rows and four places of the eighth. Numbers on the first 22, with
    // the 8 labels added further down, make up the 30 labels.
    for (int i = 0; i < 39; ++i) {
        auto* cell = board->AddChild<eng::Image>("Cell" + std::to_string(i));
        cell->SetTexture(std::string("Textures/Enemies/") + enemies[i % 8]);
        cells.push_back(cell);
        if (i < 22) {
            auto* number = cell->AddChild<eng::Label>("Number", std::to_string(i + 1));
            number->Rect().Stretch();
            number->SetFontSize(44);
            number->SetAlignment(eng::HorizontalAlign::Right, eng::VerticalAlign::Bottom);
        }
    }
    const char* texts[] = {"Depth <color=#ffd27a>7</color>", "1250", "Life 38", "Potions 3",
                           "Attack 12", "Defence 5", "The Caves", "Scrolls"};
    for (int i = 0; i < 8; ++i) {
        auto* label = root.AddChild<eng::Label>("Hud" + std::to_string(i), texts[i]);
        label->Rect().anchorMin = label->Rect().anchorMax = {0.0f, 0.0f};
        label->Rect().pivot = {0.0f, 0.0f};
        // Two rows of four: label 5 lands at x = 20 + 270 = 290, y = 1840. The last column starts
        // at 830 and, being 250 wide, ends at 1080.
        label->Rect().anchoredPosition = {20.0f + 270.0f * static_cast<float>(i % 4), i < 4 ? 20.0f : 1840.0f};
        label->Rect().sizeDelta = {250, 60};
        label->SetFontSize(40);
        label->SetAutoSize(true, 20, 40);
    }
    for (int i = 0; i < 5; ++i) eng::Tween::Rotate(cells[static_cast<size_t>(i)], 0.0f, 1.0f);  // settles at once
    // The endless tweens use separate cells, 10 to 13, 20 to 22 and 30 to 32, so no cell carries
    // two of them. They must not finish, or later iterations would measure a cheaper frame than
    // earlier ones.
    for (int i = 0; i < 4; ++i)
        eng::Tween::Scale(cells[static_cast<size_t>(10 + i)], 1.1f, 0.8f).Loops(-1, eng::LoopType::Yoyo);
    for (int i = 0; i < 3; ++i)
        eng::Tween::Fade(cells[static_cast<size_t>(20 + i)], 0.4f, 1.2f).Loops(-1, eng::LoopType::Yoyo);
    for (int i = 0; i < 3; ++i)
        eng::Tween::ShakeRotation(cells[static_cast<size_t>(30 + i)], 100000.0f, 6.0f, 2);

    auto* sparks = root.AddChild<eng::ParticleSystem>("Sparks");
    sparks->Settings().looping = true;
    // At 40 particles a second the cap of 80 is two seconds' worth of emission, so a long
    // measurement cannot keep adding particles.
    sparks->Settings().emissionRate = 40.0f;
    sparks->Settings().maxParticles = 80;
    sparks->SetStartColor(eng::Color::FromHex("#ffd27a"));
    sparks->Play();
}

void BM_UiFrameHeadless(benchmark::State& state) {
    // BuildScreen only adds to the shared root, so nodes from an earlier benchmark would otherwise
    // be updated and drawn too.
    eng::World::Reset();
    eng::App::SetAssetsFolder(GH_SOURCE_ASSETS);
    eng::Random::Shared().Seed(11);
    eng::HeadlessPlatform platform({static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
    eng::GameLoop loop(platform);
    BuildScreen(eng::SceneManager::Instance().Root());
    loop.RunFrames(90);  // text rasterised, pictures prepared, tweens under way
    for (auto _ : state) {
        loop.Frame(1.0f / 60.0f);
        // The platform's clock is moved by hand, by the same step the loop was given, to keep the
        // two in line.
        platform.AdvanceClock(1.0 / 60.0);
    }
    // These counts describe a single frame, so they are not divided by the iterations.
    state.counters["quads"] = static_cast<double>(platform.GetRenderer().FrameStats().quads);
    state.counters["textRuns"] = static_cast<double>(platform.GetRenderer().FrameStats().textRuns);
    eng::World::Reset();
}
// Pixel work grows with the target: the default headless size, and a smaller one.
BENCHMARK(BM_UiFrameHeadless)->Args({540, 960})->Args({360, 640})->Unit(benchmark::kMillisecond);

}  // namespace

#include "engine/ui/SceneDrawer.h"
#include "QuadCountingRenderer.h"

namespace {

void BM_UiFrameWalkOnly(benchmark::State& state) {
    eng::World::Reset();
    eng::App::SetAssetsFolder(GH_SOURCE_ASSETS);
    eng::HeadlessPlatform platform;  // fonts and pictures
    BuildScreen(eng::SceneManager::Instance().Root());
    QuadCountingRenderer renderer;
    // This lead-in equals 90 frames of 1/60 second, so the endless tweens and the particles are
    // under way when timing starts.
    eng::World::Advance(1.5f);
    for (auto _ : state) {
        eng::World::Tick(1.0f / 60.0f);
        eng::SceneDrawer::DrawScene(renderer);
    }
    eng::World::Reset();
}
BENCHMARK(BM_UiFrameWalkOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

#include <SDL.h>

namespace {

// The floor all headless frames are measured against: SDL's software renderer on
// the same 540 x 960 ARGB surface, cleared and presented, nothing else drawn.
void BM_BareSdlFrame(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    // A failed surface also leaves the renderer null, so the one check below covers both failures;
    // only a surface that was made is freed there.
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        state.SkipWithError("no software renderer");
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    // The red value changes with each frame and, being an unsigned byte, wraps from 255 to 0.
    Uint8 shade = 0;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, shade++, 20, 30, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    // The renderer draws into the surface, so it is destroyed first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
