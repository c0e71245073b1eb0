// A real V4L2 camera, where the machine has one; skipped otherwise.

#include <gtest/gtest.h>

#include "camera_test_util.h"

namespace orvanto::platform {
namespace {

TEST(V4l2Camera, FirstDeviceDeliversFramesOfItsFormat) {
  auto devices = ListV4l2Devices();
  // A machine without a capture device skips rather than fails.
  if (devices.empty()) GTEST_SKIP() << "no V4L2 capture device on this machine";
  for (const DeviceInfo& d : devices) {
    EXPECT_FALSE(d.displayName.empty());
    // rfind from position 0 tests the prefix, so every path must start with /dev/video.
    EXPECT_EQ(d.path.rfind("/dev/video", 0), 0u) << d.path;
  }
  test::Slot slot;
  slot.filter.SetBaseFilter(devices[0]);
  Status open = slot.graph.SetActive(true);
  // An open that fails (busy, or no permission) is a skip, not a failure, since the device belongs
  // to the machine.
  if (!open) GTEST_SKIP() << "cannot open " << devices[0].path << ": " << open.Describe();
  CaptureFormat format;
  ASSERT_TRUE(slot.filter.ReadCaptureFormat(format));
  EXPECT_GT(format.width, 0);
  EXPECT_FALSE(slot.filter.SupportedFormats().empty());
  ASSERT_TRUE(slot.graph.Play());
  CameraFrame frame = slot.NextFrame();
  // The first frame must have the size read before Play.
  EXPECT_EQ(frame.width, format.width);
  EXPECT_EQ(frame.height, format.height);
  slot.graph.Stop();
}

}  // namespace
}  // namespace orvanto::platform
