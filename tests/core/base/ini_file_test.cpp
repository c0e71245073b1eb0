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
  ini.WriteInteger("set", "LANGUAGE", 2);  // same key: keeps its place and spelling
  EXPECT_EQ(ini.GetText(),
            "[Set]\r\nLanguage=2\r\nSinglePanel=1\r\n\r\n[CCD]\r\nPenColor=clRed\r\n\r\n");
  EXPECT_EQ(TMemIniFile().GetText(), "");
}

TEST(TMemIniFile, ReadingTrimsSkipsCommentsAndMergesRepeats) {
  TMemIniFile ini;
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
  EXPECT_EQ(ini.GetText(),
            "[Set]\r\nLanguage=1\r\nFlag=\r\nCoordinate=a=b\r\n\r\n"
            "[CCD]\r\nPenColor=clBlue\r\n\r\n");
  EXPECT_FALSE(ini.ValueExists("Set", "orphan"));
  EXPECT_TRUE(ini.ValueExists("set", "FLAG"));
  EXPECT_EQ(ini.ReadString("Set", "Coordinate", ""), "a=b");
}

TEST(TMemIniFile, TypedReadsFallBackToTheDefault) {
  TMemIniFile ini;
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
  EXPECT_TRUE(ini.ReadBool("S", "True", false));
  EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
  EXPECT_TRUE(ini.ReadBool("S", "Text", true));
  EXPECT_FALSE(ini.ReadBool("S", "Empty", false));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "F", 1.0), 0.0254);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Comma", 1.0), 1.0);
  EXPECT_EQ(ini.ReadString("S", "Missing", "dflt"), "dflt");
  ini.WriteFloat("S", "F", 0.5);
  EXPECT_EQ(ini.ReadString("S", "F", ""), "0.5");
}

TEST(TMemIniFile, TextWrittenByTheProgramReadsBackIdentically) {
  TMemIniFile a;
  a.SetText("[Set]\nLanguage=3\nName=Line A\n[Empty]\n[CCD1]\nPosX=-5\n");
  TMemIniFile b;
  b.SetText(a.GetText());
  EXPECT_EQ(b.GetText(), a.GetText());
  EXPECT_EQ(a.GetText(), "[Set]\r\nLanguage=3\r\nName=Line A\r\n\r\n[Empty]\r\n\r\n"
                         "[CCD1]\r\nPosX=-5\r\n\r\n");
}

TEST(TMemIniFile, EraseAndDelete) {
  TMemIniFile ini;
  ini.SetText("[A]\nx=1\ny=2\n[B]\nz=3\n");
  ini.DeleteKey("a", "X");
  ini.EraseSection("b");
  EXPECT_EQ(ini.GetText(), "[A]\r\ny=2\r\n\r\n");
  EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"A"});
  EXPECT_EQ(ini.ReadSection("A"), std::vector<std::string>{"y"});
}

class TMemIniFileOnDisk : public test::TempDirTest {};

TEST_F(TMemIniFileOnDisk, MissingFileIsEmptyRenameKeepsValuesReloadReplacesThem) {
  TMemIniFile ini;
  ASSERT_TRUE(ini.Open(dir() / "missing.ini"));
  EXPECT_EQ(ini.GetText(), "");

  ini.WriteInteger("Set", "Language", 2);
  ini.Rename(dir() / "a.ini");
  EXPECT_EQ(ini.ReadInteger("Set", "Language", 0), 2);  // not read from a.ini
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(ReadAll(dir() / "a.ini"), "[Set]\r\nLanguage=2\r\n\r\n");

  WriteAll(dir() / "a.ini", "[Other]\nk=v\n");
  ASSERT_TRUE(ini.Reload());
  EXPECT_EQ(ini.GetText(), "[Other]\r\nk=v\r\n\r\n");

  ini.Rename(dir() / "gone.ini");
  ASSERT_TRUE(ini.Reload());
  EXPECT_EQ(ini.GetText(), "");
}

TEST_F(TMemIniFileOnDisk, FailedReloadKeepsTheValuesInMemory) {
  // The file is there but cannot be read: a folder in its place.
  std::filesystem::create_directory(dir() / "dir.ini");
  TMemIniFile ini;
  ini.SetText("[Set]\nLanguage=2\n[CCD1]\nMirror=1\n");
  ini.Rename(dir() / "dir.ini");
  EXPECT_EQ(ini.Reload().code(), StatusCode::FileOpenFailed);
  EXPECT_EQ(ini.GetText(), "[Set]\r\nLanguage=2\r\n\r\n[CCD1]\r\nMirror=1\r\n\r\n");
}

TEST_F(TMemIniFileOnDisk, FailedWriteKeepsTheOldFileAndReportsIt) {
  TMemIniFile ini;
  ini.Rename(dir() / "no-such-folder" / "a.ini");
  ini.WriteInteger("Set", "Language", 1);
  Status st = ini.UpdateFile();
  EXPECT_EQ(st.code(), StatusCode::FileCreateFailed);

  // A folder in the file's place cannot be read or replaced.
  std::filesystem::create_directory(dir() / "dir.ini");
  EXPECT_EQ(ini.Open(dir() / "dir.ini").code(), StatusCode::FileOpenFailed);
  EXPECT_EQ(ini.UpdateFile().code(), StatusCode::FileCreateFailed);
  EXPECT_TRUE(std::filesystem::is_directory(dir() / "dir.ini"));
}

}  // namespace
}  // namespace orvanto
