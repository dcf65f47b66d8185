// What a save costs: the atomic write (temporary, flush, fsync, rename) against
// a plain overwrite of the same 4 KB, with and without an fsync of its own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include "engine/core/Files.h"

namespace {

struct BenchDir {
    std::filesystem::path path;
    BenchDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() /
               ("gh-files-bench-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::string& Payload() {
    static const std::string bytes = [] {
        std::string s(4096, '\0');
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>('A' + i % 64);
        return s;
    }();
    return bytes;
}

void BM_WriteAtomic4K(benchmark::State& state) {
    BenchDir dir;
    const auto file = dir.path / "gameData.dat";
    for (auto _ : state) eng::Files::WriteAtomic(file, Payload());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4096);
}

void BM_WritePlain4K(benchmark::State& state) {
    BenchDir dir;
    const auto file = dir.path / "gameData.dat";
    for (auto _ : state) eng::Files::WritePlain(file, Payload());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4096);
}

// A plain overwrite made durable: the same sync the atomic write pays, no rename.
void BM_WritePlainFsync4K(benchmark::State& state) {
    BenchDir dir;
    const auto file = dir.path / "gameData.dat";
    for (auto _ : state) {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        if (!f) {
            state.SkipWithError("cannot open the file");
            break;
        }
        std::fwrite(Payload().data(), 1, Payload().size(), f);
        std::fflush(f);
        ::fsync(::fileno(f));
        std::fclose(f);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4096);
}

}  // namespace

BENCHMARK(BM_WriteAtomic4K)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_WritePlain4K)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_WritePlainFsync4K)->Unit(benchmark::kMicrosecond)->UseRealTime();
