// The NG picture log: paths, writing, and pruning by size and age.

#include "core/results/log_retention.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <limits>
#include <set>

#include "test_dir.h"
#include "test_time.h"
#include "write_limit.h"

namespace orvanto::results {
namespace {

namespace fs = std::filesystem;
using test::At;

TEST(NgPicturePath, BuildsTheDayFolderAndTimedName) {
  fs::path path;
  // The path is log / set name / day folder / HHMMSS-mmm-paneN.png in local time, with
  // milliseconds padded to three digits (7 becomes 007). NgPictureName gives the part below the
  // set folder.
  ASSERT_TRUE(NgPicturePath("/p/Log", "Line 7", At(8, 9, 28, 123), kLowerPane, path));
  EXPECT_EQ(path, fs::path("/p/Log/Line 7/2026-12-13/080928-123-pane2.png"));
  // "..x" is allowed: only whole "." and ".." names, separators, an empty name and NUL are
  // refused.
  ASSERT_TRUE(NgPicturePath("/p/Log", "..x", At(23, 0, 5, 7, 1), kUpperPane, path));
  EXPECT_EQ(path, fs::path("/p/Log/..x/2026-12-01/230005-007-pane1.png"));
  EXPECT_EQ(NgPictureName(At(0, 0, 0), kUpperPane), "2026-12-13/000000-000-pane1.png");
}

TEST(NgPicturePath, RefusesSetNamesThatCouldLeaveTheLogFolder) {
  const std::string names[] = {
      "", ".", "..", "a/b", "/abs", "../up", "a\\b", "..\\up", std::string("a\0b", 3),
  };
  for (const std::string& name : names) {
    fs::path path = "untouched";
    // A refused name gives InvalidArgument and leaves both output paths as they were passed in.
    const Status st = NgPicturePath("/p/Log", name, At(8, 0, 0), kUpperPane, path);
    EXPECT_EQ(st.code(), StatusCode::InvalidArgument) << name;
    EXPECT_EQ(path, fs::path("untouched")) << name;
    fs::path folder = "untouched";
    EXPECT_FALSE(SetLogFolder("/p/Log", name, folder)) << name;
    EXPECT_EQ(folder, fs::path("untouched")) << name;
  }
}

class PictureLog : public test::TempDirTest {};

// WriteLogPicture creates the missing folders.
TEST_F(PictureLog, WritesIntoANewDayFolder) {
  const fs::path file = dir() / "Log" / "A" / "2026-12-13" / "080000-000-pane1.png";
  ASSERT_TRUE(WriteLogPicture(file, "PNG bytes"));
  EXPECT_EQ(ReadAll(file), "PNG bytes");
}

TEST_F(PictureLog, AFailedWriteIsReportedOnceAndLeavesNoFile) {
  const fs::path day = dir() / "Log" / "A" / "2026-12-13";
  const fs::path file = day / "080000-000-pane1.png";
  PictureLogSwitch log;
  Status st;
  {
    // The write fails after four bytes. Neither the picture nor its temporary file may remain in
    // the day folder.
    test::FileSizeLimit limit(4);  // the disk is full after four bytes
    st = WriteLogPicture(file, "a picture longer than four bytes");
  }
  EXPECT_EQ(st.code(), StatusCode::FileCreateFailed);
  EXPECT_EQ(st.detail(), file.string() + ": File too large");
  EXPECT_TRUE(fs::is_empty(day));  // neither the picture nor a temporary file

  // Report returns true only for a failure while the switch is open, and it closes the switch.
  // Later failures return false until Reopen, and Ok never returns true or closes it.
  EXPECT_TRUE(log.Report(st));  // the one message
  EXPECT_FALSE(log.open());
  EXPECT_FALSE(log.Report(st));  // no second one
  EXPECT_FALSE(log.Report(Status::Ok()));
  log.Reopen();
  EXPECT_TRUE(log.open());
  EXPECT_FALSE(log.Report(Status::Ok()));
  EXPECT_TRUE(log.open());
  EXPECT_TRUE(log.Report(st));
}

TEST_F(PictureLog, AFileInPlaceOfTheDayFolderIsReported) {
  fs::create_directories(dir() / "Log" / "A");
  WriteAll(dir() / "Log" / "A" / "2026-12-13", "not a folder");
  // A plain file where the day folder should be makes the write fail and is left as it was.
  const Status st = WriteLogPicture(dir() / "Log" / "A" / "2026-12-13" / "x.png", "p");
  EXPECT_EQ(st.code(), StatusCode::FileCreateFailed);
  EXPECT_EQ(ReadAll(dir() / "Log" / "A" / "2026-12-13"), "not a folder");
}

// A log with pictures and journals of known sizes and ages, a foreign file,
// links that lead out of it, and files outside it.
class PruneLogTest : public test::TempDirTest {
 protected:
  // File ages are set relative to this fixed time.
  const TimePoint now = At(12, 0, 0);

