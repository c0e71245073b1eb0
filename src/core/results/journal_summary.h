#pragma once
// Totals of the journal per day and pane, as orvanto-cli's journal summary
// prints them.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/status.h"

namespace orvanto::results {

struct DayPaneTotals {
  std::int64_t passes = 0, ok = 0, ng = 0, ngEvents = 0;
  double NgRate() const {
    return passes == 0 ? 0.0 : static_cast<double>(ng) / static_cast<double>(passes);
  }
};

// Totals by (day "YYYY-MM-DD", pane 1 or 2), in that order. The day of a row
// is the date of its start: passes, OK and NG come from the minute rows, NG
// events count the event rows.
using JournalTotals = std::map<std::pair<std::string, int>, DayPaneTotals>;

// Adds the rows of one journal file's text to `totals`. The text must start
// with the journal's header; each row must have its ten fields, a kind of
// "minute" or "event", a pane of 1 or 2, a start time and whole numbers where
// the kind has counts. A fault gives FormatError with "line N: reason" and
// leaves `totals` as it was.
Status AddJournalText(std::string_view text, JournalTotals& totals);

// The journal files of a set's log folder ("journal-*.csv"), in name order.
// Fails with the folder's path when it cannot be read or is not a folder.
Status FindJournalFiles(const std::filesystem::path& folder,
                        std::vector<std::filesystem::path>& files);

}  // namespace orvanto::results
