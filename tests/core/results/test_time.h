#pragma once
// Times of the results tests. The tests run in UTC (test_time.cpp sets TZ
// before any test), so local times are known.

#include <chrono>

#include "core/results/local_time.h"

namespace orvanto::test {

// 2026-12-13 (or the given day of December 2026) at the given time, UTC.
inline results::TimePoint At(int hour, int minute, int second, int millisecond = 0,
                             unsigned day = 13) {
  using namespace std::chrono;
  return sys_days{year{2026} / December / day} + hours(hour) + minutes(minute) + seconds(second) +
         milliseconds(millisecond);
}

}  // namespace orvanto::test
