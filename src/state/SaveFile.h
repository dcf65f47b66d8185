#pragma once
// The save file on disk: one line of Base64, no line end, holding the
// enciphered XML of the whole tree.

#include <optional>
#include <string>

#include "state/GameData.h"

class SaveFile {
 public:
  static constexpr const char* FileName = "gameData.dat";

  // The line the file holds for this tree.
  static std::string Encode(const GameData& tree);
  // The tree of a file's first line; nullopt and the reason when it cannot be
  // read, deciphered or parsed.
  static std::optional<GameData> Decode(const std::string& line, std::string* error = nullptr);

  static std::optional<GameData> Read(const std::string& path, std::string* error = nullptr);
  // Replaces the file as a whole (temporary file, flush, sync, rename): a
  // failed write leaves the previous file intact and throws eng::FileError.
  static void Write(const std::string& path, const GameData& tree);
  // The same replacement by the background writer: the tree is enciphered now and
  // written and synced off the frame thread (eng::Files::WriteAtomicInBackground).
  static void WriteInBackground(const std::string& path, const GameData& tree);
};
