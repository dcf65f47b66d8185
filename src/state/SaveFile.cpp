/*
 * Turns the save tree into one enciphered line and back. Writing serializes and then encrypts, and
 * reading undoes the two steps in reverse order. Both ways of writing encode the tree on the
 * calling thread, so the background writer is handed a finished line and not the tree.
 */
#include "state/SaveFile.h"

#include "engine/core/Files.h"
#include "state/Encryptor.h"

std::string SaveFile::Encode(const GameData& tree) { return Encryptor::Encrypt(Encryptor::Serialize(tree)); }

std::optional<GameData> SaveFile::Decode(const std::string& line, std::string* error) {
  // The reason is gathered locally because the caller may pass no string; it is copied out only on
  // failure.
  std::string why;
  auto xml = Encryptor::Decrypt(line, &why);
  if (!xml) {
    if (error) *error = why;
    return std::nullopt;
  }
  auto tree = Encryptor::Deserialize<GameData>(*xml, &why);
  if (!tree) {
    if (error) *error = why;
    return std::nullopt;
  }
  return tree;
}

std::optional<GameData> SaveFile::Read(const std::string& path, std::string* error) {
  auto line = eng::Files::ReadFirstLine(path);
  if (!line) {
    if (error) *error = "the file cannot be opened";
    return std::nullopt;
  }
  return Decode(*line, error);
}

void SaveFile::Write(const std::string& path, const GameData& tree) { eng::Files::WriteAtomic(path, Encode(tree)); }

void SaveFile::WriteInBackground(const std::string& path, const GameData& tree) {
  eng::Files::WriteAtomicInBackground(path, Encode(tree));
}
