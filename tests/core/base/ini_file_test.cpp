/*
 * Tests TMemIniFile, ini text held in memory whose section and key names match without regard to
 * case and keep their first spelling and order. GetText writes CRLF line ends with a blank line
 * after each section. SetText merges repeated sections and keys into the first one. Typed reads
 * fall back to the caller's default when the value does not parse. The on-disk tests, each in its
 * own temporary folder, load and save through Open, Rename, Reload and UpdateFile, and check that
 * a failure leaves memory as it was.
 */
#include "core/base/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "test_dir.h"

namespace orvanto {
namespace {

TEST(TMemIniFile, WritesSectionsAndKeysInFirstWrittenOrderWithCrLf) {
  TMemIniFile ini;
  ini.WriteInteger("Set", "Language", 3);
  ini.WriteString("CCD", "PenColor", "clRed");
  ini.WriteBool("Set", "SinglePanel", true);
  // Language changes from 3 to 2 in place, under the spelling Set and Language.
  ini.WriteInteger("set", "LANGUAGE", 2);  // same key: keeps its place and spelling
  EXPECT_EQ(ini.GetText(),
            "[Set]\r\nLanguage=2\r\nSinglePanel=1\r\n\r\n[CCD]\r\nPenColor=clRed\r\n\r\n");
  // An empty file gives empty text, not a blank line.
  EXPECT_EQ(TMemIniFile().GetText(), "");
}

TEST(TMemIniFile, ReadingTrimsSkipsCommentsAndMergesRepeats) {
  TMemIniFile ini;
  // The input mixes LF, CRLF and a bare CR. It has a key before any section, a comment, padded
  // names, a key with no equals sign, a repeat of Set in other case, and a value holding a second
  // equals sign.
  ini.SetText(
      "orphan=1\n"
      "; comment\r\n"
      "  [ Set ]  \r\n"
      "  Language = 2 \r"
      "\r\n"
      "Flag\n"
      "[CCD]\n"
      "PenColor=clBlue\n"
      "[SET]\n"
      "language=1\n"
      "Coordinate=a=b\n");
  // The repeated SET merges into Set, so language=1 overwrites 2 under the first spelling. Flag
  // with no = gets an empty value, and only the first = splits, leaving a=b as the value.
  EXPECT_EQ(ini.GetText(),
            "[Set]\r\nLanguage=1\r\nFlag=\r\nCoordinate=a=b\r\n\r\n"
            "[CCD]\r\nPenColor=clBlue\r\n\r\n");
  // A key before the first section is dropped.
  EXPECT_FALSE(ini.ValueExists("Set", "orphan"));
  EXPECT_TRUE(ini.ValueExists("set", "FLAG"));
  EXPECT_EQ(ini.ReadString("Set", "Coordinate", ""), "a=b");
}

TEST(TMemIniFile, TypedReadsFallBackToTheDefault) {
  TMemIniFile ini;
  // 4294967296 overflows an int. +1 and $10 are refused like abc. Each of these gives the default
  // 5, while -42 is read.
  ini.SetText(
      "[S]\nI=-42\nBig=4294967296\nPlus=+1\nHex=$10\nText=abc\nTrue=7\nZero=0\n"
      "F=0.0254\nComma=0,5\nEmpty=\n");
  EXPECT_EQ(ini.ReadInteger("S", "I", 5), -42);
  EXPECT_EQ(ini.ReadInteger("S", "Big", 5), 5);
  EXPECT_EQ(ini.ReadInteger("S", "Plus", 5), 5);
  EXPECT_EQ(ini.ReadInteger("S", "Hex", 5), 5);
  EXPECT_EQ(ini.ReadInteger("S", "Text", 5), 5);
  EXPECT_EQ(ini.ReadInteger("S", "Missing", 5), 5);
  EXPECT_EQ(ini.ReadInteger("Nowhere", "I", 5), 5);
  // A value of 7 or abc reads as true and 0 as false.
  EXPECT_TRUE(ini.ReadBool("S", "True", false));
  EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
  EXPECT_TRUE(ini.ReadBool("S", "Text", true));
  EXPECT_FALSE(ini.ReadBool("S", "Empty", false));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "F", 1.0), 0.0254);
  // The comma in 0,5 does not parse, so the default 1.0 comes back.
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Comma", 1.0), 1.0);
  EXPECT_EQ(ini.ReadString("S", "Missing", "dflt"), "dflt");
  ini.WriteFloat("S", "F", 0.5);
  // 0.5 is written back as 0.5, with no trailing zeros.
  EXPECT_EQ(ini.ReadString("S", "F", ""), "0.5");
}

