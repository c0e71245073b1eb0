// The display switch on a real X server with XRandR (the X.Org dummy driver,
// started by run_with_x_dummy.sh); skipped where there is none.

#include "platform/system/display_mode.h"

#include <gtest/gtest.h>

#include <cstdlib>

// After the test framework: Xlib defines None and Status as macros.
#include <X11/Xlib.h>

namespace orvanto::platform {
namespace {

// The desktop size the X server reports to new clients.
std::pair<int, int> DesktopSize() {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return {0, 0};
  std::pair<int, int> size{DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
  XCloseDisplay(d);
  return size;
}

class DisplayModeTest : public testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr || !ReadDisplayMode())
      GTEST_SKIP() << "no X server with XRandR";
    start_ = *ReadDisplayMode();
  }
  void TearDown() override {
    if (start_.width != 0) ChangeDisplayMode(start_);
  }
  DisplayMode start_;
};

TEST_F(DisplayModeTest, SwitchingDownAndUpSizesTheDesktopWithTheMonitor) {
  EXPECT_EQ(start_.bitsPerPixel, 24);  // the screen's real depth
  EXPECT_GT(start_.refreshMilliHz, 0);
  ASSERT_TRUE(ChangeDisplayMode({1024, 768, 16, 0}));  // the stored depth does not matter
  const auto small = ReadDisplayMode();
  ASSERT_TRUE(small);
  EXPECT_EQ(small->width, 1024);
  EXPECT_EQ(small->height, 768);
  EXPECT_EQ(DesktopSize(), std::make_pair(1024, 768));

  ASSERT_TRUE(ChangeDisplayMode({1280, 1024, 24, 0}));  // up from a smaller desktop
  EXPECT_EQ(DesktopSize(), std::make_pair(1280, 1024));
  EXPECT_EQ(ReadDisplayMode()->width, 1280);
}

TEST_F(DisplayModeTest, ASizeTheMonitorDoesNotOfferChangesNothing) {
  EXPECT_FALSE(ChangeDisplayMode({1000, 700, 24, 0}));
  EXPECT_EQ(*ReadDisplayMode(), start_);
  EXPECT_EQ(DesktopSize(), std::make_pair(start_.width, start_.height));
}

}  // namespace
}  // namespace orvanto::platform
