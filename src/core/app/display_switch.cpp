/*
 * Compares and picks display modes with plain arithmetic, with no call into the display system.
 * SameDisplayMode tells whether a switch is needed, ChooseDisplayMode picks the offered mode to
 * switch to, DesktopSizeFor sizes the desktop from monitor rectangles, and DisplayModeMemory keeps
 * the first mode recorded so it can be restored at exit.
 */
#include "core/app/display_switch.h"

#include <algorithm>
#include <cstdlib>

namespace orvanto {

bool SameDisplayMode(const DisplayMode& current, const DisplayMode& wanted) {
  if (current.width != wanted.width || current.height != wanted.height) return false;
  // Rates within 500 millihertz count as equal, so a current 59940 matches a wanted 60000.
  return wanted.refreshMilliHz == 0 ||
         std::abs(current.refreshMilliHz - wanted.refreshMilliHz) <= 500;
}

std::optional<size_t> ChooseDisplayMode(const std::vector<DisplayMode>& offered,
                                        const DisplayMode& wanted, const DisplayMode& current) {
  const int target = wanted.refreshMilliHz != 0 ? wanted.refreshMilliHz : current.refreshMilliHz;
  std::optional<size_t> best;
  for (size_t i = 0; i < offered.size(); ++i) {
    const DisplayMode& m = offered[i];
    if (m.width != wanted.width || m.height != wanted.height) continue;
    if (!best) {
      best = i;
      continue;
    }
    const DisplayMode& b = offered[*best];
    // Ties keep the earlier mode, because only a strictly closer or strictly higher rate replaces
    // it.
    const bool better =
        target != 0 ? std::abs(m.refreshMilliHz - target) < std::abs(b.refreshMilliHz - target)
                    : m.refreshMilliHz > b.refreshMilliHz;
    if (better) best = i;
  }
  return best;
}

MonitorArea DesktopSizeFor(const std::vector<MonitorArea>& monitors) {
  MonitorArea out;
  for (const MonitorArea& m : monitors) {
    out.width = std::max(out.width, m.x + m.width);
    out.height = std::max(out.height, m.y + m.height);
  }
  return out;
}

const DisplayMode& DisplayModeMemory::Record(const DisplayMode& found) {
  if (!recorded_) recorded_ = found;
  return *recorded_;
}

}  // namespace orvanto
