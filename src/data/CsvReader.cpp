/*
 * Splits a whole text into rows of cells in one forward pass. Each turn of the main loop takes
 * either a complete quoted cell or a single unquoted character, and the endCell and endRow lambdas
 * move finished text into the row and the finished row into the result. The first quoting error
 * abandons the parse, so no partial rows are returned.
 */
#include "data/CsvReader.h"

namespace {

void Fail(std::string* error, int line, int column, std::string_view reason) {
  if (error) *error = std::to_string(line) + ": column " + std::to_string(column) + ": " + std::string(reason);
}

// An empty line still produces one empty cell, which is how it is recognised; a line holding just
// "" counts as blank too.
bool RowIsBlank(const CsvRow& row) { return row.cells.size() == 1 && row.cells[0].empty(); }

}  // namespace

std::optional<std::vector<CsvRow>> CsvReader::Parse(std::string_view text, std::string* error) {
  // Drops a UTF-8 byte order mark, which would otherwise become part of the first cell.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  std::vector<CsvRow> rows;
  CsvRow row;
  std::string cell;
  int line = 1;
  int column = 1;  // cell number within the row, for messages
  bool rowStarted = false;
  row.line = 1;

  auto endCell = [&] {
    row.cells.push_back(std::move(cell));
    // A moved-from string has unspecified content, and the opening-quote test relies on the cell
    // being empty.
    cell.clear();
    ++column;
  };
  auto endRow = [&] {
    endCell();
    if (!RowIsBlank(row)) rows.push_back(std::move(row));
    row = CsvRow{};
    column = 1;
    rowStarted = false;
  };

  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    if (!rowStarted) {
      row.line = line;
      rowStarted = true;
    }
    char c = text[i];
    if (c == '"' && cell.empty()) {
      // Quoted cell: runs to the closing quote, doubled quotes stand for one.
      const int startLine = line;
      ++i;
      bool closed = false;
      while (i < n) {
        char q = text[i];
        if (q == '"') {
          // A doubled quote must be tested before the closing one: "a""b" reads as a"b.
          if (i + 1 < n && text[i + 1] == '"') {
            cell.push_back('"');
            i += 2;
            continue;
          }
          closed = true;
          ++i;
          break;
        }
        if (q == '\n') ++line;
        cell.push_back(q);
        ++i;
      }
      if (!closed) {
        Fail(error, startLine, column, "quoted cell is never closed");
        return std::nullopt;
      }
      // Steps over the CR of a CRLF so that the line feed ends the row.
      if (i < n && text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
      if (i < n && text[i] != ',' && text[i] != '\n') {
        Fail(error, line, column, "text after the closing quote of a cell");
        return std::nullopt;
      }
      // The separator or line end is handled by the next pass.
      if (i >= n) break;
      if (text[i] == ',') {
        endCell();
        ++i;
      } else {
        endRow();
        ++line;
        ++i;
      }
      // A quoted empty cell must not look like an unquoted one to the next quote check.
      continue;
    }
    if (c == ',') {
      endCell();
      ++i;
    } else if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
      ++i;
    } else if (c == '\n') {
      endRow();
      ++line;
      ++i;
    } else if (c == '"') {
      Fail(error, line, column, "quote inside an unquoted cell");
      return std::nullopt;
    } else {
      cell.push_back(c);
      ++i;
    }
  }
  // Finishes a last row that has no line break; after a final line break nothing is pending and no
  // extra row appears.
  if (rowStarted) endRow();
  return rows;
}
