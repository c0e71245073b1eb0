#pragma once
// The counters of one pane while inspection is on, fed with the verdict of
// each pass, and the NG events they find.
//
// A pass is judged when the pane pass gave OK or NG; a pass that judged
// nothing (undecided) is not counted and neither starts nor ends an NG event.
// An NG event is a run of consecutive judged NG passes: it starts with the
// first NG pass after an OK pass (or after the start or a reset) and ends
// with the next OK pass, or when the window closes it (CloseEvent) because
// inspection stops or another set is loaded.
//
// The window keeps one PaneCounters per pane:
//   PassOutcome o = counters.Add(pass.verdict, passMs, now, FrameCodesOf(pass));
//   if (o.logPicture) ...save the displayed picture (NgPicturePath)...
//   if (o.endedEvent) ...append JournalEventRow(*o.endedEvent, ...)...

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/inspect/inspect_pane.h"
#include "core/results/local_time.h"

namespace orvanto::results {

using Milliseconds = std::chrono::duration<double, std::milli>;

// How many of the latest judged passes the pass time figures cover.
inline constexpr size_t kPassTimeWindow = 100;
// The shortest time between two pictures of one NG event.
inline constexpr std::chrono::seconds kPictureInterval{1};

// A pass time as the counters take it, in ms: a time that is not a number
// or is negative counts as 0.
double PassMs(Milliseconds passTime);

// A finished NG event.
struct NgEvent {
  TimePoint start;  // the time of its first NG pass
  TimePoint end;    // the time of its last NG pass
  std::int64_t passes = 0;
  // For each frame of the pane pass (in pass order, copies of a repeated
  // frame counted as frames), the result code bits seen during the event:
  // the OR of the frame's codes over its passes. Frames without a failure
  // hold 0; the vector is as long as the longest pass.
  std::vector<int> frameCodes;
};

// What one pass did to the counters.
struct PassOutcome {
  bool judged = false;                // OK or NG: it was counted
  bool startedEvent = false;          // the first NG pass of an event
  std::optional<NgEvent> endedEvent;  // an OK pass that ended an event: that event
  bool logPicture = false;            // save the displayed picture of this pass
};

// Whether an NG pass's picture is to be saved: always for the first pass of
// an event, otherwise when at least kPictureInterval has passed since the
// last saved picture of the pane (or the clock went back since then). Never
// for a pass that is not NG.
bool ShouldLogPicture(bool ngPass, bool startsEvent, std::optional<TimePoint> lastPicture,
                      TimePoint now);

// The result code of each frame of a pane pass, in pass order: what Add
// takes as `frameCodes`.
std::vector<int> FrameCodesOf(const inspect::PaneResult& pass);

class PaneCounters {
 public:
  // Counts one pass that took `passTime` and ended at `at`. `frameCodes`
  // holds the result code of each frame of the pass in pass order (see
  // NgEvent::frameCodes); it may be left empty.
  PassOutcome Add(inspect::PaneVerdict verdict, Milliseconds passTime, TimePoint at,
                  std::span<const int> frameCodes = {});

  // Ends the NG event in progress, if any, and gives it; the counters stay.
  // The next NG pass starts a new event.
  std::optional<NgEvent> CloseEvent();

  // Sets every counter to zero and forgets the pass times, the last NG and
  // the event in progress (without giving it: call CloseEvent first to keep
  // it).
  void Reset();

  std::int64_t passes() const { return passes_; }
  std::int64_t ok() const { return ok_; }
  std::int64_t ng() const { return ng_; }
  // NG passes per judged pass, 0 to 1; 0 before the first judged pass.
  double ngRate() const;
  std::int64_t ngEvents() const { return ngEvents_; }
  bool inEvent() const { return event_.has_value(); }

  // Median and longest pass time of the latest kPassTimeWindow judged
  // passes; nothing before the first. With an even number of passes the
  // median is the mean of the two middle ones.
  std::optional<Milliseconds> MedianPassTime() const;
  std::optional<Milliseconds> WorstPassTime() const;

  // The time from the last NG pass to `now` (0 if the clock went back);
  // nothing when there has been none since the start or the reset.
  std::optional<Clock::duration> SinceLastNg(TimePoint now) const;

 private:
  std::int64_t passes_ = 0, ok_ = 0, ng_ = 0, ngEvents_ = 0;
  std::vector<double> passTimes_;  // ring of the latest passes, in ms
  size_t nextTime_ = 0;            // where the next pass time goes once the ring is full
  std::optional<TimePoint> lastNg_;
  std::optional<TimePoint> lastPicture_;
  std::optional<NgEvent> event_;  // the event in progress
};

}  // namespace orvanto::results
