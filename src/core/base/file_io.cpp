#include "core/base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <system_error>

namespace orvanto {

namespace {

// The system's reason for errno value `error`, e.g. "Permission denied".
std::string Reason(int error) { return std::system_category().message(error); }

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
    return Failure(StatusCode::FileOpenFailed, path, Reason(error));
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) return Failure(StatusCode::FileOpenFailed, path, Reason(errno));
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
        return Failure(StatusCode::FileOpenFailed, path, Reason(errno));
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

Status WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
  // A file the user made read-only stays as it is.
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
    return {StatusCode::FileCreateFailed, path.string()};
  std::string tmp = path.string() + ".tmp-XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return {StatusCode::FileCreateFailed, path.string()};
  // mkstemp creates the file with mode 0600; give it the usual mode.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  const char* p = bytes.data();
  size_t left = bytes.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    std::remove(tmp.c_str());
    return {StatusCode::FileCreateFailed, path.string()};
  }
  return Status::Ok();
}

}  // namespace orvanto
