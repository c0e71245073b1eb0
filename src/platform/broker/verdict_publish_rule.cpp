/*
 * Keeps each pane's last published verdict and time; a repeat within the interval is refused,
 * anything else is recorded and published.
 */
#include "platform/broker/verdict_publish_rule.h"

namespace orvanto::platform {

bool VerdictPublishRule::ShouldPublish(int pane, inspect::PaneVerdict verdict,
                                       Clock::time_point now) {
  const auto found = panes_.find(pane);
  if (found != panes_.end() && found->second.verdict == verdict &&
      now - found->second.at < interval_) {
    return false;
  }
  panes_[pane] = {verdict, now};
  return true;
}

}  // namespace orvanto::platform
