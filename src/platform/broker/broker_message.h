#pragma once
// What the station tells the broker about a pane: the topic it publishes on
// and the small JSON message with the verdict and the pane's counters.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/status.h"
#include "core/inspect/inspect_pane.h"

namespace orvanto::platform {

// The pane's counters as the message carries them.
struct PaneCounts {
  std::int64_t passes = 0;  // passes judged
  std::int64_t ok = 0;
  std::int64_t ng = 0;
  double ngRate = 0;  // ng / passes, 0..1
  std::int64_t ngEvents = 0;
  double medianMs = 0;  // pass time, median and worst of the recent passes
  double worstMs = 0;
};

struct PaneMessage {
  std::string station;
  std::string set;  // the loaded set's name, UTF-8
  int pane = 1;
  inspect::PaneVerdict verdict = inspect::PaneVerdict::kUndecided;
  PaneCounts counts;
  std::chrono::system_clock::time_point time;
};

// "OK", "NG", or "" when nothing was judged.
std::string_view VerdictName(inspect::PaneVerdict verdict);

// The body of a JSON string (without the quotes): quote, backslash and
// control characters escaped, valid UTF-8 passed through as it is, and each
// byte that is not part of valid UTF-8 replaced by U+FFFD, so the message
// stays valid JSON whatever the names hold.
std::string EscapeJson(std::string_view text);

// ISO 8601 in the local time zone with milliseconds and the zone's offset:
// "2026-03-05T14:07:09.042+01:00".
std::string IsoLocalTime(std::chrono::system_clock::time_point time);

// One line of JSON:
// {"station":"L3-A","set":"Cap 12","pane":1,"verdict":"NG",
//  "counters":{"passes":120,"ok":118,"ng":2,"ngRate":0.0167,"ngEvents":1,
//  "medianMs":12.5,"worstMs":31.0},"time":"2026-03-05T14:07:09.042+01:00"}
// ngRate has four decimals, the times one; a value that is not a finite
// number is written as null.
std::string PaneMessageJson(const PaneMessage& message);

// The topic of a pane: "<prefix>/<station>/pane<N>", or "<station>/pane<N>"
// when the prefix is empty. Refused (InvalidArgument, topic left alone): a
// station that is empty or holds '/', a prefix or station that holds the
// wildcards '+' or '#', a NUL or bytes that are not UTF-8, and a pane number
// below 1.
Status PaneTopic(std::string_view prefix, std::string_view station, int pane, std::string& topic);

}  // namespace orvanto::platform
