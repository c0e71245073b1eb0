#include "core/base/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

// Only regular files are read: a FIFO must not block and a device must not
// stream without end. What the caller had stays.
TEST_F(FileIo, ReadRefusesWhatIsNotARegularFile) {
  ASSERT_EQ(::mkfifo((dir() / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir() / "zero");
  for (const std::filesystem::path& path :
       {dir(), dir() / "fifo", dir() / "zero", std::filesystem::path("/dev/zero")}) {
    std::string bytes = "kept";
    Status st = ReadFileBytes(path, bytes);
    EXPECT_EQ(st.code(), StatusCode::FileOpenFailed) << path;
    EXPECT_EQ(st.detail(), path.string() + ": not a regular file");
    EXPECT_EQ(bytes, "kept");
  }
}

// A file past the caller's limit is refused, also one that reports no size
// as the system's own files do; a read error is reported with its reason.
TEST_F(FileIo, ReadStopsAtTheLimitAndReportsReadErrors) {
  WriteAll(dir() / "ten", "0123456789");
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(dir() / "ten", bytes, 10));
  EXPECT_EQ(bytes, "0123456789");

  struct Case {
    std::filesystem::path path;
    uint64_t limit;
    std::string reason;
  } cases[] = {
      {dir() / "ten", 9, "file too large"},
      {"/proc/self/maps", 16, "file too large"},
      {"/proc/self/mem", kMaxReadBytes, "Input/output error"},
  };
  for (const Case& c : cases) {
    bytes = "kept";
    Status st = ReadFileBytes(c.path, bytes, c.limit);
    EXPECT_EQ(st.code(), StatusCode::FileOpenFailed) << c.path;
    EXPECT_EQ(st.detail().rfind(c.path.string() + ": " + c.reason, 0), 0u) << st.detail();
    EXPECT_EQ(bytes, "kept");
  }
  ASSERT_TRUE(ReadFileBytes("/proc/self/maps", bytes));
  EXPECT_NE(bytes.find("[stack]"), std::string::npos);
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
