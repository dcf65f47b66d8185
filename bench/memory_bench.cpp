#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Heap.h"

namespace {

// What a scene change leaves behind late in a long session: about 100 MiB in
// use, small blocks among decoded pictures, and a scene's worth of them (a
// third, scattered) just freed with their pages still touched. The figure is
// the cost of giving those pages back, which the frame after each scene
// change pays behind the curtain.
void BM_ReturnFreePagesAfterSceneChange(benchmark::State& state) {
    struct Block {
        std::unique_ptr<char[]> bytes;
        size_t size = 0;
    };
    std::vector<Block> kept;
    std::vector<Block> scene;
    auto fill = [](std::vector<Block>& into, size_t count, size_t size) {
        for (size_t i = 0; i < count; ++i) {
            Block b{std::make_unique<char[]>(size), size};
            std::memset(b.bytes.get(), 1, size);  // touched, so resident
            into.push_back(std::move(b));
        }
    };
    for (auto _ : state) {
        state.PauseTiming();
        for (int round = 0; round < 3; ++round) {
            auto& into = round == 1 ? scene : kept;
            fill(into, 4000, 96);          // nodes, strings
            fill(into, 400, 4096);         // vertex lists, labels
            fill(into, 60, 256 * 1024);    // 256 x 256 pictures
            fill(into, 2, 1080 * 1920 * 4 / 4);  // a backdrop at display size
        }
        scene.clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(eng::Heap::ReturnFreePages());
        state.PauseTiming();
        kept.clear();
        eng::Heap::ReturnFreePages();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReturnFreePagesAfterSceneChange)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