  // The first test calls TearDown and then SetUp for each case, so every case starts from this
  // same tree.
  void SetUp() override {
    test::TempDirTest::SetUp();
    log = dir() / "Log";
    outside = dir() / "outside";
    fs::create_directories(outside / "2026-01-01");
    Make(outside / "old.png", 100, 400);
    Make(outside / "2026-01-01" / "old.png", 100, 400);

    // Program files are pictures in day folders and journal CSVs directly under a set folder.
    // readme.txt and the picture under "notes" are not program files and stay.
    Make(log / "A" / "2026-11-01" / "010000-000-pane1.png", 100, 42 * 24);  // 42 days old
    Make(log / "A" / "2026-11-20" / "010000-000-pane2.png", 100, 23 * 24);
    Make(log / "A" / "2026-11-20" / "readme.txt", 5, 40 * 24);  // foreign: stays
    Make(log / "A" / "journal-2026-11-20.csv", 50, 23 * 24 - 1);
    Make(log / "A" / "2026-12-13" / "110000-000-pane1.png", 100, 1);
    Make(log / "A" / "notes" / "010000-000-pane1.png", 100, 50 * 24);  // not a day folder
    Make(log / "B" / "2026-10-01" / "010000-000-pane1.png", 100, 70 * 24);
    Make(log / "B" / "journal-2026-12-12.csv", 50, 24);
    // Links in the log's places lead to old files outside: never followed.
    fs::create_directory_symlink(outside, log / "C");
    fs::create_directory_symlink(outside / "2026-01-01", log / "B" / "2026-01-01");
    fs::create_symlink(outside / "old.png", log / "B" / "2026-10-01" / "020000-000-pane1.png");
  }

  // A file of `bytes` bytes modified `hoursOld` hours before `now`.
  void Make(const fs::path& file, size_t bytes, int hoursOld) {
    fs::create_directories(file.parent_path());
    WriteAll(file, std::string(bytes, 'x'));
    // In seconds: centuries do not fit the clock's nanoseconds.
    const std::int64_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count() -
        std::int64_t{hoursOld} * 3600;
    // Access and modification times are set to the same second. A negative hoursOld puts them in
    // the future.
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
  }

  // Every path under the test folder, links not followed, relative to it.
  std::set<std::string> Tree() const {
    // recursive_directory_iterator does not follow directory links by default, so a link appears
    // as one entry without its target's contents.
    std::set<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(dir());
         it != fs::recursive_directory_iterator(); ++it)
      paths.insert(it->path().lexically_relative(dir()).string());
    return paths;
  }

