/*
 * Builds the paths of NG pictures inside a set's log folder, writes those pictures, and prunes the
 * Log folder. PruneLog opens the root once and hands its descriptor to a Pruner, which works in
 * three steps in a fixed order. Collect lists every log file of the set and day folders through
 * openat and fstatat without following links. Remove deletes files, oldest first, until the size
 * and age limits hold. RemoveEmptyDays then drops day folders left empty. A failure does not stop
 * the pruning; only the first one is kept and returned at the end.
 */
#include "core/results/log_retention.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <system_error>
#include <tuple>
#include <vector>

#include "core/app/set_keys.h"
#include "core/base/file_io.h"

namespace orvanto::results {

namespace fs = std::filesystem;

Status SetLogFolder(const fs::path& logRoot, std::string_view setName, fs::path& folder) {
  if (!IsPlainSetName(setName))
    return {StatusCode::InvalidArgument, "'" + std::string(setName) + "' is not a set name"};
  // `folder` is assigned only after the name check passes, so a refused name leaves it untouched.
  folder = logRoot / fs::path(std::string(setName));
  return Status::Ok();
}

std::string NgPictureName(TimePoint at, PaneNumber pane) {
  const LocalTime t = ToLocalTime(at);
  // Example: a pass in pane 2 at 08:09:28.123 local time gives "YYYY-MM-DD/080928-123-pane2.png"
  // with that day's date.
  return DateText(t) + "/" + CompactTimeText(t) + "-pane" + std::to_string(pane.value()) + ".png";
}

Status NgPicturePath(const fs::path& logRoot, std::string_view setName, TimePoint at,
                     PaneNumber pane, fs::path& path) {
  fs::path folder;
  if (Status st = SetLogFolder(logRoot, setName, folder); !st) return st;
  path = folder / fs::path(NgPictureName(at, pane));
  return Status::Ok();
}

Status WriteLogPicture(const fs::path& path, std::string_view bytes) {
  // Twice: the log's pruning may remove an empty day folder just created.
  Status written;
  // A second attempt happens only when the write failed and the parent folder no longer exists,
  // meaning it vanished between create_directories and the write. Any other failure breaks out at
  // once and is returned.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec)
      return {StatusCode::FileCreateFailed, path.parent_path().string() + ": " + ec.message()};
    written = WriteFileAtomic(path, bytes);
    if (written || fs::exists(path.parent_path(), ec)) break;
  }
  return written;
}

bool PictureLogSwitch::Report(const Status& written) {
  // A success, or a failure while the log is already closed, returns false. Only the first failure
  // closes the log and returns true.
  if (written.ok() || !open_) return false;
  open_ = false;
  return true;
}

