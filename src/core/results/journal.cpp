/*
 * Builds the journal's CSV rows and appends them to a day's file. The row functions turn an NG
 * event or a minute summary into a ten-field record in kColumns order. MinuteAccumulator counts a
 * pane's judged passes and hands out one summary per minute, which JournalMinuteRow formats.
 * AppendJournal opens the file for appending, adds the header when the file is empty and cuts back
 * a failed write.
 */
#include "core/results/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "core/base/file_io.h"
#include "core/results/csv.h"

namespace orvanto::results {

namespace {

// The order must match the fields of JournalEventRow and JournalMinuteRow and the Column enum of
// journal_summary.cpp, which reads fields by position.
constexpr std::array<std::string_view, 10> kColumns = {
    "kind", "pane", "start", "end", "passes", "ok", "ng", "median_ms", "frame_codes", "picture"};

std::string Iso(TimePoint at) { return IsoText(ToLocalTime(at)); }

std::string OneDecimal(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", value);
  return buf;
}

// Sorts its own copy; an even count averages the middle two, so {4, 1, 3, 2} gives 2.5; no values
// give 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

Status Failure(const std::filesystem::path& file, const std::string& reason) {
  return {StatusCode::FileCreateFailed, file.string() + ": " + reason};
}

}  // namespace

std::span<const std::string_view> JournalColumns() { return kColumns; }

std::string JournalHeader() {
  std::vector<std::string> names(kColumns.begin(), kColumns.end());
  return CsvRecord(names);
}

std::string JournalFileName(TimePoint at) {
  return "journal-" + DateText(ToLocalTime(at)) + ".csv";
}

std::string FrameCodesText(std::span<const int> frameCodes) {
  std::string text;
  for (size_t i = 0; i < frameCodes.size(); ++i) {
    // Frames with code 0 are left out, and the number keeps the frame's position: {0, 7} gives
    // "F2:7".
    if (frameCodes[i] == 0) continue;
    if (!text.empty()) text += ';';
    text += 'F' + std::to_string(i + 1) + ':' + std::to_string(frameCodes[i]);
  }
  return text;
}

std::string JournalEventRow(const NgEvent& event, PaneNumber pane, std::string_view pictureFile) {
  // Event rows leave ok, ng and median_ms empty and minute rows leave frame_codes and picture
  // empty, so both kinds keep all ten columns.
  const std::vector<std::string> fields = {"event",
                                           std::to_string(pane.value()),
                                           Iso(event.start),
                                           Iso(event.end),
                                           std::to_string(event.passes),
                                           "",
                                           "",
                                           "",
                                           FrameCodesText(event.frameCodes),
                                           std::string(pictureFile)};
  return CsvRecord(fields);
}

std::string JournalMinuteRow(const MinuteSummary& minute, PaneNumber pane) {
  const std::vector<std::string> fields = {"minute",
                                           std::to_string(pane.value()),
                                           Iso(minute.start),
                                           Iso(minute.start + std::chrono::minutes(1)),
                                           std::to_string(minute.passes),
                                           std::to_string(minute.ok),
                                           std::to_string(minute.ng),
                                           OneDecimal(minute.medianMs),
                                           "",
                                           ""};
  return CsvRecord(fields);
}

std::optional<MinuteSummary> MinuteAccumulator::Add(inspect::PaneVerdict verdict,
                                                    Milliseconds passTime, TimePoint at) {
  // Undecided passes are not counted and never close a minute.
  if (verdict == inspect::PaneVerdict::kUndecided) return std::nullopt;
  const TimePoint minute = std::chrono::floor<std::chrono::minutes>(at);
  std::optional<MinuteSummary> finished;
  // Any other minute, earlier or later, closes the current one: a pass at 08:09:59.9 then one at
  // 08:10:00.1 makes the second Add return the 08:09 summary and start 08:10 with that pass.
  if (minute_ && *minute_ != minute) finished = Flush();
  minute_ = minute;
  (verdict == inspect::PaneVerdict::kOk ? ok_ : ng_) += 1;
  times_.push_back(PassMs(passTime));
  return finished;
}

std::optional<MinuteSummary> MinuteAccumulator::Flush() {
  if (!minute_) return std::nullopt;
  MinuteSummary summary{*minute_, ok_ + ng_, ok_, ng_, Median(std::move(times_))};
  *this = MinuteAccumulator();
  return summary;
}

Status AppendJournal(const std::filesystem::path& file, std::string_view rows) {
  std::error_code ec;
  if (file.has_parent_path()) {
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return Failure(file.parent_path(), ec.message());
  }
  // O_NONBLOCK: a FIFO in the file's place must not hold the window up; it
  // is refused below like any other file that is not a regular one.
  const int fd =
      ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return Failure(file, SystemReason(errno));
  struct stat info {};
  Status result;
  if (::fstat(fd, &info) != 0) {
    result = Failure(file, SystemReason(errno));
  } else if (!S_ISREG(info.st_mode)) {
    result = Failure(file, "not a regular file");
  } else {
    // The size is read from the open descriptor, so the header goes in only when the file is empty
    // at this moment, in the same write as the rows.
    std::string bytes = info.st_size == 0 ? JournalHeader() : std::string();
    bytes.append(rows);
    if (Status written = WriteAllBytes(fd, bytes); !written) {
      result = Failure(file, written.detail());
      // Part of a row would spoil the row after it: cut back to the rows
      // that were there.
      (void)::ftruncate(fd, info.st_size);
    }
  }
  // A failed close is reported only when nothing failed before, so the first reason is kept.
  if (::close(fd) != 0 && result.ok()) result = Failure(file, SystemReason(errno));
  return result;
}

}  // namespace orvanto::results
