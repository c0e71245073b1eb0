/*
 * Tests ComputeLayout. It turns a LayoutInput into a LayoutResult: the window, the two panes and
 * their pictures, the LED positions, the resolution read-outs and Keep/Enable/Disable toggles. The
 * input holds the monitor sizes, the client size on one monitor, whether camera 2 is bound,
 * single-panel mode, each picture section and the LED width. One monitor splits the height between
 * the panes, two monitors give each pane its own, and more monitors leave the layout unchanged.
 */
#include "core/app/layout.h"

#include <gtest/gtest.h>

namespace orvanto {
namespace {

using T = LayoutResult::Toggle;

// One monitor whose client area is the whole monitor, with camera 2 bound unless told otherwise.
LayoutInput OneMonitor(int w, int h, bool camera2 = true) {
  LayoutInput in;
  in.monitors = {{w, h}};
  in.clientOnOneMonitor = {w, h};
  in.camera2Bound = camera2;
  return in;
}

// Each pane is a little over half the height and the two overlap. At 1024 both panes are 522 tall
// and the lower starts at 503. At 1023 they are 521 tall and start at 502. With ledWidth left at
// LayoutInput's value, LED 1 sits 116 pixels from the right edge.
TEST(Layout, OneMonitorTwoCamerasShareTheHeight) {
  struct Case {
    int h;
    Rect panel1, panel2;
  } cases[] = {
      {1024, {0, 0, 1280, 522}, {0, 503, 1280, 522}},
      {1023, {0, 0, 1280, 521}, {0, 502, 1280, 521}},
  };
  for (const Case& c : cases) {
    LayoutResult r = ComputeLayout(OneMonitor(1280, c.h));
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.window, (Rect{0, 0, 1280, c.h}));
    EXPECT_EQ(r.panel1, c.panel1) << c.h;
    EXPECT_EQ(r.panel2, c.panel2) << c.h;
    EXPECT_EQ(r.panel2Enabled, T::Enable);
    EXPECT_EQ(r.statusBar1Enabled, T::Disable);
    EXPECT_EQ(r.led1Left, 1280 - 116);
    EXPECT_EQ(ResolutionText("Resolution :", r.info1), "Resolution :1280 X " + std::to_string(c.h));
  }
}

// Both with no camera 2 and in single-panel mode, pane 1 fills the window. Pane 2 is moved to {-1,
// -1, 0, 0} and disabled, and status bar 1 is enabled.
TEST(Layout, ExpandedModeOrNoSecondCameraFillsTheWindowWithTheUpperPane) {
  for (auto [camera2, single] : {std::pair{false, false}, std::pair{true, true}}) {
    LayoutInput in = OneMonitor(1280, 1024, camera2);
    in.singlePanel = single;
    LayoutResult r = ComputeLayout(in);
    EXPECT_EQ(r.panel1, (Rect{0, 0, 1280, 1024}));
    EXPECT_EQ(r.panel2, (Rect{-1, -1, 0, 0}));
    EXPECT_EQ(r.panel2Enabled, T::Disable);
    EXPECT_EQ(r.statusBar1Enabled, T::Enable);
  }
}

// When its section's last field is true, a picture keeps its position and is scaled to the pane
// width with its aspect ratio: 640 x 480 becomes 1280 x 960. The lower section is false and keeps
// its size of 800 x 600.
TEST(Layout, PicturesTakeTheirSectionsPositionAndSize) {
  LayoutInput in = OneMonitor(1280, 1024);
  in.upper = {-40, -30, 640, 480, true};
  in.lower = {5, 7, 800, 600, false};
  LayoutResult r = ComputeLayout(in);
  EXPECT_EQ(r.picture1, (Rect{-40, -30, 1280, 960}));
  EXPECT_EQ(r.picture2, (Rect{5, 7, 800, 600}));

  in.upper = {0, 0, 0, 480, true};  // no width to scale by: camera size kept
  EXPECT_EQ(ComputeLayout(in).picture1, (Rect{0, 0, 0, 480}));
}

// Two monitors place the panes side by side. The window is the width sum (1920 + 1280 = 3200) by
// the larger height, and each scaled picture takes its monitor's width: 1920 x 1440 and 1280 x
// 960. Without camera 2, only the first monitor is used. Three monitors give changed == false.
TEST(Layout, TwoMonitorsPutOnePaneOnEach) {
  LayoutInput in;
  in.monitors = {{1920, 1080}, {1280, 1024}};
  in.camera2Bound = true;
  in.singlePanel = true;  // no effect here
  in.upper = {0, 0, 640, 480, true};
  in.lower = {0, 0, 640, 480, true};
  LayoutResult r = ComputeLayout(in);
  EXPECT_EQ(r.window, (Rect{0, 0, 3200, 1080}));
  EXPECT_EQ(r.panel1, (Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(r.panel2, (Rect{1920, 0, 1280, 1024}));
  EXPECT_EQ(r.panel2Enabled, T::Keep);
  EXPECT_EQ(r.picture1, (Rect{0, 0, 1920, 1440}));
  EXPECT_EQ(r.picture2, (Rect{0, 0, 1280, 960}));
  EXPECT_EQ(r.info2, (Size{1280, 1024}));

  in.monitors = {{1280, 1024}, {1920, 1200}};  // the taller monitor's height
  EXPECT_EQ(ComputeLayout(in).window, (Rect{0, 0, 3200, 1200}));
  in.monitors = {{1280, 1024}, {1920, 1024}};  // equal heights
  EXPECT_EQ(ComputeLayout(in).window, (Rect{0, 0, 3200, 1024}));

  in.camera2Bound = false;
  r = ComputeLayout(in);
  EXPECT_EQ(r.window, (Rect{0, 0, 1280, 1024}));
  EXPECT_EQ(r.panel2, (Rect{-1, -1, 0, 0}));

  in.monitors.push_back({800, 600});
  EXPECT_FALSE(ComputeLayout(in).changed);
}

TEST(Layout, TwoMonitorsPlaceEveryPartOnItsMonitor) {
  struct Case {
    Size m0, m1;
    bool camera2;
    Rect window, panel1, panel2, picture1;
    int led1Left, led2Left;
  } cases[] = {
      {{1920, 1080},
       {1280, 1024},
       true,
       {0, 0, 3200, 1080},
       {0, 0, 1920, 1080},
       {1920, 0, 1280, 1024},
       {0, 0, 1920, 1440},
       1920 - 100,
       1280 - 100},
      {{1280, 1024},
       {1920, 1200},
       true,
       {0, 0, 3200, 1200},
       {0, 0, 1280, 1024},
       {1280, 0, 1920, 1200},
       {0, 0, 1280, 960},
       1280 - 100,
       1920 - 100},
      // Without camera 2 the lower pane and its read-out are out of sight.
      {{1280, 1024},
       {1920, 1200},
       false,
       {0, 0, 1280, 1024},
       {0, 0, 1280, 1024},
       {-1, -1, 0, 0},
       {0, 0, 1280, 960},
       1280 - 100,
       -100},
  };
  // Each LED sits ledWidth (100) from the right edge of its own pane. With pane 2 hidden at width
  // 0, LED 2 ends at -100. info1 and info2 are the monitor sizes, the unscaled lower picture stays
  // 800 x 600, and both toggles stay Keep.
  for (const Case& c : cases) {
    LayoutInput in;
    in.monitors = {c.m0, c.m1};
    in.clientOnOneMonitor = c.m0;
    in.camera2Bound = c.camera2;
    in.upper = {0, 0, 640, 480, true};
    in.lower = {10, 20, 800, 600, false};
    in.ledWidth = 100;
    const LayoutResult r = ComputeLayout(in);
    SCOPED_TRACE(::testing::Message() << c.m0.width << "x" << c.m0.height << " + " << c.m1.width
                                      << "x" << c.m1.height << ", camera 2 " << c.camera2);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.window, c.window);
    EXPECT_EQ(r.panel1, c.panel1);
    EXPECT_EQ(r.panel2, c.panel2);
    EXPECT_EQ(r.picture1, c.picture1);
    EXPECT_EQ(r.picture2, (Rect{10, 20, 800, 600}));
    EXPECT_EQ(r.led1Left, c.led1Left);
    EXPECT_EQ(r.led2Left, c.led2Left);
    EXPECT_EQ(r.info1, c.m0);
    EXPECT_EQ(r.info2, c.m1);
    EXPECT_EQ(r.panel2Enabled, T::Keep);
    EXPECT_EQ(r.statusBar1Enabled, T::Keep);
  }
}

}  // namespace
}  // namespace orvanto
