// The save data's life on disk: writing it (at once during start-up, in the
// background in play), reading it back, checking the tree after each, and
// setting an unreadable file aside without ever writing over somebody's
// progress. The rules that change the data are in Persistent.cpp.
#include "state/Persistent.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "state/SaveFile.h"
#include "state/SaveRepair.h"
#include "state/SaveStore.h"

namespace {

std::string Markup(std::string_view colour, std::string_view text) {
  return "<color=" + std::string(colour) + ">" + std::string(text) + "</color>";
}

constexpr int kVerifyAttempts = 3;

}  // namespace

std::string Persistent::TakeStartupNotice() { return std::exchange(_startupNotice, std::string()); }

void Persistent::NoteSaveFailure(const std::string& why) {
  eng::Log::Error("The save file could not be written: " + why);
  if (std::exchange(_saveFailureNoted, true)) return;
  if (!_startupNotice.empty()) return;
  _startupNotice =
      "Your progress cannot be saved: the game's data folder cannot be written (it may be full or read-only). "
      "The game goes on, but nothing is kept.";
}

// The file is somebody's progress: it is renamed, never overwritten, and only
// the newest few copies are kept so a broken file cannot fill the folder.
void Persistent::MoveUnreadableSaveAside(const std::string& why) {
  namespace fs = std::filesystem;
  const fs::path file(_dataFilePath);
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const std::string prefix = file.filename().string() + ".unreadable-";

  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::string name = prefix + stamp;
  std::error_code ec;
  for (int n = 1; fs::exists(folder / name, ec) && n < 100; ++n) name = prefix + stamp + "-" + std::to_string(n);

  fs::rename(file, folder / name, ec);
  if (ec) {
    _savingBlockedBy = "the unreadable save could not be moved aside (" + ec.message() + ")";
    eng::Log::Error("Could not load GameData from " + _dataFilePath + ": " + why + "; it could not be renamed (" +
                    ec.message() + "), so the game will not save over it");
    _startupNotice = "Your previous save could not be read and could not be set aside. "
                     "It was left untouched; the game goes on without saving.";
    return;
  }
  eng::Log::Error("Could not load GameData from " + _dataFilePath + ": " + why + "; the file was kept as " +
                  (folder / name).string());
  _startupNotice = "Your previous save could not be read; a copy was kept as " + name + ".";

  std::vector<std::string> copies;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string other = it->path().filename().string();
    if (other.starts_with(prefix)) copies.push_back(other);
  }
  // The stamps sort by time; a same-second copy's "-n" sorts after its first.
  std::sort(copies.begin(), copies.end(), [&](const std::string& a, const std::string& b) {
    const std::string ka = a.substr(prefix.size()), kb = b.substr(prefix.size());
    if (ka.substr(0, 16) != kb.substr(0, 16)) return ka.substr(0, 16) > kb.substr(0, 16);
    if (ka.size() != kb.size()) return ka.size() > kb.size();
    return ka > kb;
  });
  for (std::size_t i = KeptUnreadableCopies; i < copies.size(); ++i) {
    std::error_code removeError;
    fs::remove(folder / copies[i], removeError);
    eng::Log::Info("Removed the old unreadable save copy " + copies[i]);
  }
}

void Persistent::SavePlayerData() {
  // Every rule that changes the data saves, so a fight saves many times: lines nobody
  // reads (a run with no log at all) are not composed.
  if (eng::Log::Heard()) eng::Log::Info(Markup("#fe5900", "------ SAVING Player data ------"));
  if (!_savingBlockedBy.empty()) {
    // The tree in memory is still checked, as after any save.
    eng::Log::Warning("Not saved: " + _savingBlockedBy);
    OnDataSavedOrLoaded.Invoke();
    return;
  }
  if (_store) {
    _store->Write(*_gameData);
  } else if (_startingUp) {
    // Before the first frame nothing waits on the disk, and a folder that takes no
    // saves is known in time for the title to say so.
    try {
      SaveFile::Write(_dataFilePath, *_gameData);
    } catch (const std::exception& error) {
      NoteSaveFailure(error.what());
      throw;
    }
  } else {
    // In play the disk never stalls a frame: a failure comes back on the frame
    // thread through the writer's event (see Awake).
    SaveFile::WriteInBackground(_dataFilePath, *_gameData);
  }
  OnDataSavedOrLoaded.Invoke();
}

