#pragma once
// The NG picture log: where a picture goes, writing it, and keeping the Log
// folder within its size and age.
//
// Layout of the Log folder beside the program:
//   Log/<set>/journal-YYYY-MM-DD.csv                  the journal (journal.h)
//   Log/<set>/<YYYY-MM-DD>/<HHMMSS-mmm>-pane<N>.png   NG pictures

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/app/pane_numbers.h"
#include "core/base/status.h"
#include "core/results/local_time.h"

namespace orvanto::results {

// The log folder of a set: logRoot/<set>. A set name that is empty, "." or
// "..", or holds '/', '\' or a NUL is refused with InvalidArgument, so a
// name never leads out of the Log folder; `folder` is then left as it was.
Status SetLogFolder(const std::filesystem::path& logRoot, std::string_view setName,
                    std::filesystem::path& folder);

// The picture of a pass of `pane` at `at`, relative to the set's log folder:
// "<YYYY-MM-DD>/<HHMMSS-mmm>-pane<N>.png" in local time, '/' between the
// parts (the journal's picture column).
std::string NgPictureName(TimePoint at, PaneNumber pane);

// The whole path: logRoot/<set>/<NgPictureName>. Refuses the same set names
// as SetLogFolder.
Status NgPicturePath(const std::filesystem::path& logRoot, std::string_view setName, TimePoint at,
                     PaneNumber pane, std::filesystem::path& path);

// Writes an encoded picture to `path`, creating its day folder when missing,
// through a temporary file and a rename (WriteFileAtomic). A failure gives
// FileCreateFailed with the path and the system's reason, e.g. "No space
// left on device"; nothing is left behind but the folders.
Status WriteLogPicture(const std::filesystem::path& path, std::string_view bytes);

// One pane's picture log after a failure: the first failed write stops the
// log and is the one to show in the pane's error status; later pictures are
// not written (inspection goes on) until the log is opened again, when a set
// is loaded or inspection is started.
class PictureLogSwitch {
 public:
  bool open() const { return open_; }
  // Records the outcome of a write. True when it is the failure to report:
  // the first one since the log was opened.
  bool Report(const Status& written);
  void Reopen() { open_ = true; }

 private:
  bool open_ = true;
};

// What PruneLog did.
struct PruneReport {
  int filesRemoved = 0;
  std::uint64_t bytesRemoved = 0;
  std::uint64_t bytesKept = 0;  // the size of the log files left
  int foldersRemoved = 0;
};

// Keeps the log within maxBytes and maxAge: removes the log's files, the
// oldest first by modification time, while their total size is over
// maxBytes or the oldest is older than maxAge at `now`; then removes day
// folders left empty.
// - Only what the program writes is removed: regular files named *.png or
//   *.csv in a set's folder (Log/<set>/) or one of its day folders
//   (Log/<set>/<YYYY-MM-DD>/). Other files and deeper folders are neither
//   removed nor counted.
// - Symbolic links inside the Log folder are never followed nor removed; the
//   folders are opened one by one without following links, so nothing
//   outside logRoot can be reached.
// A missing logRoot is an empty log. A file or folder that cannot be read or
// removed is skipped; the first such failure is given (FileCreateFailed with
// the path and reason) after the rest was done.
Status PruneLog(const std::filesystem::path& logRoot, std::uint64_t maxBytes,
                std::chrono::seconds maxAge, TimePoint now, PruneReport* report = nullptr);

}  // namespace orvanto::results
