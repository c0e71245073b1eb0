/*
 * Counts one pane's judged passes, keeps a ring of the latest pass times and tracks the NG event
 * in progress. Each pass goes through Add, which updates the counters and the ring. On OK it
 * closes the event; on NG it extends the event and decides, from the last saved picture's time,
 * whether to save a picture. CloseEvent and Reset end an event outside Add.
 */
#include "core/results/pane_counters.h"

#include <algorithm>
#include <cmath>

namespace orvanto::results {

double PassMs(Milliseconds passTime) {
  const double ms = passTime.count();
  // NaN and infinity fail the isfinite check, so they count as 0, as do zero and negative times.
  return std::isfinite(ms) && ms > 0 ? ms : 0.0;
}

bool ShouldLogPicture(bool ngPass, bool startsEvent, std::optional<TimePoint> lastPicture,
                      TimePoint now) {
  if (!ngPass) return false;
  if (startsEvent || !lastPicture) return true;
  // A clock set back would otherwise hold the pictures off until it caught up.
  return now < *lastPicture || now - *lastPicture >= kPictureInterval;
}

std::vector<int> FrameCodesOf(const inspect::PaneResult& pass) {
  std::vector<int> codes;
  for (const inspect::PaneItem& item : pass.items)
    if (item.kind == inspect::PaneItem::kVerdict) codes.push_back(item.code);
  return codes;
}

PassOutcome PaneCounters::Add(inspect::PaneVerdict verdict, Milliseconds passTime, TimePoint at,
                              std::span<const int> frameCodes) {
  PassOutcome outcome;
  if (verdict == inspect::PaneVerdict::kUndecided) return outcome;
  outcome.judged = true;
  ++passes_;
  // The ring fills by push_back up to 100 entries. After that, nextTime_ starts at 0, which holds
  // the oldest entry, so pass 101 overwrites index 0 and pass 102 overwrites index 1.
  if (passTimes_.size() < kPassTimeWindow) {
    passTimes_.push_back(PassMs(passTime));
  } else {
    passTimes_[nextTime_] = PassMs(passTime);
    nextTime_ = (nextTime_ + 1) % kPassTimeWindow;
  }

  if (verdict == inspect::PaneVerdict::kOk) {
    ++ok_;
    outcome.endedEvent = CloseEvent();
    return outcome;
  }

  ++ng_;
  lastNg_ = at;
  if (!event_) {
    event_ = NgEvent{at, at, 0, {}};
    ++ngEvents_;
    outcome.startedEvent = true;
  }
  NgEvent& event = *event_;
  event.end = at;
  ++event.passes;
  // Codes are ORed position by position; a longer pass grows the vector with zeros. Example: {1,
  // 0} followed by {0, 4, 2} gives {1, 4, 2}.
  if (event.frameCodes.size() < frameCodes.size()) event.frameCodes.resize(frameCodes.size(), 0);
  for (size_t i = 0; i < frameCodes.size(); ++i) event.frameCodes[i] |= frameCodes[i];

  // lastPicture_ survives from one event to the next, so later passes of an event measure from the
  // latest picture saved.
  outcome.logPicture = ShouldLogPicture(true, outcome.startedEvent, lastPicture_, at);
  if (outcome.logPicture) lastPicture_ = at;
  return outcome;
}

std::optional<NgEvent> PaneCounters::CloseEvent() {
  // Moving out of an optional leaves the source still holding a (moved-from) value, so the reset
  // is needed for inEvent to turn false.
  std::optional<NgEvent> ended = std::move(event_);
  event_.reset();
  return ended;
}

// Assigning a fresh object clears every field, the event in progress included.
void PaneCounters::Reset() { *this = PaneCounters(); }

double PaneCounters::ngRate() const {
  return passes_ == 0 ? 0.0 : static_cast<double>(ng_) / static_cast<double>(passes_);
}

std::optional<Milliseconds> PaneCounters::MedianPassTime() const {
  if (passTimes_.empty()) return std::nullopt;
  std::vector<double> sorted = passTimes_;
  std::sort(sorted.begin(), sorted.end());
  const size_t n = sorted.size();
  // Example: times {3, 1, 2, 4} sort to {1, 2, 3, 4}, and the median is (2 + 3) / 2 = 2.5.
  const double median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
  return Milliseconds(median);
}

std::optional<Milliseconds> PaneCounters::WorstPassTime() const {
  if (passTimes_.empty()) return std::nullopt;
  return Milliseconds(*std::max_element(passTimes_.begin(), passTimes_.end()));
}

std::optional<Clock::duration> PaneCounters::SinceLastNg(TimePoint now) const {
  if (!lastNg_) return std::nullopt;
  return now < *lastNg_ ? Clock::duration::zero() : now - *lastNg_;
}

}  // namespace orvanto::results
