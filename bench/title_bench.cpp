// The map of the title scene with its five dungeon effects running: the engine's update and
// draw walk for one frame, with nothing rasterised (the game's own cost, apart from SDL's
// pixel work). Every dungeon is open so all five effects play.
#include <benchmark/benchmark.h>

#include <string>

#include "app/GameSetup.h"
#include "data/ModelManager.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/SceneDrawer.h"
#include "state/Persistent.h"
#include "support/HeadlessWorld.h"
#include "ui/title/MainMenu.h"
#include "ui/title/Map.h"
#include "QuadCountingRenderer.h"

namespace {

void BM_TitleMapFrameWalkOnly(benchmark::State& state) {
    eng::Log::SetStderr(false);
    HeadlessWorld world;
    Persistent::ResetForTests();
    Persistent::links() = {};
    ModelManager::Reset();
    GameSetup::RegisterScenes();
    std::string error;
    if (!GameSetup::Start("MainMenuDungeon", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    GameData& data = Persistent::Instance()->Data();
    for (TheDungeonData* dungeon : {&data.D_Dungeons.D_HauntedHouse, &data.D_Dungeons.D_Caves,
                                    &data.D_Dungeons.D_Volcano, &data.D_Dungeons.D_Prisons}) {
        dungeon->D_BossKilled = true;
        dungeon->D_Difficulty = 3;
    }
    MainMenu::Instance()->Init(true);
    world.Advance(3.0f);  // every effect at its full count of particles
    if (!Map::Instance()->AnyFXPlaying()) state.SkipWithError("the map's effects are not running");
    QuadCountingRenderer renderer;
    for (auto _ : state) {
        eng::World::Tick(1.0f / 60.0f);
        eng::SceneDrawer::DrawScene(renderer);
    }
    state.counters["quadsPerFrame"] =
        static_cast<double>(renderer.Quads()) / static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    Persistent::ResetForTests();
    Persistent::links() = {};
    ModelManager::Reset();
    eng::Log::SetStderr(true);
}
BENCHMARK(BM_TitleMapFrameWalkOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
