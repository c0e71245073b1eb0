/*
 * Reads journals back into totals per day and pane. AddJournalText parses the CSV, checks the
 * header against JournalColumns and every row against the column rules, and adds minute counts and
 * NG events into a copy of the totals that replaces them only when the whole text passed.
 * FindJournalFiles lists a folder's journal files in name order.
 */
#include "core/results/journal_summary.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>
#include <vector>

#include "core/results/csv.h"
#include "core/results/journal.h"

namespace orvanto::results {

namespace {

// The ceiling for a day and pane's passes; the sum is checked against it before adding.
constexpr std::int64_t kMaxCount = std::numeric_limits<std::int64_t>::max();

enum Column { kKind, kPane, kStart, kEnd, kPasses, kOk, kNg };

Status Fault(int line, const std::string& reason) {
  return {StatusCode::FormatError, "line " + std::to_string(line) + ": " + reason};
}

// Accepts only a whole number of at least 0 that fills the text: "12" gives 12; "", "12 " and
// "1.5" fail.
bool ParseCount(const std::string& text, std::int64_t& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && p == end && value >= 0;
}

// "YYYY-MM-DDTHH:MM:SS.mmm": the day is its first ten characters.
bool IsTimeText(const std::string& text) {
  static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd.ddd";
  if (text.size() != kShape.size()) return false;
  for (size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return false;
  }
  return true;
}

}  // namespace

Status AddJournalText(std::string_view text, JournalTotals& totals) {
  std::vector<CsvRow> rows;
  if (Status st = ParseCsv(text, rows); !st) return st;
  if (rows.empty()) return Fault(1, "no header");
  const auto columns = JournalColumns();
  // The four-iterator equal also requires the same count, so a header with an extra column fails.
  if (!std::equal(rows[0].fields.begin(), rows[0].fields.end(), columns.begin(), columns.end()))
    return Fault(rows[0].line, "not a journal header");

  // Works on a copy so a fault part way leaves the caller's totals as they were.
  JournalTotals added = totals;
  for (size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    const std::vector<std::string>& f = row.fields;
    if (f.size() != columns.size())
      return Fault(row.line,
                   std::to_string(f.size()) + " fields, not " + std::to_string(columns.size()));
    if (f[kPane] != "1" && f[kPane] != "2") return Fault(row.line, "pane '" + f[kPane] + "'");
    if (!IsTimeText(f[kStart])) return Fault(row.line, "start '" + f[kStart] + "'");
    // The key is the day, the first ten characters of start, and the pane as the number 1 or 2
    // from its checked single digit.
    DayPaneTotals& t = added[{f[kStart].substr(0, 10), f[kPane][0] - '0'}];
    if (f[kKind] == "event") {
      std::int64_t passes = 0;
      // An event's passes are only checked; the row adds one to ngEvents.
      if (!ParseCount(f[kPasses], passes)) return Fault(row.line, "passes '" + f[kPasses] + "'");
      ++t.ngEvents;
    } else if (f[kKind] == "minute") {
      std::int64_t passes = 0, ok = 0, ng = 0;
      if (!ParseCount(f[kPasses], passes)) return Fault(row.line, "passes '" + f[kPasses] + "'");
      if (!ParseCount(f[kOk], ok)) return Fault(row.line, "ok '" + f[kOk] + "'");
      if (!ParseCount(f[kNg], ng)) return Fault(row.line, "ng '" + f[kNg] + "'");
      // Example: passes 10 with ok 7 needs ng 3.
      if (ok > passes || ng != passes - ok)
        return Fault(row.line, "ok and ng do not add up to passes");
      // Written as a subtraction so the check itself cannot overflow.
      if (t.passes > kMaxCount - passes) return Fault(row.line, "too many passes");
      t.passes += passes;
      t.ok += ok;
      t.ng += ng;
    } else {
      return Fault(row.line, "kind '" + f[kKind] + "'");
    }
  }
  totals = std::move(added);
  return Status::Ok();
}

Status FindJournalFiles(const std::filesystem::path& folder,
                        std::vector<std::filesystem::path>& files) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return {StatusCode::FileOpenFailed, folder.string() + ": " + ec.message()};
  std::vector<std::filesystem::path> found;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    // is_directory with an error code gives false on failure, so an entry whose type cannot be
    // read is still listed.
    if (name.starts_with("journal-") && name.ends_with(".csv") && !it->is_directory(typeError))
      found.push_back(it->path());
  }
  if (ec) return {StatusCode::FileOpenFailed, folder.string() + ": " + ec.message()};
  // Names of the form journal-YYYY-MM-DD.csv sort by day.
  std::sort(found.begin(), found.end());
  files = std::move(found);
  return Status::Ok();
}

}  // namespace orvanto::results
