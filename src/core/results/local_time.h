#pragma once
// Wall-clock times of the results: the time of a pass, as the journal and the
// picture log write it (local time, to the millisecond).

#include <chrono>
#include <string>

namespace orvanto::results {

using Clock = std::chrono::system_clock;
using TimePoint = Clock::time_point;

struct LocalTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// The local time of `at` in the zone the process runs in (TZ).
LocalTime ToLocalTime(TimePoint at);

// "2026-12-13"
std::string DateText(const LocalTime& t);
// "2026-12-13T08:09:28.123"
std::string IsoText(const LocalTime& t);
// "080928-123", the start of a picture's file name.
std::string CompactTimeText(const LocalTime& t);

}  // namespace orvanto::results
