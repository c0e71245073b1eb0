/*
 * Tests the built-in text tables for each language and the loader that puts a language file's
 * lines into a TextTable and records the choice in a TMemIniFile. The tests expect BuiltinTable to
 * give kTableLines lines for numbers 1, 2 and 3 and nothing for 0 or 4. LoadLanguage writes the
 * built-in lines to disk when the file is missing, empty or 150 lines long, but uses 200- and
 * 250-line files unchanged. In the loaded table "$n" becomes a newline. The fixture keeps one
 * table and one settings object through a test, so each load starts from what the earlier ones
 * left.
 */
#include "core/lang/language.h"

#include <gtest/gtest.h>

#include "core/base/text.h"
#include "test_dir.h"

namespace orvanto::lang {
namespace {

// The search restarts one character past each match, so overlapping matches are counted too; "$n"
// cannot overlap itself, so for it this is the plain count, e.g. "$n$n" gives 2.
size_t Count(std::string_view s, std::string_view pattern) {
  size_t n = 0;
  for (size_t p = s.find(pattern); p != std::string_view::npos; p = s.find(pattern, p + 1)) ++n;
  return n;
}

TEST(BuiltinTables, HaveTheSameShapeInEveryLanguage) {
  // The separator line: 77 characters, "//" followed by 75 dashes.
  std::string dashes(77, '-');
  dashes[0] = dashes[1] = '/';
  // Indices that must be empty in all three tables.
  const int emptyEverywhere[] = {3,   12,  21,  31,  63,  67,  102, 110, 117, 118, 119,
                                 127, 128, 129, 143, 149, 159, 165, 166, 171, 181, 184};
  auto english = BuiltinTable(kEnglish);
  // A translated line must hold as many "$n" markers as the English one, so it breaks into the
  // same number of screen lines. No line may hold a raw newline, because each entry becomes one
  // line of the file.
  for (int n : {1, 2, 3}) {
    auto t = BuiltinTable(n);
    ASSERT_EQ(t.size(), kTableLines) << n;
    EXPECT_EQ(t[0], dashes);
    EXPECT_EQ(t[2], dashes);
    for (int i : emptyEverywhere) EXPECT_EQ(t[i], "") << "language " << n << " line " << i;
    for (size_t i = 0; i < kTableLines; ++i) {
      EXPECT_EQ(Count(t[i], "$n"), Count(english[i], "$n")) << "language " << n << " line " << i;
      EXPECT_EQ(t[i].find('\n'), std::string_view::npos);
    }
  }
  EXPECT_EQ(english[93], "");
  EXPECT_EQ(english[131], "");
  EXPECT_NE(BuiltinTable(kTraditionalChinese)[93], "");
  EXPECT_EQ(BuiltinTable(kSimplifiedChinese)[93], "");
  EXPECT_NE(BuiltinTable(kSimplifiedChinese)[131], "");
  // Numbers outside the three languages give an empty table, not English.
  EXPECT_TRUE(BuiltinTable(0).empty());
  EXPECT_TRUE(BuiltinTable(4).empty());
}

TEST(BuiltinTables, EnglishAndQuotedChineseLinesAreExact) {
  auto eng = BuiltinTable(kEnglish);
  EXPECT_EQ(eng[1], "//  Don't Change");
  EXPECT_EQ(eng[49], " Date : ");
  EXPECT_EQ(eng[121], "Vertical Line$nPress [Shift] for multi-add");
  EXPECT_EQ(eng[200], "High Tol.");
  // Big5 and GBK bytes of quoted lines.
  EXPECT_EQ(BuiltinTable(kTraditionalChinese)[196], "\xA8\xCF\xA5\xCE\xA4\xA4");  // 使用中
  EXPECT_EQ(BuiltinTable(kSimplifiedChinese)[196], "\xCA\xB9\xD3\xC3\xD6\xD0");   // 使用中
  // A line that starts with "//" keeps that prefix ahead of its code-page bytes.
  EXPECT_EQ(BuiltinTable(kTraditionalChinese)[188], "//\xA4\xE8\xAE\xD7\xA6\x43\xAA\xED");
}

class LoadLanguageTest : public test::TempDirTest {
 protected:
  // Each language has its own file name inside the fixture's temporary folder.
  std::filesystem::path File(int n) const { return dir() / std::string(LanguageFileName(n)); }
  // Shared by every load in a test, so a failed load can be checked for what it left in place.
  TextTable table;
  TMemIniFile set;
};

TEST_F(LoadLanguageTest, EmptyFileIsRewrittenFromTheBuiltinTable) {
  // An empty file is treated as too short and is replaced.
  WriteAll(File(kEnglish), "");
  ASSERT_TRUE(LoadLanguage(kEnglish, dir(), table, set));
  const std::string bytes = ReadAll(File(kEnglish));
  // Every line, the last one included, ends in CRLF, so the count of CRLF pairs equals the line
  // count. The file ends with the last table line, "High Tol.", which is 11 bytes with its CRLF.
  EXPECT_EQ(SplitLines(bytes).size(), kTableLines);
  EXPECT_EQ(bytes.substr(bytes.size() - 11), "High Tol.\r\n");
  EXPECT_EQ(Count(bytes, "\r\n"), kTableLines);
  ASSERT_EQ(table.size(), kTableLines);
  // In the loaded table, unlike the file, "$n" has become "\n".
  EXPECT_EQ(table.Text(121), "Vertical Line\nPress [Shift] for multi-add");
  // The language number is stored as text under [Set] Language.
  EXPECT_EQ(set.ReadString("Set", "Language", ""), "3");
}

TEST_F(LoadLanguageTest, MissingOrShortFileIsRepairedLongFileIsUsedAsIs) {
  // Missing file.
  ASSERT_TRUE(LoadLanguage(kSimplifiedChinese, dir(), table, set));
  // A missing file is created with exactly the bytes that LanguageFileBytes gives for the built-in
  // table.
  EXPECT_EQ(ReadAll(File(kSimplifiedChinese)), LanguageFileBytes(BuiltinTable(kSimplifiedChinese)));

  // 150 lines of anything: replaced.
  std::string shortFile;
  // 150 lines is below the 200-line threshold, so the content is discarded whatever it holds.
  for (int i = 0; i < 150; ++i) shortFile += "x\r\n";
  WriteAll(File(kTraditionalChinese), shortFile);
  ASSERT_TRUE(LoadLanguage(kTraditionalChinese, dir(), table, set));
  EXPECT_EQ(table.size(), kTableLines);
  EXPECT_EQ(table.Text(196), BuiltinTable(kTraditionalChinese)[196]);
  EXPECT_EQ(table.language(), kTraditionalChinese);

  // 200 lines (the threshold) and 250 lines: used unchanged.
  for (int lines : {200, 250}) {
    std::string longFile;
    // Lines end in bare LF and hold "$n", which shows that a long enough file is neither rewritten
    // to CRLF nor changed on disk.
    for (int i = 0; i < lines; ++i) longFile.append("L").append(std::to_string(i)).append("$n$n\n");
    WriteAll(File(kEnglish), longFile);
    ASSERT_TRUE(LoadLanguage(kEnglish, dir(), table, set));
    EXPECT_EQ(table.size(), static_cast<size_t>(lines));
    EXPECT_EQ(table.Text(5), "L5\n\n");
    // Reading past the end of the table gives an empty text instead of failing.
    EXPECT_EQ(table.Text(200), lines == 200 ? "" : "L200\n\n");  // a line the table lacks is empty
    EXPECT_EQ(ReadAll(File(kEnglish)), longFile);
  }
}

TEST_F(LoadLanguageTest, OtherNumbersShowEnglishAndAreRecordedAsRead) {
  // 0, 7 and -1 are not languages. The table falls back to English, but the setting keeps the
  // number exactly as it was passed.
  for (int n : {0, 7, -1}) {
    SCOPED_TRACE(n);
    TextTable fresh;
    ASSERT_TRUE(LoadLanguage(n, dir(), fresh, set));
    EXPECT_EQ(fresh.size(), kTableLines);
    EXPECT_EQ(fresh.language(), kEnglish);
    EXPECT_EQ(fresh.Text(4), "Color Change (&C)");
    EXPECT_EQ(fresh.Text(121), "Vertical Line\nPress [Shift] for multi-add");
    EXPECT_EQ(set.ReadInteger("Set", "Language", 0), n);
  }
  // Only the English file is written for them.
  EXPECT_FALSE(ReadAll(File(kEnglish)).empty());
  // The fallback writes only the English file.
  EXPECT_FALSE(std::filesystem::exists(File(kSimplifiedChinese)));
}

TEST(BuiltinTableInUse, ServesWhenTheFileCannotBeRead) {
  TextTable table;
  // UseBuiltinTable fills the table from memory without touching a file, and still converts "$n"
  // (checked below). An unknown number, such as 9, gives English.
  UseBuiltinTable(kSimplifiedChinese, table);
  EXPECT_EQ(table.language(), kSimplifiedChinese);
  EXPECT_EQ(table.size(), kTableLines);
  EXPECT_EQ(table.Text(4), BuiltinTable(kSimplifiedChinese)[4]);
  EXPECT_EQ(table.Text(121).find("$n"), std::string::npos);
  UseBuiltinTable(9, table);
  EXPECT_EQ(table.Text(4), "Color Change (&C)");
}

TEST_F(LoadLanguageTest, UnreadableFileKeepsTheTableUnwritableFileKeepsLanguage) {
  ASSERT_TRUE(LoadLanguage(kEnglish, dir(), table, set));
  // A directory at the file's path makes the open fail.
  std::filesystem::create_directory(File(kSimplifiedChinese));  // cannot be read as a file
  Status st = LoadLanguage(kSimplifiedChinese, dir(), table, set);
  EXPECT_EQ(st.code(), StatusCode::FileOpenFailed);
  // After the failed load, the table and the setting from the earlier English load are still in
  // place.
  EXPECT_EQ(table.Text(4), "Color Change (&C)");
  EXPECT_EQ(set.ReadString("Set", "Language", ""), "3");

  TextTable t2;
  TMemIniFile s2;
  // When the folder is missing, the write fails. The table is still filled with the built-in
  // lines, but "$n" is left unconverted and no language setting is recorded.
  st = LoadLanguage(kEnglish, dir() / "missing-folder", t2, s2);
  EXPECT_EQ(st.code(), StatusCode::FileCreateFailed);
  EXPECT_EQ(t2.size(), kTableLines);
  EXPECT_EQ(t2.Text(121), "Vertical Line$nPress [Shift] for multi-add");  // not converted
  EXPECT_FALSE(s2.ValueExists("Set", "Language"));
}

}  // namespace
}  // namespace orvanto::lang
