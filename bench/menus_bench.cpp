// The credits dialog on the title: the longest text of the game, drawn through
// its scroll view's mask every frame. One whole frame, rasterised off-screen at
// the canvas's full size, while the view moves a little each frame; the title
// alone beside it for comparison.
#include <benchmark/benchmark.h>

#include <string>

#include "app/GameSetup.h"
#include "data/ModelManager.h"
#include "engine/core/Log.h"
#include "engine/ui/ScrollView.h"
#include "state/Persistent.h"
#include "support/HeadlessWorld.h"
#include "ui/menus/CreditsPopup.h"
#include "ui/popups/PopupsManager.h"

namespace {

void BM_CreditsFrame(benchmark::State& state) {
  eng::Log::SetStderr(false);
  HeadlessWorld::Options options;
  options.width = 1080;
  options.height = 1920;
  HeadlessWorld world(options);
  Persistent::ResetForTests();
  Persistent::links() = {};
  ModelManager::Reset();
  GameSetup::RegisterScenes();
  std::string error;
  if (!GameSetup::Start("MainMenuDungeon", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const bool open = state.range(0) == 1;
  auto* credits =
      open ? dynamic_cast<CreditsPopup*>(PopupsManager::Instance()->OpenPopup(PopupsTypes::CreditsPopup)) : nullptr;
  if (open && credits == nullptr) {
    state.SkipWithError("no credits dialog");
    return;
  }
  world.Advance(0.5f);
  world.Frames(2);
  float step = 7.0f;
  for (auto _ : state) {
    if (credits != nullptr) {
      eng::ScrollView* view = credits->View();
      if (view->AtBottom() && step > 0.0f) step = -step;
      if (view->AtTop() && step < 0.0f) step = -step;
      view->ScrollBy(step);
    }
    world.Frames(1);
  }
}
// 0: the title alone (the frame's floor), 1: with the credits open.
BENCHMARK(BM_CreditsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
