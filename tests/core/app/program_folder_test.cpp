#include "core/app/program_folder.h"

#include <gtest/gtest.h>

#include "test_dir.h"

namespace orvanto {
namespace {

class ProgramFolderTest : public test::TempDirTest {
 protected:
  ProgramFolder Folder() const { return ProgramFolder{dir()}; }
};

TEST_F(ProgramFolderTest, FirstStartCreatesFoldersAndEmptyFiles) {
  bool firstRun = false;
  ASSERT_TRUE(PrepareProgramFolder(Folder(), firstRun));
  EXPECT_TRUE(firstRun);
  for (const char* f : {"Set/_default_.ini", "Language/Eng.txt", "Language/Cht.txt", "Language/Chs.txt"}) {
    EXPECT_TRUE(std::filesystem::exists(dir() / f)) << f;
    EXPECT_EQ(std::filesystem::file_size(dir() / f), 0u) << f;
  }
  // An existing but empty default set is still a first run; a filled one not.
  ASSERT_TRUE(PrepareProgramFolder(Folder(), firstRun));
  EXPECT_TRUE(firstRun);
  WriteAll(dir() / "Set/_default_.ini", "[Set]\r\nLanguage=3\r\n");
  WriteAll(dir() / "Language/Eng.txt", "kept");
  ASSERT_TRUE(PrepareProgramFolder(Folder(), firstRun));
  EXPECT_FALSE(firstRun);
  EXPECT_EQ(ReadAll(dir() / "Language/Eng.txt"), "kept");
}

TEST_F(ProgramFolderTest, UnwritableFolderIsReported) {
  WriteAll(dir() / "Set", "a file where the folder belongs");
  bool firstRun = false;
  Status st = PrepareProgramFolder(Folder(), firstRun);
  EXPECT_EQ(st.code(), StatusCode::FileCreateFailed);
  EXPECT_NE(st.detail().find("Set"), std::string::npos);
}

TEST_F(ProgramFolderTest, OpensTheSelectedSetEvenWhenItIsMissing) {
  bool firstRun = false;
  ASSERT_TRUE(PrepareProgramFolder(Folder(), firstRun));
  TMemIniFile set;
  ASSERT_TRUE(OpenCurrentSet(Folder(), set));
  EXPECT_EQ(set.FileName(), dir() / "Set/_default_.ini");

  WriteAll(dir() / "Set/_default_.ini", "[Set]\r\nSelectedSetFile=Line A\r\n");
  WriteAll(dir() / "Set/Line A.ini", "[CCD1]\r\nGain=7\r\n");
  ASSERT_TRUE(OpenCurrentSet(Folder(), set));
  EXPECT_EQ(set.FileName(), dir() / "Set/Line A.ini");
  EXPECT_EQ(set.ReadInteger("CCD1", "Gain", 0), 7);

  WriteAll(dir() / "Set/_default_.ini", "[Set]\r\nSelectedSetFile=Gone\r\n");
  ASSERT_TRUE(OpenCurrentSet(Folder(), set));
  EXPECT_EQ(set.FileName(), dir() / "Set/Gone.ini");
  EXPECT_EQ(set.GetText(), "");
}

}  // namespace
}  // namespace orvanto
