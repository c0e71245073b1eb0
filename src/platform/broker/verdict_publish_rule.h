#pragma once
// When a pane's verdict goes to the broker: at once when it changes, and
// otherwise once a second, so a subscriber sees both every change and that
// the station is alive. The window asks on every tick of a pane.

#include <chrono>
#include <map>

#include "core/inspect/inspect_pane.h"

namespace orvanto::platform {

class VerdictPublishRule {
 public:
  using Clock = std::chrono::steady_clock;

  explicit VerdictPublishRule(Clock::duration interval = std::chrono::seconds(1))
      : interval_(interval) {}

  // Whether this tick's verdict of the pane is to be published: the pane's
  // first verdict, a verdict other than the last one published, or the same
  // verdict once `interval` has passed since the pane's last publication.
  // A yes counts as published.
  bool ShouldPublish(int pane, inspect::PaneVerdict verdict, Clock::time_point now);

  // Forgets what was published: every pane's next verdict goes out (after a
  // set is loaded or the broker settings change).
  void Reset() { panes_.clear(); }

 private:
  struct Published {
    inspect::PaneVerdict verdict;
    Clock::time_point at;
  };
  Clock::duration interval_;
  std::map<int, Published> panes_;
};

}  // namespace orvanto::platform
