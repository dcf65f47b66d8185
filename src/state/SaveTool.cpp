/*
 * Converts a save line to XML and back for a command, reporting through the streams it is given.
 * Both directions pass through a GameData tree, so the output is the game's own rendering of what
 * was parsed and not a copy of the input's layout.
 */
#include "state/SaveTool.h"

#include <algorithm>
#include <ostream>

#include "engine/core/Files.h"
#include "state/Encryptor.h"
#include "state/SaveFile.h"

namespace {

// The reason goes out as one line whatever the XML parser said.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

}  // namespace

int SaveTool::Decode(const std::string& file, std::ostream& out, std::ostream& err) {
  std::string why;
  auto tree = SaveFile::Read(file, &why);
  if (!tree) {
    err << "cannot decode " << file << ": " << OneLine(why) << "\n";
    return 1;
  }
  out << Encryptor::Serialize(*tree) << "\n";
  return 0;
}

int SaveTool::Encode(const std::string& file, std::ostream& out, std::ostream& err) {
  // The whole file is read, since XML may span several lines, where a save file is its first line
  // alone.
  auto text = eng::Files::ReadAll(file);
  if (!text) {
    err << "cannot encode " << file << ": the file cannot be opened\n";
    return 1;
  }
  std::string why;
  auto tree = Encryptor::Deserialize<GameData>(*text, &why);
  if (!tree) {
    err << "cannot encode " << file << ": " << OneLine(why) << "\n";
    return 1;
  }
  out << SaveFile::Encode(*tree) << "\n";
  return 0;
}
