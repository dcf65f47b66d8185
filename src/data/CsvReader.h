#pragma once
// Designer tables are comma-separated text (RFC 4180): a cell holding a comma,
// a quote or a line break is quoted, and a quote inside it is doubled.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CsvRow {
  int line = 0;  // line of the file on which the row starts (1-based)
  std::vector<std::string> cells;
};

class CsvReader {
 public:
  // Every non-blank row in file order. Malformed quoting gives nullopt and, in
  // `error`, the line and column where reading stopped, as "LINE: column N: reason".
  static std::optional<std::vector<CsvRow>> Parse(std::string_view text, std::string* error = nullptr);
};
