// The real V4L2 path (the udev listing, libv4l2 and the program's device
// code) on simulated UVC cameras; the process runs with libfake_uvc.so
// preloaded (see fake_uvc/fake_uvc.h).

#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include "camera_test_util.h"
#include "fake_uvc/fake_uvc_control.h"

namespace orvanto::platform {
namespace {

using test::FakeUvc;
using test::Slot;

constexpr const char* kTwoCameras =
    "camera node=0 vendor=0e96 product=a001 port=1-1 name=HD_Camera formats=hd\n"
    "camera node=2 vendor=eb1a product=2761 port=1-2 name=Standard_Camera formats=std\n";

class FakeUvcCameras : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FakeUvc::Loaded()) << "runs with LD_PRELOAD=libfake_uvc.so, as ctest starts it";
  }
  void TearDown() override { FakeUvc::Configure(""); }
  static std::vector<DeviceInfo> List(const std::string& config) {
    EXPECT_TRUE(FakeUvc::Configure(config));
    return ListV4l2Devices();
  }
};

TEST_F(FakeUvcCameras, ListedWithTheirUsbIdsAndDeliverFrames) {
  std::vector<DeviceInfo> devices = List(kTwoCameras);
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].path, "/dev/video0");
  EXPECT_EQ(devices[0].displayName, "usb#vid_0e96&pid_a001#1-1#video0");
  EXPECT_EQ(devices[0].friendlyName, "HD Camera");
  EXPECT_EQ(devices[1].path, "/dev/video2");
  EXPECT_EQ(devices[1].displayName, "usb#vid_eb1a&pid_2761#1-2#video2");

  Slot slot;
  slot.Connect(devices[1]);
  CaptureFormat format;
  ASSERT_TRUE(slot.filter.ReadCaptureFormat(format));
  EXPECT_EQ(format.width, 640);
  EXPECT_EQ(format.height, 480);
  EXPECT_EQ(slot.filter.SupportedFormats().size(), 2u);
  ASSERT_TRUE(slot.graph.Play());
  CameraFrame frame = slot.NextFrame();
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 480);
  EXPECT_GT(FakeUvc::Get(2, "frames"), 0);
  slot.graph.Stop();
  EXPECT_EQ(FakeUvc::Get(2, "streaming"), 0);
}

}  // namespace
}  // namespace orvanto::platform
