/*
 * Tests the pure display-mode decisions. SameDisplayMode compares the current mode with a wanted
 * one. ChooseDisplayMode picks an index in the list of offered modes, or none. DesktopSizeFor
 * finds the size that holds every monitor's rectangle. DisplayModeMemory keeps the mode to return
 * to. A DisplayMode is width, height, depth and refresh rate in millihertz, where a refresh of 0
 * names no rate.
 */
#include "core/app/display_switch.h"

#include <gtest/gtest.h>

namespace orvanto {
namespace {

// Depth is ignored, and a wanted refresh of 0 matches any rate. A named rate matches within 500
// mHz: 60000 against 60020 differs by 20. 75000 against 60020 does not match, and neither does any
// change of width or height.
TEST(DisplaySwitch, SameModeComparesSizeAndNamedRefreshButNotDepth) {
  const DisplayMode current{1280, 1024, 24, 60020};
  struct Case {
    DisplayMode wanted;
    bool same;
  } cases[] = {
      {{1280, 1024, 16, 0}, true},      // a stored depth of 16 on a 24-bit screen
      {{1280, 1024, 24, 60000}, true},  // rates within half a hertz
      {{1280, 1024, 24, 75000}, false}, {{1024, 1024, 24, 0}, false}, {{1280, 768, 24, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.wanted.width << "x" << c.wanted.height << "@" << c.wanted.refreshMilliHz);
    EXPECT_EQ(SameDisplayMode(current, c.wanted), c.same);
  }
}

TEST(DisplaySwitch, ChoosesTheWantedSizeAndTheFittingRefreshRate) {
  // Only the width and height must match; a wanted depth of 16 still picks 24-bit modes. With no
  // rate named, the nearest to the current rate wins: 60020 picks 60004 (index 1) and 75025 picks
  // 75029 (index 2). An unknown current rate picks the highest, 75029. A named 70000 picks 70069
  // even at 60 Hz. 640 x 480 is not offered, so the result is nullopt.
  const std::vector<DisplayMode> offered = {
      {1280, 1024, 24, 60020}, {1024, 768, 24, 60004}, {1024, 768, 24, 75029},
      {1024, 768, 24, 70069},  {800, 600, 24, 60317},
  };
  const DisplayMode at60{1280, 1024, 24, 60020}, at75{1280, 1024, 24, 75025},
      unknown{1280, 1024, 24, 0};
  struct Case {
    DisplayMode wanted, current;
    std::optional<size_t> chosen;
  } cases[] = {
      {{1024, 768, 16, 0}, at60, 1},  // nearest to the current rate
      {{1024, 768, 16, 0}, at75, 2},
      {{1024, 768, 16, 0}, unknown, 2},   // the highest when the current rate is unknown
      {{1024, 768, 24, 70000}, at60, 3},  // a named rate wins
      {{800, 600, 24, 0}, at60, 4},
      {{640, 480, 24, 0}, at60, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.wanted.width << "x" << c.wanted.height << "@" << c.wanted.refreshMilliHz
                 << " from " << c.current.refreshMilliHz);
    EXPECT_EQ(ChooseDisplayMode(offered, c.wanted, c.current), c.chosen);
  }
}

// Rectangles are left, top, width, height. The result reaches the farthest right and bottom edges:
// 1280 + 1920 = 3200 side by side, 1080 + 600 = 1680 stacked.
TEST(DisplaySwitch, DesktopHoldsEveryMonitor) {
  EXPECT_EQ(DesktopSizeFor({{0, 0, 1024, 768}}).width, 1024);
  const MonitorArea two = DesktopSizeFor({{0, 0, 1024, 768}, {1280, 0, 1920, 1080}});
  EXPECT_EQ(two.width, 3200);
  EXPECT_EQ(two.height, 1080);
  const MonitorArea stacked = DesktopSizeFor({{0, 1080, 800, 600}, {0, 0, 1920, 1080}});
  EXPECT_EQ(stacked.width, 1920);
  EXPECT_EQ(stacked.height, 1680);
}

// Record returns the first mode it was given, both then and on every later call. Later modes are
// ignored, and recorded() is empty until the first call.
TEST(DisplaySwitch, TheFirstRecordedModeIsTheOneToReturnTo) {
  DisplayModeMemory memory;
  EXPECT_FALSE(memory.recorded());
  const DisplayMode found{1920, 1080, 24, 60000};
  EXPECT_EQ(memory.Record(found), found);
  // A set loaded after the switch finds the switched mode.
  EXPECT_EQ(memory.Record({1024, 768, 24, 60004}), found);
  EXPECT_EQ(*memory.recorded(), found);
}

}  // namespace
}  // namespace orvanto