TEST(TMemIniFile, TextWrittenByTheProgramReadsBackIdentically) {
  TMemIniFile a;
  a.SetText("[Set]\nLanguage=3\nName=Line A\n[Empty]\n[CCD1]\nPosX=-5\n");
  TMemIniFile b;
  // Loading the program's own output and writing it again gives the same text. The key-less
  // [Empty] survives as its header and blank line.
  b.SetText(a.GetText());
  EXPECT_EQ(b.GetText(), a.GetText());
  EXPECT_EQ(a.GetText(),
            "[Set]\r\nLanguage=3\r\nName=Line A\r\n\r\n[Empty]\r\n\r\n"
            "[CCD1]\r\nPosX=-5\r\n\r\n");
}

TEST(TMemIniFile, EraseAndDelete) {
  TMemIniFile ini;
  ini.SetText("[A]\nx=1\ny=2\n[B]\nz=3\n");
  // DeleteKey and EraseSection match in any case: "a", "X" removes x from A.
  ini.DeleteKey("a", "X");
  ini.EraseSection("b");
  EXPECT_EQ(ini.GetText(), "[A]\r\ny=2\r\n\r\n");
  EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"A"});
  EXPECT_EQ(ini.ReadSection("A"), std::vector<std::string>{"y"});
}

// Erasing a section or a key moves everything after it up: later lookups and
// writes still find their own entries, also in a copy and after Clear.
TEST(TMemIniFile, LookupsFollowErasedSectionsAndKeys) {
  TMemIniFile ini;
  ini.SetText("[A]\nx=1\n[B]\nb=4\n[C]\nc=5\n");
  ini.EraseSection("a");
  // After A is erased, this DeleteKey finds nothing. C, now one place up, is still found.
  ini.DeleteKey("A", "x");
  EXPECT_EQ(ini.ReadInteger("c", "C", 0), 5);
  ini.WriteString("B", "b2", "6");
  ini.WriteString("a", "x", "7");  // a new section, at the end
  EXPECT_EQ(ini.GetText(), "[B]\r\nb=4\r\nb2=6\r\n\r\n[C]\r\nc=5\r\n\r\n[a]\r\nx=7\r\n\r\n");

  ini.SetText("[A]\nx=1\ny=2\nz=3\n");
  // Deleting x moves y and z up. Writing Z then updates z=3 in place, and x returns as a new last
  // key.
  ini.DeleteKey("A", "X");
  EXPECT_EQ(ini.ReadInteger("A", "z", 0), 3);
  ini.WriteString("A", "Z", "8");  // kept in its place and spelling
  ini.WriteString("A", "x", "9");  // new again, at the end
  EXPECT_EQ(ini.GetText(), "[A]\r\ny=2\r\nz=8\r\nx=9\r\n\r\n");
  // The copy is independent: writing y in it leaves the original at 2.
  TMemIniFile copy = ini;
  copy.WriteString("a", "Y", "copy");
  EXPECT_EQ(copy.ReadString("A", "y", ""), "copy");
  EXPECT_EQ(ini.ReadString("A", "y", ""), "2");

  // Clear drops every section, so the next write starts a new text.
  ini.Clear();
  EXPECT_FALSE(ini.SectionExists("A"));
  ini.WriteString("B", "k", "v");
  EXPECT_EQ(ini.GetText(), "[B]\r\nk=v\r\n\r\n");
}

