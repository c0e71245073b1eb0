#include "core/app/layout.h"

#include <gtest/gtest.h>

namespace orvanto {
namespace {

using T = LayoutResult::Toggle;

LayoutInput OneMonitor(int w, int h, bool camera2 = true) {
  LayoutInput in;
  in.monitors = {{w, h}};
  in.clientOnOneMonitor = {w, h};
  in.camera2Bound = camera2;
  return in;
}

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

  in.monitors = {{1280, 1024}, {1920, 1024}};  // equal heights: monitor 1's
  EXPECT_EQ(ComputeLayout(in).window, (Rect{0, 0, 3200, 1024}));

  in.camera2Bound = false;
  r = ComputeLayout(in);
  EXPECT_EQ(r.window, (Rect{0, 0, 1280, 1024}));
  EXPECT_EQ(r.panel2, (Rect{-1, -1, 0, 0}));

  in.monitors.push_back({800, 600});
  EXPECT_FALSE(ComputeLayout(in).changed);
}

}  // namespace
}  // namespace orvanto
