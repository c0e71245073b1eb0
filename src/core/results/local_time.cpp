/*
 * Turns a system-clock time into local calendar fields and prints those fields as date, ISO and
 * compact text. ToLocalTime is the only step that depends on the time zone; the three formatters
 * only print the fields they are given.
 */
#include "core/results/local_time.h"

#include <cstdio>
#include <ctime>

namespace orvanto::results {

LocalTime ToLocalTime(TimePoint at) {
  using namespace std::chrono;
  // Floor, so that a time before 1970 still has its millisecond in 0..999.
  const auto whole = floor<seconds>(at);
  // Example: a time 1.5 s before the epoch floors to -2 s, which leaves ms = 500.
  const auto ms = duration_cast<milliseconds>(at - whole).count();
  const std::time_t seconds = Clock::to_time_t(whole);
  std::tm tm{};
  // If the conversion fails, the result is the default LocalTime, 1970-01-01 00:00:00.000.
  if (::localtime_r(&seconds, &tm) == nullptr) return {};
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,          tm.tm_hour,
          tm.tm_min,         tm.tm_sec,     static_cast<int>(ms)};
}

std::string DateText(const LocalTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
  return buf;
}

std::string IsoText(const LocalTime& t) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", t.year, t.month, t.day,
                t.hour, t.minute, t.second, t.millisecond);
  return buf;
}

std::string CompactTimeText(const LocalTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d-%03d", t.hour, t.minute, t.second, t.millisecond);
  return buf;
}

}  // namespace orvanto::results
