#include "core/camera/view_position.h"

#include <gtest/gtest.h>

namespace orvanto::camera {
namespace {

TEST(ViewPosition, UnstretchedFrameGivesAQuarterScaleMap) {
  ViewMapInput in{800, 320, 1280, 1024, 0, 0, false};
  ViewMap m = ComputeViewMap(in);
  EXPECT_TRUE(m.resizePicture);
  EXPECT_EQ(m.clientWidth, 320);
  EXPECT_EQ(m.clientHeight, 256);
  EXPECT_EQ(m.panel, (MapRect{0, 0, 320, 255}));
  EXPECT_EQ(m.frame, (MapRect{0, 0, 200, 75}));

  // Dragged fully right and down.
  const DragStart start{10, 10, 200, 75};
  MapRect r = DragFrame(m.frame, start, 10 + 1000, 10 + 1000, m.clientWidth, m.clientHeight);
  EXPECT_EQ(r.left, 120);
  EXPECT_EQ(r.top, 180);
  EXPECT_EQ(PictureOffset(r.left), -480);
  EXPECT_EQ(PictureOffset(r.top), -720);
  // And back past the origin.
  r = DragFrame(r, start, -1000, -1000, m.clientWidth, m.clientHeight);
  EXPECT_EQ(r, (MapRect{0, 0, 200, 75}));
}

TEST(ViewPosition, FrameIsCutToTheMapAndATallFrameMovesOneRowUp) {
  // A short picture: the frame is as tall as the map.
  ViewMapInput in{800, 320, 1280, 200, -40, 0, false};
  ViewMap m = ComputeViewMap(in);
  EXPECT_EQ(m.clientHeight, 50);
  EXPECT_EQ(m.frame, (MapRect{10, 0, 200, 50}));
  MapRect r = DragFrame(m.frame, {5, 5, 200, 50}, 5, 30, m.clientWidth, m.clientHeight);
  EXPECT_EQ(r.top, -1);
  EXPECT_EQ(PictureOffset(r.top), 4);

  // A frame as wide as the map cannot move sideways.
  ViewMapInput narrow{800, 320, 640, 480, 0, 0, false};
  m = ComputeViewMap(narrow);
  EXPECT_EQ(m.frame.width, 160);
  r = DragFrame(m.frame, {5, 5, 160, 75}, 60, 5, m.clientWidth, m.clientHeight);
  EXPECT_EQ(r.left, 0);
}

TEST(ViewPosition, StretchedPictureMapsThePaneWidth) {
  ViewMapInput in{1280, 522, 640, 480, 0, -100, true};
  ViewMap m = ComputeViewMap(in);
  EXPECT_FALSE(m.resizePicture);
  EXPECT_EQ(m.clientWidth, 320);
  EXPECT_EQ(m.clientHeight, 239);
  EXPECT_EQ(m.panel, (MapRect{0, 0, 320, 239}));
  EXPECT_EQ(m.frame, (MapRect{0, 25, 320, 125}));
  // No frame size: an empty map rather than a division by zero.
  in.bitmapWidth = 0;
  EXPECT_EQ(ComputeViewMap(in).clientHeight, 0);
}

}  // namespace
}  // namespace orvanto::camera
