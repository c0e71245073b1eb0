// The virtual backend: listing, formats, controls and the scene.

#include "platform/camera/virtual_camera.h"

#include <gtest/gtest.h>
#include <linux/videodev2.h>
#include <stdlib.h>

#include "camera_test_util.h"
#include "core/camera/camera_ids.h"
#include "platform/camera/virtual_scene.h"

namespace orvanto::platform {
namespace {

using camera::CameraKind;
using camera::ClassifyDisplayName;

TEST(VirtualCameras, EnvironmentChoosesBackendAndVendors) {
  struct Case {
    const char* value;  // nullptr: unset
    bool isVirtual;
    std::vector<CameraKind> kinds;
  } cases[] = {
      {nullptr, false, {}},
      {"2", true, {CameraKind::HighDefinition, CameraKind::Standard}},
      {"046d,eb1a,05a9",
       true,
       {CameraKind::NotAccepted, CameraKind::Standard, CameraKind::HighDefinition}},
      {"0", true, {}},
      {"lots", false, {}},
  };
  // Each case sets or clears the variable before reading it: unset and "lots" give the real
  // backend, a count or a comma list of vendor ids the virtual one, "0" with no cameras.
  for (const Case& c : cases) {
    if (c.value) {
      ::setenv("ORVANTO_VIRTUAL_CAMERAS", c.value, 1);
    } else {
      ::unsetenv("ORVANTO_VIRTUAL_CAMERAS");
    }
    CameraBackend backend = BackendFromEnvironment();
    EXPECT_EQ(backend.isVirtual, c.isVirtual) << (c.value ? c.value : "unset");
    // Only the virtual backend's listing is checked, since the real one depends on the machine.
    if (!backend.isVirtual) continue;
    TSysDevEnum devEnum;
    ASSERT_EQ(devEnum.CountFilters(), static_cast<int>(c.kinds.size()));
    for (int i = 0; i < devEnum.CountFilters(); ++i) {
      auto moniker = devEnum.GetMoniker(i);
      ASSERT_TRUE(moniker);
      EXPECT_EQ(ClassifyDisplayName(moniker->displayName), c.kinds[static_cast<std::size_t>(i)])
          << moniker->displayName;
      // Paths follow the listing order, as virtual:0, virtual:1 and so on.
      EXPECT_EQ(moniker->path, "virtual:" + std::to_string(i));
    }
    // Indexes below zero or at the count give no moniker.
    EXPECT_FALSE(devEnum.GetMoniker(-1));
    EXPECT_FALSE(devEnum.GetMoniker(devEnum.CountFilters()));
  }
  ::unsetenv("ORVANTO_VIRTUAL_CAMERAS");
}

TEST(VirtualCameras, FormatsAreAcceptedAdjustedOrRefused) {
  auto devices = test::VirtualDevices({camera::kVirtualHdVendor});
  VirtualCamera cam(devices.at(0));
  ASSERT_TRUE(cam.Open());
  CaptureFormat start;
  ASSERT_TRUE(cam.GetFormat(start));
  // The camera starts at MJPG 1280 x 1024 with interval 333333, the value the other tests call 30
  // frames a second.
  EXPECT_EQ(start, (CaptureFormat{1280, 1024, 24, 333333, camera::MakeFourcc('M', 'J', 'P', 'G')}));

  const std::uint32_t yuyv = camera::MakeFourcc('Y', 'U', 'Y', 'V');
  struct Case {
    CaptureFormat request;
    SetResult result;
    int width, height;
    std::int64_t interval;
    std::uint32_t fourcc;
  } cases[] = {
      // Uncompressed where it reaches the interval, else MJPG.
      {{640, 480, 24, 333333, 0}, SetResult::Accepted, 640, 480, 333333, yuyv},
      {{800, 600, 24, 400000, 0}, SetResult::Adjusted, 800, 600, 333333, start.pixelFormat},
      {{1280, 1024, 24, 333333, yuyv}, SetResult::Adjusted, 1280, 1024, 666666, yuyv},
      // Unknown size: refused, the previous format stays.
      {{1000, 1000, 24, 333333, 0}, SetResult::Refused, 1280, 1024, 666666, yuyv},
      // Current pixel format lacks the size: another one that has it is used.
      {{1600, 1200, 24, 1000000, 0}, SetResult::Accepted, 1600, 1200, 1000000, start.pixelFormat},
  };
  // The cases build on one another: the refused size expects the format the previous case left,
  // 1280 x 1024 YUYV at 666666.
  for (const Case& c : cases) {
    FormatOutcome out = cam.SetFormat(c.request);
    EXPECT_EQ(out.result, c.result) << c.request.width << "x" << c.request.height;
    CaptureFormat now;
    ASSERT_TRUE(cam.GetFormat(now));
    // What SetFormat reports as applied must be what GetFormat reads back.
    EXPECT_EQ(now, out.applied);
    EXPECT_EQ(now, (CaptureFormat{c.width, c.height, 24, c.interval, c.fourcc}));
    // A reason is given exactly when the request is refused.
    EXPECT_EQ(out.reason.empty(), c.result != SetResult::Refused);
  }
  ASSERT_TRUE(cam.StartStreaming());
  // While streaming, even a format it accepted earlier is refused.
  EXPECT_EQ(cam.SetFormat({640, 480, 24, 333333, 0}).result, SetResult::Refused);
  cam.StopStreaming();

  // The standard kind offers small YUYV sizes only.
  VirtualCamera standard(test::VirtualDevices({camera::kVirtualStandardVendor}).at(0));
  ASSERT_TRUE(standard.Open());
  ASSERT_EQ(standard.SupportedFormats().size(), 1u);
  // The standard kind has no 1280 x 1024, so the request is refused.
  EXPECT_EQ(standard.SetFormat({1280, 1024, 24, 333333, 0}).result, SetResult::Refused);
}

TEST(VirtualCameras, ManualValuesAreInactiveWhileTheAutomaticModeIsOn) {
  VirtualCamera cam(test::VirtualDevices({camera::kVirtualHdVendor}).at(0));
  ASSERT_TRUE(cam.Open());
  // The lookup walks Controls on each call, so it sees the state after each write; an unknown id
  // fails the test and answers false.
  auto inactive = [&cam](std::uint32_t id) {
    for (const ControlInfo& c : cam.Controls()) {
      if (c.id == id) return c.inactive;
    }
    ADD_FAILURE() << "no control " << id;
    return false;
  };
  EXPECT_TRUE(inactive(V4L2_CID_EXPOSURE_ABSOLUTE));
  // With exposure automatic, the manual exposure value is refused.
  EXPECT_FALSE(cam.SetControl(V4L2_CID_EXPOSURE_ABSOLUTE, 300));
  EXPECT_FALSE(cam.SetControl(V4L2_CID_EXPOSURE_AUTO, 0));  // not an item of the menu
  ASSERT_TRUE(cam.SetControl(V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL));
  EXPECT_FALSE(inactive(V4L2_CID_EXPOSURE_ABSOLUTE));
  ASSERT_TRUE(cam.SetControl(V4L2_CID_EXPOSURE_ABSOLUTE, 300));
  std::int32_t v = 0;
  ASSERT_TRUE(cam.GetControl(V4L2_CID_EXPOSURE_ABSOLUTE, v));
  EXPECT_EQ(v, 300);
  // An id the camera does not have reads as a failure.
  EXPECT_FALSE(cam.GetControl(0x12345678, v));
}

TEST(VirtualScene, FramesAreDeterministicMoveAndShowTheLook) {
  // Size and stride are set before RenderScene, which fills the bytes; the look defaults to no
  // change.
  auto render = [](int w, int h, std::uint64_t seq, SceneLook look = {}) {
    CameraFrame f;
    f.width = w;
    f.height = h;
    f.stride = w * 3;
    RenderScene(f, seq, look);
    return f;
  };
  CameraFrame a = render(640, 480, 5);
  EXPECT_EQ(a.bytes.size(), 640u * 480u * 3u);
  // The same sequence number renders the same bytes, the next one different bytes.
  EXPECT_EQ(a.bytes, render(640, 480, 5).bytes);
  EXPECT_NE(a.bytes, render(640, 480, 6).bytes);

  // Dark parts on a light belt between dark rails.
  auto gray = [&a](int x, int y) {
    // The channel average at row y, column x, indexed through the stride.
    const std::uint8_t* p = &a.bytes[static_cast<std::size_t>(y * a.stride + 3 * x)];
    return (p[0] + p[1] + p[2]) / 3;
  };
  EXPECT_LT(gray(320, 10), 90);    // rail
  EXPECT_GT(gray(320, 400), 150);  // belt
  int darkInBodies = 0;
  // The middle row, 240, crosses the parts: between 160 and 480 of its 640 pixels must be dark.
  for (int x = 0; x < 640; ++x) darkInBodies += gray(x, 240) < 90 ? 1 : 0;
  EXPECT_GT(darkInBodies, 640 / 4);
  EXPECT_LT(darkInBodies, 640 * 3 / 4);

  // Pins above the bodies; every fifth part lacks its middle one.
  auto pins = [&](const CameraFrame& f) {
    int runs = 0;
    bool inPin = false;
    for (int x = 0; x < f.width; ++x) {
      // Scans the row at a quarter of the height (120 of 480) and counts where a brass pixel
      // follows a non-brass one, so each pin counts once.
      const std::uint8_t* p = &f.bytes[static_cast<std::size_t>(f.height / 4 * f.stride + 3 * x)];
      bool pin = p[2] > p[0] + 40;  // brass: far more red than blue
      runs += pin && !inPin ? 1 : 0;
      inPin = pin;
    }
    return runs;
  };
  EXPECT_EQ(pins(render(640, 480, 0)), 12);
  // Twelve pins at sequence 0; at sequence 40 the part missing its middle pin is in view, leaving
  // eleven.
  EXPECT_EQ(pins(render(640, 480, 40)), 11);  // moved one part on: the gap is in sight

  double base = test::MeanByte(a);
  SceneLook bright;
  bright.brightness = 60;
  SceneLook flat;
  flat.contrast = 0;
  SceneLook gained;
  gained.gain = 64;
  // Brightness 60 must lift the mean by more than 40 and gain 64 by more than 20; contrast 0 makes
  // every byte equal.
  EXPECT_GT(test::MeanByte(render(640, 480, 5, bright)), base + 40);
  EXPECT_GT(test::MeanByte(render(640, 480, 5, gained)), base + 20);
  CameraFrame f = render(640, 480, 5, flat);
  EXPECT_EQ(*std::min_element(f.bytes.begin(), f.bytes.end()),
            *std::max_element(f.bytes.begin(), f.bytes.end()));

  // Odd and tiny sizes render without touching memory outside the frame.
  for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {161, 7}}) {
    // Each of 1 x 1, 3 x 2 and 161 x 7 must come out at exactly w*h*3 bytes.
    EXPECT_EQ(render(w, h, 99).bytes.size(), static_cast<std::size_t>(w * h * 3));
  }
}

}  // namespace
}  // namespace orvanto::platform
