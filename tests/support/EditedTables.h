#pragma once
// Copies of the shipped tables with a few texts replaced, so a test can tune one
// enemy or skill without touching the real assets. A replacement whose text is
// not in its table fails the test: a silent miss would test the shipped numbers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

namespace support {

// Table file name -> (text to find, replacement); one table may take several.
using TableEdits = std::multimap<std::string, std::pair<std::string, std::string>>;

inline void WriteEditedTables(const std::filesystem::path& from, const std::filesystem::path& to,
                              const TableEdits& edits) {
  std::filesystem::create_directories(to);
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    auto range = edits.equal_range(entry.path().filename().string());
    for (auto it = range.first; it != range.second; ++it) {
      const auto at = content.find(it->second.first);
      EXPECT_NE(at, std::string::npos) << "no '" << it->second.first << "' in " << it->first;
      if (at != std::string::npos) content.replace(at, it->second.first.size(), it->second.second);
    }
    std::ofstream(to / entry.path().filename()) << content;
  }
}

}  // namespace support
