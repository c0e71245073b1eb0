// The journal: rows against a hand-made file, minutes, and safe appending.

#include "core/results/journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>

#include "core/results/log_retention.h"
#include "test_dir.h"
#include "test_time.h"
#include "write_limit.h"

namespace orvanto::results {
namespace {

using inspect::PaneVerdict;
using test::At;

// kNone is an undecided pass, which the minute accumulator does not count.
constexpr PaneVerdict kOk = PaneVerdict::kOk;
constexpr PaneVerdict kNg = PaneVerdict::kNg;
constexpr PaneVerdict kNone = PaneVerdict::kUndecided;

// What the window does with each pass of a pane: counters, minutes, and the
// journal rows they give, appended as they come.
class PaneJournal {
 public:
  // Each pane keeps its own counters and minutes, so both panes can append to one file.
  PaneJournal(PaneNumber pane, std::filesystem::path file) : pane_(pane), file_(std::move(file)) {}

  // The minute is handled first, so a pass that starts a new minute writes the old minute's row
  // before any event row that the same pass ends. The picture name is chosen when an NG event
  // starts, empty if no picture is logged, and is written with the event row when the event ends.
  void Pass(PaneVerdict verdict, double ms, TimePoint at, std::vector<int> codes = {}) {
    if (auto minute = minutes_.Add(verdict, Milliseconds(ms), at))
      Append(JournalMinuteRow(*minute, pane_));
    const PassOutcome o = counters_.Add(verdict, Milliseconds(ms), at, codes);
    if (o.startedEvent) picture_ = o.logPicture ? NgPictureName(at, pane_) : "";
    if (o.endedEvent) Append(JournalEventRow(*o.endedEvent, pane_, picture_));
  }

 private:
  // In a void helper, ASSERT_TRUE returns only from this helper; the test goes on.
  void Append(const std::string& row) { ASSERT_TRUE(AppendJournal(file_, row)); }

