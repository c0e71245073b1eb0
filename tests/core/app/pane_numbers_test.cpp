#include "core/app/pane_numbers.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace orvanto {
namespace {

// A camera number cannot stand where a pane number is asked for.
static_assert(!std::is_convertible_v<CameraNumber, PaneNumber>);
static_assert(!std::is_convertible_v<PaneNumber, CameraNumber>);
static_assert(!std::is_convertible_v<int, PaneNumber>);

TEST(PaneNumbers, TheSwitchDecidesWhichCameraEachPaneShows) {
  struct Case {
    int showCameraNum;
    PaneNumber pane;
    CameraNumber camera;
  } cases[] = {
      {1, kUpperPane, kCamera1}, {1, kLowerPane, kCamera2}, {2, kUpperPane, kCamera2},
      {2, kLowerPane, kCamera1}, {0, kUpperPane, kCamera1},  // a stored value other than 2 shows
                                                             // camera 1 above
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.showCameraNum << " pane " << c.pane.value());
    EXPECT_EQ(CameraOfPane(c.pane, c.showCameraNum), c.camera);
    EXPECT_EQ(PaneOfCamera(c.camera, c.showCameraNum), c.pane);
  }
  EXPECT_EQ(SameDigitPane(kCamera2), kLowerPane);
  EXPECT_EQ(SameDigitCamera(kUpperPane), kCamera1);
}

}  // namespace
}  // namespace orvanto
