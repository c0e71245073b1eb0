#include "core/base/file_io.h"

#include <gtest/gtest.h>

#include "test_dir.h"

namespace orvanto {
namespace {

class FileIo : public test::TempDirTest {};

TEST_F(FileIo, AtomicWriteReplacesTheFileAndLeavesNoTemporaryFile) {
  const auto path = dir() / "a.bin";
  WriteAll(path, "old contents");
  const std::string bytes("new\0bytes\r\n", 11);
  ASSERT_TRUE(WriteFileAtomic(path, bytes));
  std::string back;
  ASSERT_TRUE(ReadFileBytes(path, back));
  EXPECT_EQ(back, bytes);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir()), {}), 1);
}

TEST_F(FileIo, ReadTellsMissingFromUnreadable) {
  std::string bytes = "kept";
  EXPECT_EQ(ReadFileBytes(dir() / "missing", bytes).code(), StatusCode::FileNotFound);
  EXPECT_EQ(ReadFileBytes(dir(), bytes).code(), StatusCode::FileOpenFailed);
  EXPECT_EQ(bytes, "kept");
}

TEST_F(FileIo, ReadOnlyFileIsNotReplaced) {
  const auto path = dir() / "ro.txt";
  WriteAll(path, "original");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  if (::access(path.c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights that ignore modes";
  EXPECT_EQ(WriteFileAtomic(path, "new").code(), StatusCode::FileCreateFailed);
  EXPECT_EQ(ReadAll(path), "original");
}

}  // namespace
}  // namespace orvanto
