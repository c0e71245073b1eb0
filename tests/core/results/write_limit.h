#pragma once
// A write that fails part way, as on a full disk: the process may not make a
// file longer than a limit (RLIMIT_FSIZE), so a write past it fails with
// EFBIG after the bytes below it went in. The limit is lifted when the guard
// goes out of scope.

#include <signal.h>
#include <sys/resource.h>

namespace orvanto::test {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = ::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of killing
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t oldSignal_;
};

}  // namespace orvanto::test
