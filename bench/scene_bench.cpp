#include <benchmark/benchmark.h>

#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"

namespace {

// A node with a little per-frame work, like a board cell checking its state.
class Ticker : public eng::Node {
public:
    using Node::Node;
    float total = 0.0f;

protected:
    void Update(float dt) override { total += dt; }
};

// One frame of a scene about the size of a dungeon floor: 100 nodes (a board of 5 x 8 cells
// with an icon each, plus panels) and 10 endless tweens running.
void BM_TickHundredNodesTenTweens(benchmark::State& state) {
    eng::World::Reset();
    eng::Random::Shared().Seed(7);
    eng::Node& root = eng::SceneManager::Instance().Root();
    auto* board = root.AddChild<Ticker>("Board");
    int count = 2;
    std::vector<eng::Node*> cells;
    for (int i = 0; i < 40; ++i) {
        auto* cell = board->AddChild<Ticker>("Cell");
        cell->AddChild<Ticker>("Icon");
        cells.push_back(cell);
        count += 2;
    }
    auto* bar = root.AddChild<Ticker>("Bar");
    while (count < 100) {
        bar->AddChild<Ticker>("Label");
        ++count;
    }
    for (int i = 0; i < 10; ++i) {
        eng::Tween::Rotate(cells[static_cast<size_t>(i)], 360.0f, 3.0f).Relative().Loops(-1, eng::LoopType::Incremental);
    }
    for (auto _ : state) {
        eng::World::Tick(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(board->total);
    state.counters["tweens"] = static_cast<double>(eng::TweenManager::ActiveCount());
    eng::World::Reset();
}
BENCHMARK(BM_TickHundredNodesTenTweens);

}  // namespace
