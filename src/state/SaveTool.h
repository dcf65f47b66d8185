#pragma once
// `grimhollow save decode FILE` and `save encode FILE`: a save file to the XML
// the game writes, and such XML back to a save file's line.

#include <iosfwd>
#include <string>

class SaveTool {
 public:
  // Reads FILE as the game reads its save file and prints the tree as the
  // game's writer writes it. 0 on success; 1 with a one-line reason on `err`
  // and nothing on `out` when the file cannot be read.
  static int Decode(const std::string& file, std::ostream& out, std::ostream& err);
  // Reads FILE as XML the way the game reads the deciphered save and prints
  // the enciphered line. Same results as Decode.
  static int Encode(const std::string& file, std::ostream& out, std::ostream& err);
};