// A text of a hundred thousand keys and fifty thousand sections loads in
// order with its repeats merged.
TEST(TMemIniFile, ManyKeysAndSectionsKeepTheirOrder) {
  std::string text = "[Keys]\n";
  for (int i = 0; i < 100000; ++i)
    text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  for (int i = 0; i < 50000; ++i)
    text += "[S" + std::to_string(i) + "]\nv=" + std::to_string(i) + "\n";
  // The tail repeats Keys and S49999 in other case, checking merges at both ends of the large
  // text.
  text += "[keys]\nKEY7=again\n[s49999]\nw=last\n";
  TMemIniFile ini;
  ini.SetText(text);
  const auto keys = ini.ReadSection("KEYS");
  ASSERT_EQ(keys.size(), 100000u);
  EXPECT_EQ(keys[7], "Key7");
  EXPECT_EQ(keys.back(), "Key99999");
  EXPECT_EQ(ini.ReadString("keys", "key7", ""), "again");
  EXPECT_EQ(ini.ReadInteger("Keys", "kEY54321", 0), 54321);
  const auto sections = ini.ReadSections();
  // There are 50000 S sections plus Keys. Keys comes first, so S0 is at index 1.
  ASSERT_EQ(sections.size(), 50001u);
  EXPECT_EQ(sections[1], "S0");
  EXPECT_EQ(sections.back(), "S49999");
  EXPECT_EQ(ini.ReadSection("S49999"), (std::vector<std::string>{"v", "w"}));
  EXPECT_EQ(ini.ReadInteger("s25000", "V", 0), 25000);
}

class TMemIniFileOnDisk : public test::TempDirTest {};

TEST_F(TMemIniFileOnDisk, MissingFileIsEmptyRenameKeepsValuesReloadReplacesThem) {
  TMemIniFile ini;
  // Opening a missing file succeeds with empty text.
  ASSERT_TRUE(ini.Open(dir() / "missing.ini"));
  EXPECT_EQ(ini.GetText(), "");

  ini.WriteInteger("Set", "Language", 2);
  // Rename changes only the file name. The values stay in memory, and UpdateFile writes them to
  // a.ini.
  ini.Rename(dir() / "a.ini");
  EXPECT_EQ(ini.ReadInteger("Set", "Language", 0), 2);  // not read from a.ini
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(ReadAll(dir() / "a.ini"), "[Set]\r\nLanguage=2\r\n\r\n");

  WriteAll(dir() / "a.ini", "[Other]\nk=v\n");
  // Reload replaces the values in memory with the file's text.
  ASSERT_TRUE(ini.Reload());
  EXPECT_EQ(ini.GetText(), "[Other]\r\nk=v\r\n\r\n");

  ini.Rename(dir() / "gone.ini");
  // Reloading a file that is gone empties the set, as Open does.
  ASSERT_TRUE(ini.Reload());
  EXPECT_EQ(ini.GetText(), "");
}

TEST_F(TMemIniFileOnDisk, FailedReloadKeepsTheValuesInMemory) {
  // The file is there but cannot be read: a folder in its place.
  std::filesystem::create_directory(dir() / "dir.ini");
  TMemIniFile ini;
  ini.SetText("[Set]\nLanguage=2\n[CCD1]\nMirror=1\n");
  ini.Rename(dir() / "dir.ini");
  // A failed Reload leaves the values in memory as they were.
  EXPECT_EQ(ini.Reload().code(), StatusCode::FileOpenFailed);
  EXPECT_EQ(ini.GetText(), "[Set]\r\nLanguage=2\r\n\r\n[CCD1]\r\nMirror=1\r\n\r\n");
}

TEST_F(TMemIniFileOnDisk, FailedWriteKeepsTheOldFileAndReportsIt) {
  TMemIniFile ini;
  ini.Rename(dir() / "no-such-folder" / "a.ini");
  ini.WriteInteger("Set", "Language", 1);
  Status st = ini.UpdateFile();
  // The folder does not exist, so the save fails with FileCreateFailed.
  EXPECT_EQ(st.code(), StatusCode::FileCreateFailed);

  // A folder in the file's place cannot be read or replaced.
  std::filesystem::create_directory(dir() / "dir.ini");
  EXPECT_EQ(ini.Open(dir() / "dir.ini").code(), StatusCode::FileOpenFailed);
  // After the failed Open, UpdateFile also fails, and the folder stays in place.
  EXPECT_EQ(ini.UpdateFile().code(), StatusCode::FileCreateFailed);
  EXPECT_TRUE(std::filesystem::is_directory(dir() / "dir.ini"));
}

}  // namespace
}  // namespace orvanto
