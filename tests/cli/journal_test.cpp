// orvanto-cli journal summary: totals of hand-made journals, text and JSON,
// and its exit codes.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"
#include "test_dir.h"

namespace orvanto {
namespace {

namespace fs = std::filesystem;
using test::RunCli;

// The hand-made journals read by both summary tests. The malformed-journal test copies the file of
// the 13th from here so that its folder holds a good journal beside the bad one.
const fs::path kJournals = fs::path(ORVANTO_TEST_DATA_DIR) / "results" / "journal_line7";

TEST(CliJournalSummary, TotalsPerDayAndPaneAsATable) {
  // Worked out by hand. The event that starts at 23:59:59.999 on the 13th
  // is written in the file of the 14th and counts for the 13th.
  const auto r = RunCli({"journal", "summary", kJournals.string()});
  // ASSERT stops the test on a failed exit and prints stderr, before the output comparison would
  // report a less useful text difference.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Each row keeps passes = ok + ng (1997 + 3 = 2000, 1999 + 2 = 2001, 3 + 1 = 4). ng_rate is a
  // percentage with two decimals: 3 / 2000 is 0.15%, 2 / 2001 rounds to 0.10%, 1 / 4 is 25.00%.
  // Rows come by day, then by pane.
  EXPECT_EQ(r.out,
            "day         pane      passes          ok          ng   ng_rate  ng_events\n"
            "2026-12-13     1        2000        1997           3     0.15%          1\n"
            "2026-12-13     2        2001        1999           2     0.10%          2\n"
            "2026-12-14     2           4           3           1    25.00%          0\n");
}

TEST(CliJournalSummary, TotalsAsJson) {
  const auto r = RunCli({"journal", "summary", "--json", kJournals.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // JSON gives the same rows in the same order, but ng_rate is a fraction with seven decimals: 2 /
  // 2001 = 0.00099950... prints as 0.0009995.
  EXPECT_EQ(r.out,
            "{\"totals\": ["
            "{\"day\": \"2026-12-13\", \"pane\": 1, \"passes\": 2000, \"ok\": 1997, \"ng\": 3, "
            "\"ng_rate\": 0.0015000, \"ng_events\": 1}, "
            "{\"day\": \"2026-12-13\", \"pane\": 2, \"passes\": 2001, \"ok\": 1999, \"ng\": 2, "
            "\"ng_rate\": 0.0009995, \"ng_events\": 2}, "
            "{\"day\": \"2026-12-14\", \"pane\": 2, \"passes\": 4, \"ok\": 3, \"ng\": 1, "
            "\"ng_rate\": 0.2500000, \"ng_events\": 0}]}\n");
}

class CliJournalFolder : public test::TempDirTest {};

// An empty folder is not an error. The text form still prints its header line, and JSON prints an
// empty totals array. The second call also shows that --json is accepted after DIR.
TEST_F(CliJournalFolder, AnEmptyFolderHasNoTotals) {
  auto r = RunCli({"journal", "summary", dir().string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "day         pane      passes          ok          ng   ng_rate  ng_events\n");
  r = RunCli({"journal", "summary", dir().string(), "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "{\"totals\": []}\n");
}

TEST_F(CliJournalFolder, AMalformedJournalNamesFileAndLineAndPrintsNothing) {
  // The good journal of the 13th is copied in, so the failure cannot come from an empty folder.
  // Stdout stays empty even though that file alone could be totalled.
  fs::copy(kJournals / "journal-2026-12-13.csv", dir());
  const fs::path bad = dir() / "journal-2026-12-15.csv";
  WriteAll(bad,
           "kind,pane,start,end,passes,ok,ng,median_ms,frame_codes,picture\r\n"
           "event,1,2026-12-15T08:00:00.000,,1,,,,\"F1:1\r\n\",\r\n"
           "minute,7,2026-12-15T08:00:00.000,,1,1,0,1.0,,\r\n");
  // The empty string stands for the text form: *format is false, so no flag is appended.
  for (const char* format : {"--json", ""}) {
    std::vector<std::string> args = {"journal", "summary", dir().string()};
    if (*format) args.emplace_back(format);
    const auto r = RunCli(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "orvanto-cli: " + bad.string() + ": line 4: pane '7'\n");
  }
}

TEST_F(CliJournalFolder, ArgumentsAndFoldersThatCannotBeUsed) {
  WriteAll(dir() / "file", "x");
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string errHas;
  } cases[] = {
      {{"journal"}, 2, "A subcommand is required"},
      {{"journal", "summary"}, 2, "DIR is required"},
      {{"journal", "summary", "a", "b"}, 2, "not expected"},
      {{"journal", "summary", "--bogus", "a"}, 2, "--bogus"},
      {{"journal", "tally", "a"}, 2, "subcommand is required"},
      {{"journal", "summary", (dir() / "missing").string()}, 1, (dir() / "missing").string()},
      {{"journal", "summary", (dir() / "file").string()}, 1, (dir() / "file").string()},
  };
  for (const auto& c : cases) {
    const auto r = RunCli(c.args);
    // The last argument is printed so that a failure shows which case it was.
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args.back() << "\n" << r.err;
    EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// --help exits 0 and writes to stdout, checked through its mention of --json.
TEST(CliJournalSummary, HelpNamesTheCommand) {
  const auto r = RunCli({"journal", "summary", "--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("--json"), std::string::npos);
}

}  // namespace
}  // namespace orvanto