  PaneNumber pane_;
  std::filesystem::path file_;
  PaneCounters counters_;
  MinuteAccumulator minutes_;
  // Holds the chosen name from the start of an event until its row is written.
  std::string picture_;
};

class Journal : public test::TempDirTest {
 protected:
  static std::string ExpectedFile(const char* name) {
    // The hand-made expected file sits under the test data folder.
    const auto path = std::filesystem::path(ORVANTO_TEST_DATA_DIR) / "results" / name;
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    return ReadAll(path);
  }
};

TEST_F(Journal, ScriptedPassesGiveTheHandMadeFile) {
  // Into a folder that does not exist yet.
  const auto file = dir() / "Log" / "Line 7" / "journal.csv";
  PaneJournal upper(kUpperPane, file), lower(kLowerPane, file);
  upper.Pass(kOk, 10, At(8, 9, 27));
  // Codes are per frame: {2, 0, 0} means frame 1 failed with code 2.
  upper.Pass(kNg, 12, At(8, 9, 28, 123), {2, 0, 0});
  upper.Pass(kNone, 900, At(8, 9, 28, 500));
  upper.Pass(kNg, 15, At(8, 9, 28, 800), {0, 0, 5});
  upper.Pass(kNg, 13, At(8, 9, 29, 456), {2, 0, 1});
  upper.Pass(kOk, 11, At(8, 9, 30));
  upper.Pass(kOk, 14, At(8, 9, 31));
  // The minute still open at the end is never flushed, so its row is not in the file.
  upper.Pass(kOk, 1, At(8, 10, 0, 500));  // a new minute: the last one's row
  // An event over midnight, in the minute before it and the one after.
  lower.Pass(kNg, 7, At(23, 59, 59, 999), {0, 1});
  lower.Pass(kNg, 8, At(0, 0, 0, 0, 14), {4});
  lower.Pass(kOk, 9, At(0, 0, 1, 0, 14), {0, 0});
  EXPECT_EQ(ReadAll(file), ExpectedFile("journal_expected.csv"));
}

TEST(JournalRows, FileNamePerLocalDay) {
  const struct {
    TimePoint at;
    const char* name;
  } cases[] = {
      {At(0, 0, 0), "journal-2026-12-13.csv"},
      {At(23, 59, 59, 999), "journal-2026-12-13.csv"},
      {At(0, 0, 0, 0, 14), "journal-2026-12-14.csv"},
      {At(12, 0, 0, 0, 1), "journal-2026-12-01.csv"},
  };
  for (const auto& c : cases) EXPECT_EQ(JournalFileName(c.at), c.name);
}

// Frames are numbered from 1 in the order of the codes, and zero codes are left out, so no codes,
// or only zeros, give an empty text.
TEST(JournalRows, FrameCodesNameTheFailedFramesOnly) {
  const struct {
    std::vector<int> codes;
    const char* text;
  } cases[] = {
      {{}, ""}, {{0, 0}, ""}, {{2}, "F1:2"}, {{0, 4, 0, 63}, "F2:4;F4:63"}, {{1, 1}, "F1:1;F2:1"},
  };
  for (const auto& c : cases) EXPECT_EQ(FrameCodesText(c.codes), c.text);
}

TEST(JournalRows, HeaderAndAQuotedPictureName) {
  EXPECT_EQ(JournalHeader(), "kind,pane,start,end,passes,ok,ng,median_ms,frame_codes,picture\r\n");
  // Event rows leave ok, ng and median empty, and the picture name gets CSV quoting.
  const NgEvent e{At(1, 2, 3, 4), At(1, 2, 3, 5), 1, {}};
  EXPECT_EQ(JournalEventRow(e, kLowerPane, "odd,\"name\".png"),
            "event,2,2026-12-13T01:02:03.004,2026-12-13T01:02:03.005,1,,,,,"
            "\"odd,\"\"name\"\".png\"\r\n");
}

// Add returns a summary only when a judged pass falls outside the current minute. Undecided passes
// are not counted, and on their own they produce no minute.
TEST(MinuteAccumulator, OneSummaryPerMinuteWithJudgedPasses) {
  MinuteAccumulator minutes;
  EXPECT_FALSE(minutes.Flush());
  EXPECT_FALSE(minutes.Add(kNone, Milliseconds(5), At(9, 0, 0)));
  EXPECT_FALSE(minutes.Flush());  // nothing judged: no minute

  // 9:00:59.999 is still in the 9:00 minute. The summary holds this OK pass only, because the
  // undecided pass at 9:00 was dropped.
  EXPECT_FALSE(minutes.Add(kOk, Milliseconds(3), At(9, 0, 59, 999)));
  std::optional<MinuteSummary> done = minutes.Add(kNg, Milliseconds(5), At(9, 1, 0));
  ASSERT_TRUE(done);
  EXPECT_EQ(done->start, At(9, 0, 0));
  EXPECT_EQ(done->passes, 1);
  EXPECT_EQ(done->ok, 1);
  EXPECT_EQ(done->medianMs, 3);

  // The clock set back: a minute of its own, the one before is given.
  done = minutes.Add(kOk, Milliseconds(1), At(8, 30, 0));
  ASSERT_TRUE(done);
  EXPECT_EQ(done->start, At(9, 1, 0));
  EXPECT_EQ(done->ng, 1);

  minutes.Add(kNg, Milliseconds(2), At(8, 30, 10));
  minutes.Add(kNg, Milliseconds(9), At(8, 30, 20));
  done = minutes.Flush();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->start, At(8, 30, 0));
  EXPECT_EQ(done->passes, 3);
  EXPECT_EQ(done->ok, 1);
  EXPECT_EQ(done->ng, 2);
  // The median of 2, 1 and 9 ms is 2.
  EXPECT_EQ(done->medianMs, 2);
  EXPECT_FALSE(minutes.Flush());
  // The end is the start plus one minute, and the median is written with one decimal.
  EXPECT_EQ(JournalMinuteRow(*done, kUpperPane),
            "minute,1,2026-12-13T08:30:00.000,2026-12-13T08:31:00.000,3,1,2,2.0,,\r\n");
}

// The header is written only to a new or empty file. A non-empty file is appended to without its
// content being checked.
TEST_F(Journal, AppendingAddsTheHeaderOnlyToANewOrEmptyFile) {
  const auto file = dir() / "journal.csv";
  ASSERT_TRUE(AppendJournal(file, "a\r\n"));
  ASSERT_TRUE(AppendJournal(file, "b\r\n"));
  EXPECT_EQ(ReadAll(file), JournalHeader() + "a\r\nb\r\n");

  const auto empty = dir() / "empty.csv";
  WriteAll(empty, "");
  ASSERT_TRUE(AppendJournal(empty, "c\r\n"));
  EXPECT_EQ(ReadAll(empty), JournalHeader() + "c\r\n");

  const auto kept = dir() / "kept.csv";
  WriteAll(kept, "earlier\r\n");
  ASSERT_TRUE(AppendJournal(kept, "d\r\n"));
  EXPECT_EQ(ReadAll(kept), "earlier\r\nd\r\n");
}

TEST_F(Journal, AFailedAppendIsReportedAndLeavesTheFileAsItWas) {
  const auto file = dir() / "journal.csv";
  ASSERT_TRUE(AppendJournal(file, "first row\r\n"));
  const std::string before = ReadAll(file);
  Status st;
  {
    // Room for part of the new row only, as on a disk that fills up.
    test::FileSizeLimit limit(before.size() + 4);
    st = AppendJournal(file, "second row\r\n");
  }
  EXPECT_EQ(st.code(), StatusCode::FileCreateFailed);
  // The detail is the path followed by the system's error text.
  EXPECT_EQ(st.detail(), file.string() + ": File too large");
  EXPECT_EQ(ReadAll(file), before);
}

TEST_F(Journal, PlacesThatCannotHoldTheJournalAreReported) {
  WriteAll(dir() / "plain", "x");
  std::filesystem::create_directory(dir() / "folder.csv");
  // /dev/null exists but is not a regular file, so it is refused like the other two places.
  const struct {
    std::filesystem::path file;
    std::string detailEnd;
  } cases[] = {
      {dir() / "plain" / "journal.csv", "Not a directory"},  // the folder is a file
      {dir() / "folder.csv", "Is a directory"},
      {"/dev/null", "not a regular file"},
  };
  for (const auto& c : cases) {
    const Status st = AppendJournal(c.file, "row\r\n");
    EXPECT_EQ(st.code(), StatusCode::FileCreateFailed) << c.file;
    EXPECT_TRUE(st.detail().ends_with(c.detailEnd)) << st.detail();
  }
  // The file that stands where a folder is expected is left unchanged.
  EXPECT_EQ(ReadAll(dir() / "plain"), "x");
}

}  // namespace
}  // namespace orvanto::results
