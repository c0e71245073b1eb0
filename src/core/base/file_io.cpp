#include "core/base/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <new>
#include <system_error>

namespace orvanto {

namespace {

Status Failure(StatusCode code, const std::filesystem::path& path, const std::string& reason) {
  return {code, path.string() + ": " + reason};
}

std::string SizeText(std::uint64_t bytes) {
  constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

// Closes a descriptor when it goes out of scope.
struct FileDescriptor {
  int fd = -1;
  explicit FileDescriptor(int f) : fd(f) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

Status ReadFileBytes(const std::filesystem::path& path, std::string& bytes,
                     std::uint64_t maxBytes) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return {StatusCode::FileNotFound, path.string()};
    return Failure(StatusCode::FileOpenFailed, path, SystemReason(error));
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0)
    return Failure(StatusCode::FileOpenFailed, path, SystemReason(errno));
  if (!S_ISREG(info.st_mode))
    return Failure(StatusCode::FileOpenFailed, path, "not a regular file");
  const Status tooLarge =
      Failure(StatusCode::FileOpenFailed, path, "file too large (over " + SizeText(maxBytes) + ")");
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return tooLarge;

  // Files of the system report a size of 0 and may be endless: read in
  // pieces and stop past the limit.
  std::string contents;
  try {
    contents.reserve(static_cast<size_t>(info.st_size));
    char piece[1 << 16];
    while (true) {
      const ssize_t n = ::read(file.fd, piece, sizeof piece);
      if (n < 0) {
        if (errno == EINTR) continue;
        return Failure(StatusCode::FileOpenFailed, path, SystemReason(errno));
      }
      if (n == 0) break;
      if (static_cast<std::uint64_t>(n) > maxBytes - contents.size()) return tooLarge;
      contents.append(piece, static_cast<size_t>(n));
    }
  } catch (const std::bad_alloc&) {
    return Failure(StatusCode::FileOpenFailed, path, "not enough memory");
  }
  bytes.swap(contents);
  return Status::Ok();
}

namespace {

// Temporary files of a save: ".orv-" + six letters or digits + ".tmp".
constexpr std::string_view kTempPrefix = ".orv-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr size_t kTempRandomChars = 6;
// How old a temporary file must be before it counts as left behind.
constexpr time_t kStaleSeconds = 60;
// Symbolic links followed before giving up, as the system does.
constexpr int kMaxLinkHops = 40;

bool IsTemporaryName(std::string_view name) {
  if (name.size() != kTempPrefix.size() + kTempRandomChars + kTempSuffix.size() ||
      !name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix))
    return false;
  for (char c : name.substr(kTempPrefix.size(), kTempRandomChars))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

// Removes the temporary files that an interrupted save left in the folder:
// regular files of the exact pattern, older than a minute. (They may belong
// to the owner of the file that was being saved.)
void RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder) {
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return;
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(d)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    struct stat info {};
    if (::fstatat(::dirfd(d), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && now - info.st_mtime > kStaleSeconds)
      ::unlinkat(::dirfd(d), entry->d_name, 0);
  }
  ::closedir(d);
}

// The file a write to `path` lands in: `path` itself, or where the chain of
// symbolic links starting at it ends. `exists` tells whether something is
// there; `info` describes it.
Status ResolveTarget(const std::filesystem::path& path, std::filesystem::path& target,
                     struct stat& info, bool& exists) {
  target = path;
  for (int hops = 0;; ++hops) {
    if (::lstat(target.c_str(), &info) != 0) {
      if (errno != ENOENT) return Failure(StatusCode::FileCreateFailed, path, SystemReason(errno));
      exists = false;
      return Status::Ok();
    }
    if (!S_ISLNK(info.st_mode)) {
      exists = true;
      return Status::Ok();
    }
    if (hops == kMaxLinkHops)
      return Failure(StatusCode::FileCreateFailed, path, SystemReason(ELOOP));
    std::error_code ec;
    const std::filesystem::path link = std::filesystem::read_symlink(target, ec);
    if (ec) return Failure(StatusCode::FileCreateFailed, path, ec.message());
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
}

// Gives the new file the owner, group and mode of the file it replaces, as
// far as the rights allow, or the usual mode of a new file.
void TakeOverAttributes(int fd, const struct stat* replaced) {
  if (replaced == nullptr) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    return;
  }
  bool sameOwner = replaced->st_uid == ::geteuid();
  if (!sameOwner || replaced->st_gid != ::getegid()) {
    if (::fchown(fd, replaced->st_uid, replaced->st_gid) == 0)
      sameOwner = true;
    else
      (void)::fchown(fd, static_cast<uid_t>(-1), replaced->st_gid);  // at least the group
  }
  // Set-user and set-group bits only go with the owner they were meant for.
  ::fchmod(fd, replaced->st_mode & (sameOwner ? 07777 : 0777));
}

}  // namespace

std::string SystemReason(int error) { return std::system_category().message(error); }

Status WriteAllBytes(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {StatusCode::FileCreateFailed, SystemReason(errno)};
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return Status::Ok();
}

Status WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path target;
  struct stat replaced {};
  bool exists = false;
  if (Status st = ResolveTarget(path, target, replaced, exists); !st) return st;
  if (exists && !S_ISREG(replaced.st_mode))
    return Failure(StatusCode::FileCreateFailed, path, "not a regular file");
  // A file the user made read-only stays as it is.
  if (exists && ::access(target.c_str(), W_OK) != 0)
    return Failure(StatusCode::FileCreateFailed, path, SystemReason(errno));

  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  RemoveLeftoverTemporaryFiles(folder);
  std::string tmp =
      (folder / (std::string(kTempPrefix) + "XXXXXX" + std::string(kTempSuffix))).string();
  const int fd = ::mkstemps(tmp.data(), static_cast<int>(kTempSuffix.size()));
  if (fd < 0) return Failure(StatusCode::FileCreateFailed, path, SystemReason(errno));
  TakeOverAttributes(fd, exists ? &replaced : nullptr);

  Status written = WriteAllBytes(fd, bytes);
  if (written && ::fsync(fd) != 0) written = {StatusCode::FileCreateFailed, SystemReason(errno)};
  if (::close(fd) != 0 && written) written = {StatusCode::FileCreateFailed, SystemReason(errno)};
  if (written && std::rename(tmp.c_str(), target.c_str()) != 0)
    written = {StatusCode::FileCreateFailed, SystemReason(errno)};
  if (!written) {
    ::unlink(tmp.c_str());
    return Failure(StatusCode::FileCreateFailed, path, written.detail());
  }

  // The rename lasts once the folder is on disk. A folder that cannot be
  // opened for reading cannot be flushed; file systems that do not flush
  // folders say EINVAL.
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd >= 0 && ::fsync(dir.fd) != 0 && errno != EINVAL)
    return Failure(StatusCode::FileCreateFailed, path, SystemReason(errno));
  return Status::Ok();
}

}  // namespace orvanto
