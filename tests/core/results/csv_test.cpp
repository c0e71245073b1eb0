// The journal's CSV: quoting on the way out, a full reader on the way back.

#include "core/results/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvanto::results {
namespace {

using Fields = std::vector<std::string>;

// A field is quoted only when it holds a comma, a quote, CR or LF, and each quote inside it is
// doubled. The colons and semicolons of frame-code text pass bare.
TEST(CsvField, QuotesOnlyWhatNeedsItAndDoublesQuotes) {
  const struct {
    std::string text, expected;
  } cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"F1:2;F3:4", "F1:2;F3:4"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"lf\nonly", "\"lf\nonly\""},
      {"cr\ronly", "\"cr\ronly\""},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvField(c.text), c.expected) << c.text;
}

// Empty fields stay empty between commas. A record ends in CRLF even when it is one empty field.
TEST(CsvRecord, JoinsWithCommasAndEndsWithCrLf) {
  EXPECT_EQ(CsvRecord(Fields{"a", "", "b,c"}), "a,,\"b,c\"\r\n");
  EXPECT_EQ(CsvRecord(Fields{""}), "\r\n");
}

TEST(ParseCsv, ReadsRecordsWithQuotedCommasQuotesAndLineBreaks) {
  const struct {
    std::string text;
    std::vector<Fields> rows;
    std::vector<int> lines;
  } cases[] = {
      {"", {}, {}},
      {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"a\rb\r", {{"a"}, {"b"}}, {1, 2}},
      {"a,,\r\n", {{"a", "", ""}}, {1}},
      {"\r\nx\r\n", {{""}, {"x"}}, {1, 2}},
      {"\"a,b\",c\r\n", {{"a,b", "c"}}, {1}},
      {"\"say \"\"hi\"\"\"\r\n", {{"say \"hi\""}}, {1}},
      {"\"\"\r\n", {{""}}, {1}},
      {"\"two\r\nlines\",x\r\nnext\r\n", {{"two\r\nlines", "x"}, {"next"}}, {1, 3}},
      {"\"lf\nin\nit\"\nz", {{"lf\nin\nit"}, {"z"}}, {1, 4}},
      {"\"cr\ronly\"\rnext\r", {{"cr\ronly"}, {"next"}}, {1, 3}},
  };
  for (const auto& c : cases) {
    std::vector<CsvRow> rows;
    ASSERT_TRUE(ParseCsv(c.text, rows)) << c.text;
    ASSERT_EQ(rows.size(), c.rows.size()) << c.text;
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].fields, c.rows[i]) << c.text << " row " << i;
      EXPECT_EQ(rows[i].line, c.lines[i]) << c.text << " row " << i;
    }
  }
}

TEST(ParseCsv, WhatItWritesReadsBack) {
  const Fields fields = {"", "a,b", "\"q\"", "x\r\ny", "end"};
  std::vector<CsvRow> rows;
  ASSERT_TRUE(ParseCsv(CsvRecord(fields) + CsvRecord(fields), rows));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].fields, fields);
  EXPECT_EQ(rows[1].fields, fields);
  EXPECT_EQ(rows[1].line, 3);
}

TEST(ParseCsv, MalformedTextNamesTheLine) {
  const struct {
    std::string text, detail;
    size_t rowsBefore;
  } cases[] = {
      {"a,b\r\nc\"d\r\n", "line 2: quote inside an unquoted field", 1},
      {"a\r\n\"open,\r\nstill open\r\n", "line 2: quoted field not closed", 1},
      {"\"a\"b\r\n", "line 1: text after a closing quote", 0},
      {"x\n\"multi\nline\"y\n", "line 3: text after a closing quote", 1},
  };
  for (const auto& c : cases) {
    std::vector<CsvRow> rows;
    const Status st = ParseCsv(c.text, rows);
    EXPECT_EQ(st.code(), StatusCode::FormatError) << c.text;
    EXPECT_EQ(st.detail(), c.detail) << c.text;
    EXPECT_EQ(rows.size(), c.rowsBefore) << c.text;
  }
}

}  // namespace
}  // namespace orvanto::results
