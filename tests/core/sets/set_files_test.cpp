/*
 * Tests the set files kept in a program folder's set folder: the names offered by the chooser,
 * which new names may be used, a probe that a file can be made there, saving, loading and deleting
 * the two cameras' line lists in .d1 and .d2 files, and recording the chosen set in the default
 * set file. The fixture points a ProgramFolder at a fresh temporary directory and makes its set
 * folder before each test, so every test starts with an empty folder.
 */
#include "core/sets/set_files.h"

#include <gtest/gtest.h>

#include "core/base/file_io.h"
#include "core/shapes/new_shape.h"
#include "test_dir.h"

namespace orvanto::sets {
namespace {

namespace fs = std::filesystem;

class SetFilesTest : public test::TempDirTest {
 protected:
  // The base SetUp runs first because dir() is only usable once it has made the temporary
  // directory.
  void SetUp() override {
    test::TempDirTest::SetUp();
    folder.appDir = dir();
    fs::create_directories(folder.SetDir());
  }
  // ASSERT inside a void helper stops only this helper, not the calling test.
  void Touch(const std::string& name) { ASSERT_TRUE(WriteFileAtomic(folder.SetDir() / name, "")); }
  ProgramFolder folder;
};

TEST_F(SetFilesTest, ChooserListsSetsWithALineFileForCameraOne) {
  for (const char* f : {"Line A.d1", "Line A.d2", "Line A.ini", "a.b.d1", "A.c.d1", "only.d2",
                        "only.ini", "_DEFAULT_.d1", "upper.D1", "zeta.d1"})
    Touch(f);
  // A directory whose name ends in .d1 must not be taken for a set.
  fs::create_directory(folder.SetDir() / "folder.d1");
  // "a.b" is listed as "a" (and "A.c" is the same name); a .d2 alone, the
  // default set, another letter case of the extension and folders are not.
  EXPECT_EQ(ChooserSetNames(folder.SetDir()), (std::vector<std::string>{"a", "Line A", "zeta"}));
  // A set folder that does not exist gives an empty list, not an error.
  EXPECT_TRUE(ChooserSetNames(dir() / "missing").empty());
}

TEST(SetNames, NewNamesThatCanNameFiles) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {
      {"Line A", true}, {"_default_", true}, {"a.b", true},    {"", false},      {"a?b", false},
      {"a*", false},    {"a:b", false},      {"x|y", false},   {"../x", false},  {"a/b", false},
      {"a\\b", false},  {"..", false},       {"ends.", false}, {"ends ", false}, {"tab\tx", false},
  };
  // The refused names are empty ones, names with characters that cannot name a file or that reach
  // outside the folder, "..", and names ending in a dot, a space or holding a tab.
  for (const Case& c : cases) EXPECT_EQ(IsValidNewSetName(c.name), c.valid) << c.name;
  // 251 characters are too many.
  EXPECT_FALSE(IsValidNewSetName(std::string(251, 'a')));
}

TEST_F(SetFilesTest, CanCreateFileLeavesNothingBehind) {
  const fs::path file = folder.SetDir() / "new.ini";
  // The probe reports that the file could be made but removes what it made.
  EXPECT_TRUE(CanCreateFile(file));
  EXPECT_FALSE(fs::exists(file));
  Touch("kept.ini");
  // An existing file counts as creatable and is neither removed nor emptied.
  EXPECT_TRUE(CanCreateFile(folder.SetDir() / "kept.ini"));
  EXPECT_TRUE(fs::exists(folder.SetDir() / "kept.ini"));
  EXPECT_FALSE(CanCreateFile(dir() / "no-such-folder" / "x.ini"));
}

TEST_F(SetFilesTest, LinesSaveLoadAndDelete) {
  const shapes::ShapeList one = {
      shapes::NewShapeRecord(shapes::skFrame, {10, 20, 30, 40}, shapes::clRed)};
  const shapes::ShapeList two = {
      shapes::NewShapeRecord(shapes::skVerticalLine, {5, 0, 5, 100}, shapes::clLime),
      shapes::NewShapeRecord(shapes::skCircle, {1, 2, 3, 4}, shapes::clRed)};
  ASSERT_TRUE(SaveSetLines(folder, "Line A", one, two));
  // b starts out holding `one`, so finding `two` in it afterwards shows that loading replaces a
  // list and does not append to it.
  shapes::ShapeList a, b = one;
  ASSERT_TRUE(LoadSetLines(folder, "Line A", a, b));
  // Only each shape's kind and left edge are compared.
  auto kinds = [](const shapes::ShapeList& list) {
    std::vector<std::pair<int, int>> out;
    for (const auto& r : list) out.emplace_back(r.Kind, r.Shape.Left);
    return out;
  };
  EXPECT_EQ(kinds(a), kinds(one));  // camera 1's list from .d1
  EXPECT_EQ(kinds(b), kinds(two));  // camera 2's from .d2, replacing what b held

  // The .ini is made here to show that deleting the lines removes the .d1 and .d2 files and leaves
  // the set's settings alone.
  Touch("Line A.ini");
  ASSERT_TRUE(DeleteSetLines(folder, "Line A"));
  EXPECT_FALSE(fs::exists(folder.SetFile("Line A", ".d1")));
  EXPECT_FALSE(fs::exists(folder.SetFile("Line A", ".d2")));
  EXPECT_TRUE(fs::exists(folder.SetFile("Line A", ".ini")));
  // A set without line files loads empty lists.
  ASSERT_TRUE(LoadSetLines(folder, "Line A", a, b));
  EXPECT_TRUE(a.empty());
  EXPECT_TRUE(b.empty());
}

TEST_F(SetFilesTest, SelectedSetIsRecordedInTheDefaultSet) {
  ASSERT_TRUE(WriteFileAtomic(
      folder.DefaultSetFile(),
      "[Set]\r\nLanguage=2\r\nSelectedSetFile=old\r\n\r\n[CCD]\r\nLineWidth=3\r\n\r\n"));
  // Only the value of SelectedSetFile changes: the other keys, the sections' order, CRLF line ends
  // and blank lines stay byte for byte.
  ASSERT_TRUE(RecordSelectedSet(folder, "Line A"));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(folder.DefaultSetFile(), bytes));
  EXPECT_EQ(bytes,
            "[Set]\r\nLanguage=2\r\nSelectedSetFile=Line A\r\n\r\n[CCD]\r\nLineWidth=3\r\n\r\n");
}

}  // namespace
}  // namespace orvanto::sets
