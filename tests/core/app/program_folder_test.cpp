/*
 * Tests preparing the program folder and opening the set it selects, each in a fresh temporary
 * folder. PrepareProgramFolder creates the folders Set and Language with empty files and reports
 * whether this is a first run. OpenCurrentSet reads SelectedSetFile from Set/_default_.ini and
 * opens that set from inside Set. A name that is not a plain name inside Set is refused in favour
 * of the default set. SelectedSetName applies the same rule to a set already in memory. The tests
 * prepare the folder before opening a set, so the default set exists.
 */
#include "core/app/program_folder.h"

#include <gtest/gtest.h>

#include "core/app/set_keys.h"
#include "test_dir.h"

namespace orvanto {
namespace {

// TempDirTest gives each test its own temporary folder, and Folder() builds a ProgramFolder on it
// at each call.
class ProgramFolderTest : public test::TempDirTest {
 protected:
  ProgramFolder Folder() const { return ProgramFolder{dir()}; }
};

TEST_F(ProgramFolderTest, FirstStartCreatesFoldersAndEmptyFiles) {
  bool firstRun = false;
  // On an empty folder this creates Set and Language with four zero-byte files and reports a first
  // run.
  ASSERT_TRUE(PrepareProgramFolder(Folder(), firstRun));
  EXPECT_TRUE(firstRun);
  for (const char* f :
       {"Set/_default_.ini", "Language/Eng.txt", "Language/Cht.txt", "Language/Chs.txt"}) {
    EXPECT_TRUE(std::filesystem::exists(dir() / f)) << f;
    EXPECT_EQ(std::filesystem::file_size(dir() / f), 0u) << f;
  }
  // An existing but empty default set is still a first run; a filled one not.
  ASSERT_TRUE(PrepareProgramFolder(Folder(), firstRun));
  EXPECT_TRUE(firstRun);
  // Only filling the default set ends the first run. Eng.txt gets content so that the third call
  // shows existing files are not truncated back to zero bytes.
  WriteAll(dir() / "Set/_default_.ini", "[Set]\r\nLanguage=3\r\n");
  WriteAll(dir() / "Language/Eng.txt", "kept");
  ASSERT_TRUE(PrepareProgramFolder(Folder(), firstRun));
  EXPECT_FALSE(firstRun);
  EXPECT_EQ(ReadAll(dir() / "Language/Eng.txt"), "kept");
}

TEST_F(ProgramFolderTest, UnwritableFolderIsReported) {
  // A plain file named Set blocks the folder from being created. The error detail must contain the
  // path part Set.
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
  // Right after preparing, the default set names no other set, so _default_.ini itself is opened.
  ASSERT_TRUE(OpenCurrentSet(Folder(), set));
  EXPECT_EQ(set.FileName(), dir() / "Set/_default_.ini");

  // The selected name gets .ini appended and is looked up inside Set, so Line A opens Set/Line
  // A.ini and its Gain reads 7.
  WriteAll(dir() / "Set/_default_.ini", "[Set]\r\nSelectedSetFile=Line A\r\n");
  WriteAll(dir() / "Set/Line A.ini", "[CCD1]\r\nGain=7\r\n");
  ASSERT_TRUE(OpenCurrentSet(Folder(), set));
  EXPECT_EQ(set.FileName(), dir() / "Set/Line A.ini");
  EXPECT_EQ(set.ReadInteger("CCD1", "Gain", 0), 7);

  // A selected set that does not exist still becomes the open file, with empty text, so a later
  // UpdateFile would write Set/Gone.ini.
  WriteAll(dir() / "Set/_default_.ini", "[Set]\r\nSelectedSetFile=Gone\r\n");
  ASSERT_TRUE(OpenCurrentSet(Folder(), set));
  EXPECT_EQ(set.FileName(), dir() / "Set/Gone.ini");
  EXPECT_EQ(set.GetText(), "");
}

// A selected set whose name leads out of the folder Set (or names no file of
// its own) is not read: the default set stays open, as the selected one.
TEST_F(ProgramFolderTest, NamesThatLeaveTheSetFolderOpenTheDefaultSet) {
  bool firstRun = false;
  ASSERT_TRUE(PrepareProgramFolder(Folder(), firstRun));
  WriteAll(dir() / "outside.ini", "[CCD1]\r\nGain=9\r\n");
  WriteAll(dir() / "Set/.ini", "[CCD1]\r\nGain=8\r\n");
  // The names are an absolute path, parent steps with / and with a backslash, a step that climbs
  // out after entering sub, the empty name and the bare dot names. outside.ini gives Gain 9 and
  // Set/.ini gives Gain 8, so reading either would fail the check for 3.
  const std::string names[] = {(dir() / "outside").string(),
                               "../outside",
                               "sub/../../outside",
                               "",
                               ".",
                               "..",
                               "..\\outside"};
  for (const std::string& name : names) {
    WriteAll(dir() / "Set/_default_.ini",
             "[Set]\r\nSelectedSetFile=" + name + "\r\n[CCD1]\r\nGain=3\r\n");
    TMemIniFile set;
    ASSERT_TRUE(OpenCurrentSet(Folder(), set)) << name;
    EXPECT_EQ(set.FileName(), dir() / "Set/_default_.ini") << name;
    EXPECT_EQ(set.ReadInteger("CCD1", "Gain", 0), 3) << name;
    // The rejected value is replaced in the open set, which reports its own name back as
    // _default_.
    EXPECT_EQ(set.ReadString("Set", "SelectedSetFile", ""), "_default_") << name;
  }

  // Whoever reads the name from a set in memory gets the same answer.
  TMemIniFile set;
  // An empty set in memory has no selection and yields the default name.
  EXPECT_EQ(SelectedSetName(set), "_default_");
  for (const std::string& name : names) {
    set.WriteString("Set", "SelectedSetFile", name);
    EXPECT_EQ(SelectedSetName(set), "_default_") << name;
  }
  // Dots inside a name are not path steps: ..A and A.b are returned as written.
  for (const char* name : {"Line A", "..A", "A.b"}) {
    set.WriteString("Set", "SelectedSetFile", name);
    EXPECT_EQ(SelectedSetName(set), name);
  }
}

}  // namespace
}  // namespace orvanto
