// The game saves after every coin change and purchase, so a save must cost
// little more than writing its bytes.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "state/Encryptor.h"
#include "state/Persistent.h"
#include "state/SaveFile.h"

namespace {

GameData PlayedTree() {
  GameData tree;
  tree.D_Player.D_PlayerCoins = 48213;
  tree.D_Town.D_TalentLevelOne = 1;
  tree.D_Town.D_TalentLevelThree = 7;
  for (int i = 1; i <= 33; ++i) {
    tree.D_Bounties.push_back({std::string(EnumName(static_cast<EnemyDataIdentifier>(i))), i * 7, i % 5});
  }
  return tree;
}

struct SaveFolder {
  SaveFolder() {
    folder = std::filesystem::temp_directory_path() / "gh_state_bench";
    std::filesystem::create_directories(folder);
    path = (folder / "gameData.dat").string();
    eng::Log::SetStderr(false);
  }
  ~SaveFolder() { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
  std::string path;
};

// A live service over a played tree, as the game has it.
struct LiveService : SaveFolder {
  LiveService() {
    eng::World::Reset();
    Persistent::ResetForTests();
    eng::App::SetDataFolder(folder.string());
    eng::App::SetAssetsFolder(GH_SOURCE_ASSETS);
    service = eng::SceneManager::Instance().Root().AddChild<Persistent>();
    service->Data() = PlayedTree();
    service->SavePlayerData();
  }
  ~LiveService() {
    eng::World::Reset();
    Persistent::ResetForTests();
  }
  Persistent* service = nullptr;
};

// What a save costs the frame thread: the tree enciphered and handed to the
// background writer (wall time, so any wait for the disk would show).
void BM_SavePlayerData(benchmark::State& state) {
  LiveService live;
  for (auto _ : state) live.service->SavePlayerData();
  eng::Files::WaitForWrites();
}
BENCHMARK(BM_SavePlayerData)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A save until it is on the disk: the frame thread's part, then the writer's
// temporary file, fsync and rename.
void BM_SavePlayerDataUntilSynced(benchmark::State& state) {
  LiveService live;
  for (auto _ : state) {
    live.service->SavePlayerData();
    eng::Files::WaitForWrites();
  }
}
BENCHMARK(BM_SavePlayerDataUntilSynced)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_AtomicWriteOfTheSameBytes(benchmark::State& state) {
  SaveFolder save;
  const std::string line = SaveFile::Encode(PlayedTree());
  for (auto _ : state) eng::Files::WriteAtomic(save.path, line);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_AtomicWriteOfTheSameBytes)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SerializeAndEncrypt(benchmark::State& state) {
  const GameData tree = PlayedTree();
  for (auto _ : state) benchmark::DoNotOptimize(Encryptor::Encrypt(Encryptor::Serialize(tree)));
}
BENCHMARK(BM_SerializeAndEncrypt)->Unit(benchmark::kMicrosecond);

void BM_LoadPlayerData(benchmark::State& state) {
  LiveService live;
  for (auto _ : state) live.service->LoadPlayerData();
}
BENCHMARK(BM_LoadPlayerData)->Unit(benchmark::kMicrosecond);

}  // namespace
