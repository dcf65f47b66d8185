/*
 * Feeds text written in the source to the CSV reader and to the comma-list helpers, so no fixture
 * file takes part. Each reader test calls CsvReader::Parse and checks one side of its result: the
 * cells, the line a row starts on, or the message left in the error string when no rows come back.
 * Good and bad texts sit in case tables, and a loop adds the case to the failure message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CsvReader.h"
#include "data/StringExtensions.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Drops the line numbers, so a parse result can be compared with a plain nested list of strings.
Rows CellsOf(const std::vector<CsvRow>& rows) {
  Rows cells;
  for (const auto& row : rows) cells.push_back(row.cells);
  return cells;
}

struct CsvCase {
  const char* name;
  std::string text;
  Rows cells;
};

TEST(CsvReader, ReadsQuotingAsRfc4180) {
  const std::vector<CsvCase> cases = {
      {"plain", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
      {"no final line end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
      {"crlf", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"empty cells kept", "a,,c\n,,\n", {{"a", "", "c"}, {"", "", ""}}},
      {"quoted comma", "\"x, y\",z\n", {{"x, y", "z"}}},
      {"doubled quote", "\"say \"\"hi\"\"\",z\n", {{"say \"hi\"", "z"}}},
      {"line break inside quotes", "\"two\nlines\",z\n", {{"two\nlines", "z"}}},
      {"quoted empty", "\"\",z\n", {{"", "z"}}},
      {"blank lines skipped", "a\n\n\nb\n", {{"a"}, {"b"}}},
      {"byte-order mark dropped", "\xEF\xBB\xBFId,x\n", {{"Id", "x"}}},
  };
  for (const auto& c : cases) {
    std::string error;
    auto rows = CsvReader::Parse(c.text, &error);
    // The assert ends the test on a refused text, because the next line dereferences rows.
    ASSERT_TRUE(rows) << c.name << ": " << error;
    EXPECT_EQ(CellsOf(*rows), c.cells) << c.name;
  }
}

TEST(CsvReader, RowsKnowTheLineTheyStartOn) {
  auto rows = CsvReader::Parse("h1,h2\n\"a\nb\",c\nd,e\n");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 3u);
  EXPECT_EQ((*rows)[0].line, 1);
  EXPECT_EQ((*rows)[1].line, 2);
  EXPECT_EQ((*rows)[2].line, 4);
}

TEST(CsvReader, MalformedQuotingNamesLineAndColumn) {
  struct Bad {
    std::string text;
    std::string where;
  };
  // The column counts cells, not characters: in x"y the stray quote is the second character but
  // lies in the first cell, hence column 1.
  const std::vector<Bad> cases = {
      {"a,b\n1,\"never closed\n", "2: column 2: "},
      {"a,b\nx\"y,2\n", "2: column 1: "},
      {"a,b\n1,\"q\"junk\n", "2: column 2: "},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(CsvReader::Parse(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
  }
}

TEST(StringExtensions, JoinsAndSplitsAtEveryComma) {
  using Utilities::StringExtensions;
  EXPECT_EQ(StringExtensions::ToListFromCSV("a,,b"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(StringExtensions::ToListFromCSV(",a,"), (std::vector<std::string>{"", "a", ""}));
  // Empty text gives no items at all, not one empty item.
  EXPECT_TRUE(StringExtensions::ToListFromCSV("").empty());
  EXPECT_TRUE(StringExtensions::ToListFromCSV(static_cast<const std::string*>(nullptr)).empty());

  EXPECT_EQ(StringExtensions::ToCSV(std::vector<std::string>{"only"}), "only");
  EXPECT_EQ(StringExtensions::ToCSV(std::vector<std::string>{"a", "", "b c"}), "a,,b c");
  EXPECT_EQ(StringExtensions::ToCSV(static_cast<const std::vector<std::string>*>(nullptr)), "");
  const std::vector<std::string> items{"x", "", "y"};
  EXPECT_EQ(StringExtensions::ToListFromCSV(StringExtensions::ToCSV(items)), items);
}

}  // namespace
