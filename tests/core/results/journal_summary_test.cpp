// Totals per day and pane from journal text, and the faults it refuses.

#include "core/results/journal_summary.h"

#include <gtest/gtest.h>

#include "core/results/journal.h"
#include "test_dir.h"

namespace orvanto::results {
namespace {

const std::string kHeader = "kind,pane,start,end,passes,ok,ng,median_ms,frame_codes,picture\r\n";

// Minute rows add their passes, ok and ng to the day and pane of their start, and each event row
// adds one NG event. A pane-2 minute that ends at midnight counts for the day on which it starts.
// The quoted picture field, which holds a comma and a CRLF, is read as one field.
TEST(JournalSummary, AddsMinutesAndCountsEventsPerDayAndPane) {
  const std::string text =
      kHeader +
      "minute,1,2026-12-13T08:09:00.000,2026-12-13T08:10:00.000,6,3,3,12.5,,\r\n"
      "event,1,2026-12-13T08:09:28.123,2026-12-13T08:09:29.456,3,,,,\"F1:2;F3:5\","
      "\"a,b\r\nc.png\"\r\n"
      "minute,1,2026-12-13T08:10:00.000,2026-12-13T08:11:00.000,10,10,0,9.0,,\r\n"
      "minute,2,2026-12-13T23:59:00.000,2026-12-14T00:00:00.000,1,0,1,7.0,,\r\n"
      "event,2,2026-12-13T23:59:59.999,2026-12-14T00:00:00.000,2,,,,F1:4,\r\n"
      "minute,2,2026-12-14T00:00:00.000,2026-12-14T00:01:00.000,4,3,1,7.0,,\r\n"
      "event,1,2026-12-14T00:00:30.000,2026-12-14T00:00:30.000,1,,,,,\r\n";
  JournalTotals totals;
  ASSERT_TRUE(AddJournalText(text, totals));
  // A second file with one more minute of pane 1.
  ASSERT_TRUE(AddJournalText(
      kHeader + "minute,1,2026-12-13T09:00:00.000,2026-12-13T09:01:00.000,6,3,3,12.5,,\r\n",
      totals));
  using Key = std::pair<std::string, int>;
  // Two panes on each of two days give four keys.
  ASSERT_EQ(totals.size(), 4u);
  const DayPaneTotals& a = totals.at(Key{"2026-12-13", 1});
  // Totals build up across calls: 6 + 10 passes from the first text and 6 from the second.
  EXPECT_EQ(a.passes, 16 + 6);
  EXPECT_EQ(a.ok, 13 + 3);
  EXPECT_EQ(a.ng, 3 + 3);
  EXPECT_EQ(a.ngEvents, 1);
  // NgRate is ng over passes: 6 / 22.
  EXPECT_DOUBLE_EQ(a.NgRate(), 6.0 / 22.0);
  const DayPaneTotals& b = totals.at(Key{"2026-12-13", 2});
  EXPECT_EQ(b.passes, 1);
  EXPECT_EQ(b.ngEvents, 1);
  // An event after midnight with no minute rows makes a day with zero passes, and its NgRate is 0
  // instead of a division by zero.
  const DayPaneTotals& c = totals.at(Key{"2026-12-14", 1});  // an event without minutes
  EXPECT_EQ(c.passes, 0);
  EXPECT_EQ(c.ngEvents, 1);
  EXPECT_EQ(c.NgRate(), 0.0);
  EXPECT_EQ(totals.at(Key{"2026-12-14", 2}).ng, 1);
}

TEST(JournalSummary, TheJournalsOwnRowsReadBack) {
  // Rows made by the journal's own writers must read back, and kLowerPane is written as pane 2.
  const NgEvent e{std::chrono::system_clock::time_point{}, {}, 4, {0, 6}};
  MinuteSummary m{std::chrono::system_clock::time_point{}, 5, 4, 1, 3.25};
  JournalTotals totals;
  ASSERT_TRUE(AddJournalText(
      JournalHeader() + JournalEventRow(e, kLowerPane, "p,q.png") + JournalMinuteRow(m, kLowerPane),
      totals));
  ASSERT_EQ(totals.size(), 1u);
  EXPECT_EQ(totals.begin()->first.second, 2);
  EXPECT_EQ(totals.begin()->second.passes, 5);
  EXPECT_EQ(totals.begin()->second.ngEvents, 1);
}

TEST(JournalSummary, FaultsNameTheLineAndChangeNothing) {
  const std::string minute = "minute,1,2026-12-13T08:09:00.000,x,6,3,3,1.0,,\r\n";
  const struct {
    std::string text, detail;
  } cases[] = {
      {"", "line 1: no header"},
      {"kind,pane\r\n", "line 1: not a journal header"},
      {minute, "line 1: not a journal header"},
      {kHeader + minute + "minute,1\r\n", "line 3: 2 fields, not 10"},
      {kHeader + "minute,3,2026-12-13T08:09:00.000,,1,1,0,1.0,,\r\n", "line 2: pane '3'"},
      {kHeader + "minute,1,2026-12-13 08:09,,1,1,0,1.0,,\r\n", "line 2: start '2026-12-13 08:09'"},
      {kHeader + "total,1,2026-12-13T08:09:00.000,,1,1,0,1.0,,\r\n", "line 2: kind 'total'"},
      {kHeader + "minute,1,2026-12-13T08:09:00.000,,six,3,3,1.0,,\r\n", "line 2: passes 'six'"},
      {kHeader + "minute,1,2026-12-13T08:09:00.000,,6,-3,9,1.0,,\r\n", "line 2: ok '-3'"},
      {kHeader + "minute,1,2026-12-13T08:09:00.000,,6,3,,1.0,,\r\n", "line 2: ng ''"},
      {kHeader + "minute,1,2026-12-13T08:09:00.000,,6,3,4,1.0,,\r\n",
       "line 2: ok and ng do not add up to passes"},
      {kHeader + "event,1,2026-12-13T08:09:00.000,,,,,,,\r\n", "line 2: passes ''"},
      {kHeader + "event,1,2026-12-13T08:09:00.000,,1,,,,\"x\r\n\r\n\",\r\nminute,x\r\n",
       "line 5: 2 fields, not 10"},
      {kHeader + "event,1,2026-12-13T08:09:00.000,,1,,,,\"open\r\n",
       "line 2: quoted field not closed"},
      {kHeader + minute +
           "minute,1,2026-12-13T08:09:00.000,,9223372036854775807,0,9223372036854775807,1.0,,\r\n",
       "line 3: too many passes"},
  };
  // Each case starts from one unrelated entry of 7 passes. After a fault, the totals must be
  // exactly as they were before the call, so valid rows earlier in the same text are not kept
  // either.
  for (const auto& c : cases) {
    JournalTotals totals;
    totals[{"2026-01-01", 1}].passes = 7;
    const Status st = AddJournalText(c.text, totals);
    EXPECT_EQ(st.code(), StatusCode::FormatError) << c.text;
    EXPECT_EQ(st.detail(), c.detail) << c.text;
    ASSERT_EQ(totals.size(), 1u) << c.text;
    EXPECT_EQ(totals.begin()->second.passes, 7);
  }
}

class JournalFiles : public test::TempDirTest {};

// Only the two regular files named as daily journals are found, in name order. Other names, and a
// directory named like a journal, are skipped.
TEST_F(JournalFiles, FindsTheDailyFilesInNameOrder) {
  for (const char* name :
       {"journal-2026-12-14.csv", "journal-2026-12-13.csv", "notes.csv", "journal-x.txt"})
    WriteAll(dir() / name, "");
  std::filesystem::create_directory(dir() / "journal-dir.csv");
  std::filesystem::create_directory(dir() / "2026-12-13");
  std::vector<std::filesystem::path> files;
  ASSERT_TRUE(FindJournalFiles(dir(), files));
  EXPECT_EQ(files, (std::vector<std::filesystem::path>{dir() / "journal-2026-12-13.csv",
                                                       dir() / "journal-2026-12-14.csv"}));
  // A missing folder gives FileOpenFailed and leaves the list from the earlier call as it was.
  EXPECT_EQ(FindJournalFiles(dir() / "missing", files).code(), StatusCode::FileOpenFailed);
  EXPECT_EQ(files.size(), 2u);
}

}  // namespace
}  // namespace orvanto::results