void Persistent::LoadPlayerData() {
  eng::Log::Info(Markup("#5CAA52", "------ LOADING Player data ------"));
  if (_store) {
    std::string why;
    auto tree = _store->Read(&why);
    if (!tree) {
      eng::Log::Warning("Could not load GameData: " + why);
      return;
    }
    _gameData = std::make_unique<GameData>(std::move(*tree));
    _repairOnCheck = true;
    OnDataSavedOrLoaded.Invoke();
    _repairOnCheck = false;
    return;
  }
  if (!eng::Files::Exists(_dataFilePath)) {
    eng::Log::Warning("Could not load GameData");
    return;
  }
  std::string why;
  const auto line = eng::Files::ReadFirstLine(_dataFilePath);
  if (!line) {
    // Permissions or an I/O error may pass; the progress in the file must
    // outlive this run, so nothing is written over it.
    const int error = errno;
    why = error != 0 ? std::strerror(error) : "it cannot be read";
    _savingBlockedBy = "the save file could not be opened (" + why + ")";
    eng::Log::Error("Could not open GameData at " + _dataFilePath + " (" + why +
                    "); the game goes on without saving so the file stays as it is");
    _startupNotice = "Your save could not be opened (" + why +
                     "). It was left untouched; the game goes on without saving.";
    return;
  }
  auto tree = SaveFile::Decode(*line, &why);
  if (!tree) {
    MoveUnreadableSaveAside(why);
    return;
  }
  _gameData = std::make_unique<GameData>(std::move(*tree));
  // The file could be read after all: it is the live tree now, and saving it is safe again.
  _savingBlockedBy.clear();
  // Only a tree read from disk can bring values the rules never produce.
  _repairOnCheck = true;
  OnDataSavedOrLoaded.Invoke();
  _repairOnCheck = false;
}

std::optional<GameData> Persistent::ReadSavedData(std::string* error) const {
  if (_store) return _store->Read(error);
  return SaveFile::Read(_dataFilePath, error);
}

void Persistent::ResetPlayerData() {
  if (_store) {
    _store->Remove();
  } else if (_savingBlockedBy.empty() && eng::Files::Exists(_dataFilePath)) {
    eng::Files::Delete(_dataFilePath);
  }
  _gameData = std::make_unique<GameData>();
  SavePlayerData();
}

void Persistent::VerifyData() {
  // Taken at once: a reset inside this check saves and checks again, and that
  // check follows a save, not a load.
  const bool repair = std::exchange(_repairOnCheck, false);
  if (attampts <= 0) {
    eng::Log::Error("Data verification attempts are exausted");
    return;
  }
  --attampts;
  if (!_gameData) {
    ResetPlayerData();
    eng::Log::Info(Markup("#0B610B", "Could not Load the gamne!"));
    return;
  }
  if (repair) RepairData();
  // The report follows every save; with nobody reading the log it is not composed.
  if (eng::Log::Heard()) {
    const PlayerData& player = _gameData->D_Player;
    auto report = [](const std::string& line) { eng::Log::Info(Markup("#5758b4", line)); };
    report("------ Verifying Player data ------");
    report("playerPotions: " + std::to_string(player.D_PlayerPotions));
    report("cureDebuffPotions: " + std::to_string(player.D_PlayerTonics));
    report("playerCoins: " + std::to_string(player.D_PlayerCoins));
    report("playerAttackDamage: " + std::to_string(player.D_PlayerAttack));
    report("playerDefense: " + std::to_string(player.D_PlayerDefense));
    report("playerTeleportStones: " + std::to_string(player.D_PlayerStones));
    report("------ Player data report end ------");
  }
  attampts = kVerifyAttempts;
  OnDataVerified.Invoke();
}

void Persistent::RepairData() { SaveRepair::Repair(*_gameData); }
