// orvanto-cli: set complete, lang dump, help and argument errors.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "cli_runner.h"
#include "core/base/text.h"
#include "core/lang/language.h"
#include "test_dir.h"

namespace orvanto {
namespace {

using test::RunCli;

// Each test gets its own temporary directory through dir().
class CliSetComplete : public test::TempDirTest {};

// An empty file gets every default. Output uses CRLF line endings and a blank line after each
// section, and it ends with "Focus=0" and a blank line (11 characters). The line count, 76, fixes
// how many keys each section gets.
TEST_F(CliSetComplete, EmptyFileGivesEveryDefaultStartingWithLanguage) {
  WriteAll(dir() / "empty.ini", "");
  auto r = RunCli({"set", "complete", (dir() / "empty.ini").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind("[Set]\r\nLanguage=3\r\nCoordinate=1\r\n", 0), 0u);
  EXPECT_NE(r.out.find("\r\n\r\n[CCD]\r\nClearWidth=2\r\n"), std::string::npos);
  EXPECT_NE(r.out.find("[CCD1]\r\nPosX=0\r\n"), std::string::npos);
  EXPECT_EQ(r.out.substr(r.out.size() - 11), "Focus=0\r\n\r\n");
  EXPECT_EQ(SplitLines(r.out).size(), 1 + 12 + 2 + 1 + 4 + 2 * (1 + 26 + 1));
}

// Input lines ending in LF come back with CRLF. Keys read keep their place, and missing defaults
// follow in default order: Coordinate=2 is followed by Language=3 and then CurrentWidth=1280. A
// numeric Language is written back as read, even 9, while "x" becomes 3.
TEST_F(CliSetComplete, LanguageIsWrittenBackAsReadAndSetSectionMayComeLater) {
  struct Case {
    const char* file;
    const char* expectedStart;
  } cases[] = {
      {"[Set]\nLanguage=2\n", "[Set]\r\nLanguage=2\r\nCoordinate=1\r\n"},
      {"[Set]\nLanguage=9\n", "[Set]\r\nLanguage=9\r\n"},
      {"[Set]\nLanguage=x\n", "[Set]\r\nLanguage=3\r\n"},
      {"[Set]\nCoordinate=2\n", "[Set]\r\nCoordinate=2\r\nLanguage=3\r\nCurrentWidth=1280\r\n"},
      {"[CCD1]\nGain=5\n", "[CCD1]\r\nGain=5\r\nPosX=0\r\n"},
  };
  for (const Case& c : cases) {
    WriteAll(dir() / "s.ini", c.file);
    auto r = RunCli({"set", "complete", (dir() / "s.ini").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind(c.expectedStart, 0), 0u) << c.file << "\n" << r.out;
  }
  // A file that starts with [CCD1] keeps that section first, and the [Set] defaults follow after
  // its closing "Focus=0" line.
  WriteAll(dir() / "s.ini", "[CCD1]\nGain=5\n");
  auto r = RunCli({"set", "complete", (dir() / "s.ini").string()});
  EXPECT_NE(r.out.find("Focus=0\r\n\r\n[Set]\r\nLanguage=3\r\nCoordinate=1\r\n"),
            std::string::npos);
}

TEST_F(CliSetComplete, UnreadableFileAndBadArgumentsHaveTheirExitCodes) {
  // An unreadable file exits 1 with its name on stderr. No arguments, an unknown or incomplete
  // command, a table number outside 1 to 3 or a non-number, and an extra path all exit 2. Only
  // --help exits 0.
  auto missing = RunCli({"set", "complete", (dir() / "missing.ini").string()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("missing.ini"), std::string::npos);
  EXPECT_EQ(missing.out, "");

  for (std::vector<std::string> args :
       std::vector<std::vector<std::string>>{{},
                                             {"bogus"},
                                             {"set"},
                                             {"set", "complete"},
                                             {"lang", "dump", "4"},
                                             {"lang", "dump", "x"},
                                             {"set", "complete", "a", "b"}}) {
    auto r = RunCli(args);
    EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(args);
    EXPECT_FALSE(r.err.empty());
  }
  auto help = RunCli({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("set"), std::string::npos);
  EXPECT_NE(help.out.find("lang"), std::string::npos);
}

// Every command that reads a file takes only a regular file of sensible size:
// anything else is reported with its reason and exit 1, and the tool neither
// blocks nor aborts.
class CliReading : public test::TempDirTest {};

TEST_F(CliReading, FilesThatCannotBeReadExitOneWithTheReason) {
  // With no writer, opening a FIFO for reading would wait. /dev/zero never ends. A directory opens
  // but is not a file. Reading /proc/self/mem at offset 0 fails with EIO. The 300 MiB sparse file
  // (300 << 20 bytes) takes no disk blocks but exceeds the size limit.
  ASSERT_EQ(::mkfifo((dir() / "fifo").c_str(), 0600), 0);
  WriteAll(dir() / "huge", "");
  std::filesystem::resize_file(dir() / "huge", std::uintmax_t{300} << 20);  // sparse
  const std::vector<std::vector<std::string>> commands = {
      {"set", "complete", "FILE"},
      {"lines", "dump", "FILE"},
      {"inspect", "FILE", "--bounds", "0,0,10,10", "--mask", "1", "--params",
       "0,0,0,3000,1,1,1,25/n0,0/n0,0/n0,0/n0,0"},
  };
  struct Source {
    std::string path;
    std::string reason;
  } sources[] = {
      {(dir() / "fifo").string(), "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {dir().string(), "not a regular file"},
      {"/proc/self/mem", "Input/output error"},
      {(dir() / "huge").string(), "file too large"},
  };
  for (const auto& command : commands) {
    for (const Source& source : sources) {
      std::vector<std::string> args = command;
      // "FILE" marks where each source path goes in the command.
      for (std::string& a : args)
        if (a == "FILE") a = source.path;
      // Each of the three commands must give the same answer for each source: exit 1, "path:
      // reason" on stderr, and nothing on stdout.
      auto r = RunCli(args);
      EXPECT_EQ(r.exitCode, 1) << testing::PrintToString(args) << r.err;
      EXPECT_NE(r.err.find(source.path + ": " + source.reason), std::string::npos) << r.err;
      EXPECT_EQ(r.out, "");
    }
  }
}

TEST(CliLangDump, PrintsEachBuiltinTableAsUtf8) {
  // Each table prints exactly lang::kTableLines lines (indices below are zero-based) in UTF-8.
  // Some entries are empty, and "$n" stays as literal text. Table 3 is English, 1 Traditional
  // Chinese and 2 Simplified Chinese.
  auto eng = RunCli({"lang", "dump", "3"});
  ASSERT_EQ(eng.exitCode, 0);
  auto lines = SplitLines(eng.out);
  ASSERT_EQ(lines.size(), lang::kTableLines);
  EXPECT_EQ(lines[121], "Vertical Line$nPress [Shift] for multi-add");
  EXPECT_EQ(lines[3], "");

  auto cht = RunCli({"lang", "dump", "1"});
  auto chtLines = SplitLines(cht.out);
  ASSERT_EQ(chtLines.size(), lang::kTableLines);
  EXPECT_EQ(chtLines[8], "繁體中文 ( Traditional Chinese )");
  EXPECT_EQ(chtLines[186], "請輸入方案名稱$n空白視為不儲存！");

  auto chs = RunCli({"lang", "dump", "2"});
  auto chsLines = SplitLines(chs.out);
  ASSERT_EQ(chsLines.size(), lang::kTableLines);
  EXPECT_EQ(chsLines[9], "简体中文 ( Simplified Chinese )");
  EXPECT_EQ(chsLines[93], "");
}

}  // namespace
}  // namespace orvanto