  fs::path log, outside;
};

TEST_F(PruneLogTest, RemovesTheOldestProgramFilesUntilWithinSizeAndAge) {
  // Program files, oldest first: B/2026-10-01 png (100, 70 days), A/2026-11-01 png (100, 42
  // days), A/2026-11-20 png (100, 23 days), A journal (50, 23 days less an hour),
  // B journal (50, a day), A/2026-12-13 png (100, an hour): 500 bytes.
  const std::set<std::string> untouched = {
      "outside",
      "outside/old.png",
      "outside/2026-01-01",
      "outside/2026-01-01/old.png",
      "Log",
      "Log/A",
      "Log/A/2026-11-20",
      "Log/A/2026-11-20/readme.txt",
      "Log/A/2026-12-13",
      "Log/A/notes",
      "Log/A/notes/010000-000-pane1.png",
      "Log/B",
      "Log/B/2026-01-01",
      "Log/B/2026-10-01",
      "Log/B/2026-10-01/020000-000-pane1.png",
      "Log/C",
  };
  const struct {
    const char* name;
    std::uint64_t maxBytes;
    int maxAgeDays;
    std::set<std::string> kept;  // besides `untouched`
    int removed;
    std::uint64_t bytesKept;
  } cases[] = {
      {"within both",
       500,
       100,
       {"Log/A/2026-11-01", "Log/A/2026-11-01/010000-000-pane1.png",
        "Log/A/2026-11-20/010000-000-pane2.png", "Log/A/journal-2026-11-20.csv",
        "Log/A/2026-12-13/110000-000-pane1.png", "Log/B/journal-2026-12-12.csv",
        "Log/B/2026-10-01/010000-000-pane1.png"},
       0,
       500},
      {"by age: older than 30 days",
       500,
       30,
       {"Log/A/2026-11-20/010000-000-pane2.png", "Log/A/journal-2026-11-20.csv",
        "Log/A/2026-12-13/110000-000-pane1.png", "Log/B/journal-2026-12-12.csv"},
       2,
       300},
      {"by size: 260 bytes",
       260,
       100,
       {"Log/A/journal-2026-11-20.csv", "Log/A/2026-12-13/110000-000-pane1.png",
        "Log/B/journal-2026-12-12.csv"},
       3,
       200},
      {"by size and age together",
       460,
       10,
       {"Log/A/2026-12-13/110000-000-pane1.png", "Log/B/journal-2026-12-12.csv"},
       4,
       150},
      {"nothing may stay", 0, 100, {}, 6, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    PruneReport report;
    // maxAge is given in hours and the report counts only program files.
    ASSERT_TRUE(PruneLog(log, c.maxBytes, std::chrono::hours(24 * c.maxAgeDays), now, &report));
    std::set<std::string> expected = untouched;
    expected.insert(c.kept.begin(), c.kept.end());
    EXPECT_EQ(Tree(), expected);
    EXPECT_EQ(report.filesRemoved, c.removed);
    EXPECT_EQ(report.bytesKept, c.bytesKept);
    // Removed and kept bytes always add up to the 500 bytes of program files.
    EXPECT_EQ(report.bytesRemoved, 500 - c.bytesKept);
  }
}

TEST_F(PruneLogTest, AgesLongerThanTheClockAndOddFileTimes) {
  // Past the clock's nanoseconds (2262), and a century old.
  Make(log / "A" / "2026-12-13" / "future.png", 1, -24 * 365 * 370);
  Make(log / "A" / "2026-12-13" / "past.png", 1, 24 * 365 * 100);
  // The largest possible age limit: no file is old enough to go.
  const std::chrono::seconds forever{std::numeric_limits<std::int64_t>::max()};
  PruneReport report;
  ASSERT_TRUE(PruneLog(log, 1000, forever, now, &report));
  EXPECT_EQ(report.filesRemoved, 0);
  // With a 90-year limit, only the century-old file goes; the future file is not treated as old.
  ASSERT_TRUE(PruneLog(log, 1000, std::chrono::hours(24 * 365 * 90), now, &report));
  EXPECT_EQ(report.filesRemoved, 1);
  EXPECT_FALSE(fs::exists(log / "A" / "2026-12-13" / "past.png"));
  EXPECT_TRUE(fs::exists(log / "A" / "2026-12-13" / "future.png"));
}

TEST_F(PruneLogTest, AMissingLogIsEmpty) {
  PruneReport report;
  // A missing log folder counts as empty and succeeds, with nothing removed.
  EXPECT_TRUE(PruneLog(dir() / "none", 0, std::chrono::hours(1), now, &report));
  EXPECT_EQ(report.filesRemoved, 0);
}

}  // namespace
}  // namespace orvanto::results
