#pragma once
// The journal of a set: one CSV file per day in the set's log folder
// (Log/<set>/journal-YYYY-MM-DD.csv) with a row per NG event and a summary
// row per minute and pane. The columns are described in docs/results.md:
//
//   kind,pane,start,end,passes,ok,ng,median_ms,frame_codes,picture
//
// Rows are built by pure functions; AppendJournal adds them to the file.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/pane_numbers.h"
#include "core/base/status.h"
#include "core/results/pane_counters.h"

namespace orvanto::results {

// The header row, CR LF at the end.
std::string JournalHeader();
// The column names in order, as JournalHeader writes them.
std::span<const std::string_view> JournalColumns();

// "journal-2026-12-13.csv": the journal of the local day of `at`.
std::string JournalFileName(TimePoint at);

// The failed frames of an event: "F<n>:<code>" for each frame n (from 1)
// whose code is not 0, joined by ";", e.g. "F1:2;F3:5"; "" when none failed.
std::string FrameCodesText(std::span<const int> frameCodes);

// The row of a finished NG event of `pane`. `pictureFile` is the picture of
// its first pass relative to the set's log folder ("2026-12-13/080928-123-
// pane1.png"), or "" when none was saved.
std::string JournalEventRow(const NgEvent& event, PaneNumber pane, std::string_view pictureFile);

// The passes of one pane within one minute.
struct MinuteSummary {
  TimePoint start;  // the minute's first instant
  std::int64_t passes = 0, ok = 0, ng = 0;
  double medianMs = 0;  // the median pass time of the minute's judged passes
};

// The summary row of a minute of `pane`: start and end of the minute, the
// passes, OK, NG and the median pass time in ms with one decimal.
std::string JournalMinuteRow(const MinuteSummary& minute, PaneNumber pane);

// Gathers the judged passes of one pane minute by minute. Add gives the
// previous minute's summary when a pass falls into another minute (the clock
// is not trusted to go forward only); Flush gives the minute in progress,
// when inspection stops or the set changes. Minutes without a judged pass
// give nothing.
class MinuteAccumulator {
 public:
  std::optional<MinuteSummary> Add(inspect::PaneVerdict verdict, Milliseconds passTime,
                                   TimePoint at);
  std::optional<MinuteSummary> Flush();

 private:
  std::optional<TimePoint> minute_;
  std::int64_t ok_ = 0, ng_ = 0;
  std::vector<double> times_;
};

// Appends rows (whole CSV records) to the journal file, creating the file's
// folder when missing and writing the header first when the file is new or
// empty. The bytes go to the end of the file with O_APPEND; a write that
// fails part way is cut back, so the file keeps its earlier rows intact. A
// path that is not a regular file is refused. A failure gives
// FileCreateFailed with "PATH: reason", the reason in the system's words
// (e.g. "No space left on device").
Status AppendJournal(const std::filesystem::path& file, std::string_view rows);

}  // namespace orvanto::results