namespace {

// Closes a descriptor when it goes out of scope.
struct Descriptor {
  int fd = -1;
  explicit Descriptor(int f) : fd(f) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Opens a folder inside `parent` without following a link in its place.
int OpenFolderAt(int parent, const std::string& name) {
  return ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

struct Entry {
  std::string name;
  struct stat info;
};

// The entries of an open folder other than "." and "..", described without
// following links.
bool ListFolder(int folder, std::vector<Entry>& entries) {
  // The descriptor is duplicated because closedir closes the descriptor that fdopendir was given.
  // The caller's descriptor must stay open for the fstatat below and for later openat calls.
  const int copy = ::dup(folder);
  if (copy < 0) return false;
  DIR* d = ::fdopendir(copy);
  if (d == nullptr) {
    ::close(copy);
    return false;
  }
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    Entry entry{name, {}};
    // An entry that disappears, or cannot be described, between readdir and fstatat is dropped
    // without a failure being recorded.
    if (::fstatat(folder, e->d_name, &entry.info, AT_SYMLINK_NOFOLLOW) == 0)
      entries.push_back(std::move(entry));
  }
  ::closedir(d);
  return true;
}

bool IsLogFileName(const std::string& name) {
  // A name must have something before the extension: ".png" alone, at four characters, does not
  // count as a log file.
  return name.size() > 4 && (name.ends_with(".png") || name.ends_with(".csv"));
}

// "YYYY-MM-DD"
bool IsDayName(const std::string& name) {
  if (name.size() != 10 || name[4] != '-' || name[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

struct LogFile {
  std::string set, day, name;  // day empty: in the set's folder itself
  std::uint64_t size = 0;
  struct timespec modified {};
};

bool Older(const LogFile& a, const LogFile& b) {
  // Equal modification times are ordered by set, day and name, so the order is total and the same
  // on every run.
  return std::tie(a.modified.tv_sec, a.modified.tv_nsec, a.set, a.day, a.name) <
         std::tie(b.modified.tv_sec, b.modified.tv_nsec, b.set, b.day, b.name);
}

// The first second, since the epoch, that is not older than maxAge at
// `now`. In whole seconds, so that no file time and no age overflows.
std::int64_t AgeLimit(TimePoint now, std::chrono::seconds maxAge) {
  const std::int64_t nowSeconds =
      std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  const std::int64_t age = std::max<std::int64_t>(maxAge.count(), 0);
  constexpr std::int64_t kFirst = std::numeric_limits<std::int64_t>::min();
  // A negative maxAge counts as 0, which makes the limit `now` itself. Example: now = 1,000,000 s
  // and maxAge = 86,400 s give 913,600, so files last modified before that second are too old. The
  // first branch only clamps when the subtraction would fall below the int64 minimum.
  return nowSeconds < kFirst + age ? kFirst : nowSeconds - age;
}

class Pruner {
 public:
  Pruner(const fs::path& root, int rootFd) : root_(root), rootFd_(rootFd) {}

  // Root entries that are not directories, links included, are skipped. A set folder that cannot
  // be opened or listed records a failure, and the loop moves on to the next set.
  void Collect() {
    std::vector<Entry> sets;
    if (!ListFolder(rootFd_, sets)) return Fail(root_, errno);
    for (const Entry& set : sets) {
      if (!S_ISDIR(set.info.st_mode)) continue;
      Descriptor setFd(OpenFolderAt(rootFd_, set.name));
      if (setFd.fd < 0) {
        Fail(root_ / set.name, errno);
        continue;
      }
      std::vector<Entry> entries;
      if (!ListFolder(setFd.fd, entries)) {
        Fail(root_ / set.name, errno);
        continue;
      }
      for (const Entry& e : entries) {
        if (S_ISREG(e.info.st_mode) && IsLogFileName(e.name)) {
          Add(set.name, "", e);
        } else if (S_ISDIR(e.info.st_mode) && IsDayName(e.name)) {
          // The day is recorded before its files are read, so RemoveEmptyDays also tries day
          // folders whose listing failed. Removing a folder with AT_REMOVEDIR only succeeds when
          // it is empty.
          days_.push_back({set.name, e.name});
          CollectDay(setFd.fd, set.name, e.name);
        }
      }
    }
  }

  void Remove(std::uint64_t maxBytes, std::int64_t oldestSecond, PruneReport& report) {
    // Total size falls as files go, and later files are never older, so the loop can stop at the
    // first file that is both within maxBytes and new enough. Example: with maxBytes 100 and new
    // files of 60, 50 and 40 bytes, the total is 150, so the 60-byte file goes; the total is then
    // 90 and the loop stops.
    std::sort(files_.begin(), files_.end(), Older);
    std::uint64_t total = 0;
    for (const LogFile& f : files_) total += f.size;
    for (const LogFile& f : files_) {
      if (total <= maxBytes && f.modified.tv_sec >= oldestSecond) break;
      // A file that cannot be removed stays in the total, so the loop goes on to the next file to
      // make up the size.
      if (RemoveFile(f)) {
        total -= f.size;
        ++report.filesRemoved;
        report.bytesRemoved += f.size;
      }
    }
    // bytesKept includes the files whose removal failed.
    report.bytesKept = total;
  }

  // Removes the day folders left empty, but not the folder of `today`, where
  // a picture may be on its way.
  void RemoveEmptyDays(const std::string& today, PruneReport& report) {
    for (const auto& [set, day] : days_) {
      // Today's name comes from local time at `now`, the same form the day folders carry.
      if (day == today) continue;
      Descriptor setFd(OpenFolderAt(rootFd_, set));
      if (setFd.fd < 0) continue;
      // A folder that is not empty fails here and is skipped without a failure being recorded;
      // only real removals are counted.
      if (::unlinkat(setFd.fd, day.c_str(), AT_REMOVEDIR) == 0) ++report.foldersRemoved;
    }
  }

  const Status& status() const { return status_; }

 private:
  void CollectDay(int setFd, const std::string& set, const std::string& day) {
    Descriptor dayFd(OpenFolderAt(setFd, day));
    std::vector<Entry> entries;
    // errno here belongs to whichever of the open or the listing failed.
    if (dayFd.fd < 0 || !ListFolder(dayFd.fd, entries)) return Fail(root_ / set / day, errno);
    for (const Entry& e : entries)
      if (S_ISREG(e.info.st_mode) && IsLogFileName(e.name)) Add(set, day, e);
  }

  void Add(const std::string& set, const std::string& day, const Entry& e) {
    files_.push_back(
        {set, day, e.name, static_cast<std::uint64_t>(e.info.st_size), e.info.st_mtim});
  }

  // Opens the file's folder again, link by link, and removes the file if it
  // is still a regular file.
  bool RemoveFile(const LogFile& f) {
    // The folders are opened again with O_NOFOLLOW, so a folder that was replaced by a link after
    // collection fails to open instead of being followed.
    const fs::path where = f.day.empty() ? root_ / f.set / f.name : root_ / f.set / f.day / f.name;
    Descriptor setFd(OpenFolderAt(rootFd_, f.set));
    if (setFd.fd < 0) return Fail(where, errno), false;
    Descriptor dayFd(f.day.empty() ? -1 : OpenFolderAt(setFd.fd, f.day));
    if (!f.day.empty() && dayFd.fd < 0) return Fail(where, errno), false;
    const int folder = f.day.empty() ? setFd.fd : dayFd.fd;
    struct stat info {};
    if (::fstatat(folder, f.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
      return Fail(where, errno), false;
    // A name that is no longer a regular file is left in place, and no failure is recorded.
    if (!S_ISREG(info.st_mode)) return false;
    if (::unlinkat(folder, f.name.c_str(), 0) != 0) return Fail(where, errno), false;
    return true;
  }

  void Fail(const fs::path& where, int error) {
    // Only the first failure is kept; later ones are dropped.
    if (status_.ok())
      status_ = {StatusCode::FileCreateFailed, where.string() + ": " + SystemReason(error)};
  }

  fs::path root_;
  int rootFd_;
  std::vector<LogFile> files_;
  std::vector<std::pair<std::string, std::string>> days_;  // set, day
  Status status_;
};

}  // namespace

Status PruneLog(const fs::path& logRoot, std::uint64_t maxBytes, std::chrono::seconds maxAge,
                TimePoint now, PruneReport* report) {
  PruneReport local;
  // When no report is asked for, the counts go into a local that is then discarded. Zeroing the
  // report first means a missing root returns an all-zero report.
  PruneReport& out = report != nullptr ? *report : local;
  out = {};
  // The root itself is opened with ordinary path resolution; only the folders below it are opened
  // without following links.
  Descriptor root(::open(logRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (root.fd < 0) {
    if (errno == ENOENT) return Status::Ok();
    return {StatusCode::FileCreateFailed, logRoot.string() + ": " + SystemReason(errno)};
  }
  Pruner pruner(logRoot, root.fd);
  pruner.Collect();
  pruner.Remove(maxBytes, AgeLimit(now, maxAge), out);
  // Empty folders are removed after the file removal, so day folders that pruning has just emptied
  // go too.
  pruner.RemoveEmptyDays(DateText(ToLocalTime(now)), out);
  return pruner.status();
}

}  // namespace orvanto::results
