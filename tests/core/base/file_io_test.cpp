#include "core/base/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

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

// Saving through a symbolic link (or a chain of them) replaces the file the
// link leads to and keeps the links; a link to no file yet creates it.
TEST_F(FileIo, SavingThroughALinkReplacesItsTarget) {
  std::filesystem::create_directory(dir() / "real");
  WriteAll(dir() / "real" / "a.ini", "old");
  std::filesystem::create_symlink("real/a.ini", dir() / "link.ini");
  std::filesystem::create_symlink(dir() / "link.ini", dir() / "chain.ini");
  std::filesystem::create_symlink("made.ini", dir() / "dangling.ini");
  ASSERT_TRUE(WriteFileAtomic(dir() / "chain.ini", "new"));
  ASSERT_TRUE(WriteFileAtomic(dir() / "dangling.ini", "made"));
  for (const char* link : {"link.ini", "chain.ini", "dangling.ini"})
    EXPECT_TRUE(std::filesystem::is_symlink(dir() / link)) << link;
  EXPECT_EQ(ReadAll(dir() / "real" / "a.ini"), "new");
  EXPECT_EQ(ReadAll(dir() / "made.ini"), "made");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir() / "real"), {}), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir()), {}), 5);
}

// A FIFO, a folder or a device (here through a link to /dev/null) in the
// file's place is refused and stays what it was.
TEST_F(FileIo, SavingOverWhatIsNotARegularFileIsRefused) {
  ASSERT_EQ(::mkfifo((dir() / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir() / "folder");
  std::filesystem::create_symlink("/dev/null", dir() / "null");
  for (const char* name : {"fifo", "folder", "null"}) {
    const auto path = dir() / name;
    const auto before = std::filesystem::symlink_status(path).type();
    Status st = WriteFileAtomic(path, "bytes");
    EXPECT_EQ(st.code(), StatusCode::FileCreateFailed) << name;
    EXPECT_EQ(st.detail(), path.string() + ": not a regular file");
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), before) << name;
  }
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir()), {}), 3);
}

// The replaced file keeps its mode, and its owner and group where the
// rights allow; a new file gets the usual mode.
TEST_F(FileIo, SavingKeepsModeAndOwner) {
  const auto path = dir() / "private.ini";
  WriteAll(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(path.c_str(), 12345, 23456), 0);
  }
  ASSERT_TRUE(WriteFileAtomic(path, "new"));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(info.st_uid, 12345u);
    EXPECT_EQ(info.st_gid, 23456u);
  }
  const mode_t mask = ::umask(027);
  ASSERT_TRUE(WriteFileAtomic(dir() / "new.ini", "new"));
  ::umask(mask);
  ASSERT_EQ(::stat((dir() / "new.ini").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// The temporary file has a short name of its own, so that names up to the
// system's limit can be saved; temporary files a crash left behind go when
// the folder is next written, and nothing else does.
TEST_F(FileIo, LongNamesAndLeftoverTemporaryFiles) {
  const auto longName = dir() / std::string(250, 'n');
  ASSERT_TRUE(WriteFileAtomic(longName, "long"));
  EXPECT_EQ(ReadAll(longName), "long");

  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5);
  const char* leftover = ".orv-a1B2c3.tmp";
  const char* kept[] = {".orv-a1B2c.tmp", ".orv-a1B2c3.tmp~", "x.orv-a1B2c3.tmp",
                        ".orv-a1B-c3.tmp"};
  for (const char* name : kept) WriteAll(dir() / name, "keep");
  WriteAll(dir() / leftover, "stale");
  WriteAll(dir() / ".orv-Fresh1.tmp", "another save under way");
  std::filesystem::create_directory(dir() / ".orv-Folder.tmp");
  for (const char* name : kept) std::filesystem::last_write_time(dir() / name, old);
  std::filesystem::last_write_time(dir() / leftover, old);
  std::filesystem::last_write_time(dir() / ".orv-Folder.tmp", old);

  ASSERT_TRUE(WriteFileAtomic(dir() / "a.ini", "a"));
  EXPECT_FALSE(std::filesystem::exists(dir() / leftover));
  for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(dir() / name)) << name;
  EXPECT_TRUE(std::filesystem::exists(dir() / ".orv-Fresh1.tmp"));
  EXPECT_TRUE(std::filesystem::exists(dir() / ".orv-Folder.tmp"));
}

// A failed save says why, in the system's words.
TEST_F(FileIo, FailedSavesCarryTheSystemsReason) {
  WriteAll(dir() / "file", "");
  struct Case {
    std::filesystem::path path;
    std::string reason;
  } cases[] = {
      {dir() / "file" / "a.ini", "Not a directory"},
      {dir() / "missing" / "a.ini", "No such file or directory"},
  };
  for (const Case& c : cases) {
    Status st = WriteFileAtomic(c.path, "bytes");
    EXPECT_EQ(st.code(), StatusCode::FileCreateFailed);
    EXPECT_EQ(st.detail(), c.path.string() + ": " + c.reason);
  }
}

}  // namespace
}  // namespace orvanto
