#pragma once
// Choosing a display mode to switch to, and the screen size that goes with
// it, without the display system: the rules the program's display switch
// follows, testable on their own.

#include <optional>
#include <vector>

namespace orvanto {

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;    // as the screen really is; X cannot change it
  int refreshMilliHz = 0;  // 0: not known, or any
  bool operator==(const DisplayMode&) const = default;
};

// Whether the screen already shows the wanted mode: width and height equal,
// and the refresh rate too where the wanted mode names one. The colour depth
// does not count: it cannot be switched.
bool SameDisplayMode(const DisplayMode& current, const DisplayMode& wanted);

// The mode among those the monitor offers that a switch to `wanted` uses:
// one of the wanted size, with the wanted refresh rate if there is one, else
// the rate nearest to the current one (the highest when that is not known).
// Nothing when no offered mode has the size.
std::optional<size_t> ChooseDisplayMode(const std::vector<DisplayMode>& offered,
                                        const DisplayMode& wanted, const DisplayMode& current);

// A monitor's place on the desktop.
struct MonitorArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// The desktop size that holds every monitor: the right and bottom edge of the
// farthest one.
MonitorArea DesktopSizeFor(const std::vector<MonitorArea>& monitors);

// The display mode to return to at exit: the one found when the program
// first recorded it, whatever switches came after.
class DisplayModeMemory {
 public:
  // Records `found` unless a mode is already recorded; returns the recorded one.
  const DisplayMode& Record(const DisplayMode& found);
  const std::optional<DisplayMode>& recorded() const { return recorded_; }

 private:
  std::optional<DisplayMode> recorded_;
};

}  // namespace orvanto
