// The real V4L2 path (the udev listing, libv4l2 and the program's device
// code) on simulated UVC cameras; the process runs with libfake_uvc.so
// preloaded (see fake_uvc/fake_uvc.h).

#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <thread>

#include "camera_test_util.h"
#include "fake_uvc/fake_uvc_control.h"

namespace orvanto::platform {

// The outcome of a read by name in failure messages.
static void PrintTo(ReadResult r, std::ostream* os) {
  *os << (r == ReadResult::Frame ? "Frame" : r == ReadResult::Timeout ? "Timeout" : "Lost");
}

namespace {

using test::FakeUvc;
using test::Slot;

constexpr std::uint32_t kMjpg = V4L2_PIX_FMT_MJPEG;
constexpr std::uint32_t kYuyv = V4L2_PIX_FMT_YUYV;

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

TEST_F(FakeUvcCameras, EncodingIsChosenForTheSizeAndInterval) {
  Slot slot;
  slot.Connect(List(kTwoCameras).at(0));
  struct Case {
    const char* what;
    CaptureFormat request;
    bool operatorChoice;
    SetResult result;
    CaptureFormat applied;
  } cases[] = {
      {"1280 x 1024 at 30: only MJPG has the rate",
       {1280, 1024, 24, 333333, 0},
       false,
       SetResult::Accepted,
       {1280, 1024, 24, 333333, kMjpg}},
      {"640 x 480 at 30: YUYV has it",
       {640, 480, 24, 333333, 0},
       false,
       SetResult::Accepted,
       {640, 480, 24, 333333, kYuyv}},
      {"1280 x 1024 at 7.5: YUYV reaches it",
       {1280, 1024, 24, 1333333, 0},
       false,
       SetResult::Accepted,
       {1280, 1024, 24, 1333333, kYuyv}},
      {"a size no encoding offers: nothing changes",
       {1000, 700, 24, 333333, 0},
       false,
       SetResult::Refused,
       {1280, 1024, 24, 1333333, kYuyv}},
      {"the operator's MJPG at 640 x 480",
       {640, 480, 24, 333333, kMjpg},
       true,
       SetResult::Accepted,
       {640, 480, 24, 333333, kMjpg}},
      {"the operator's MJPG stays for the size",
       {640, 480, 24, 666666, 0},
       false,
       SetResult::Accepted,
       {640, 480, 24, 666666, kMjpg}},
      {"the operator's YUYV at its nearest rate",
       {1280, 1024, 24, 333333, kYuyv},
       true,
       SetResult::Adjusted,
       {1280, 1024, 24, 1333333, kYuyv}},
  };
  for (const Case& c : cases) {
    long changes = FakeUvc::Get(0, "changes");
    FormatOutcome out = slot.filter.SetCaptureFormat(c.request, c.operatorChoice);
    EXPECT_EQ(out.result, c.result) << c.what;
    EXPECT_EQ(out.applied, c.applied) << c.what;
    EXPECT_EQ(FakeUvc::Get(0, "fourcc"), static_cast<long>(c.applied.pixelFormat)) << c.what;
    EXPECT_EQ(FakeUvc::Get(0, "interval"), c.applied.frameInterval) << c.what;
    if (c.result == SetResult::Refused) {
      EXPECT_EQ(FakeUvc::Get(0, "changes"), changes) << c.what;
      EXPECT_NE(out.reason.find("1000 x 700"), std::string::npos) << out.reason;
    }
  }
}

TEST_F(FakeUvcCameras, MjpgFramesAreDecodedAtTheFullSize) {
  Slot slot;
  slot.Connect(List(kTwoCameras).at(0));
  ASSERT_EQ(slot.filter.SetCaptureFormat({1280, 1024, 24, 333333, 0}).result, SetResult::Accepted);
  ASSERT_TRUE(slot.graph.Play());
  CameraFrame frame = slot.NextFrame();
  ASSERT_EQ(frame.width, 1280);
  ASSERT_EQ(frame.height, 1024);
  ASSERT_EQ(frame.bytes.size(), 1280u * 1024u * 3u);
  // The camera's gray wedge: gray, brighter to the right.
  auto at = [&](int x, int y, int ch) {
    return static_cast<int>(frame.bytes[static_cast<std::size_t>((y * 1280 + x) * 3 + ch)]);
  };
  EXPECT_NEAR(at(100, 500, 0), at(100, 500, 2), 4);
  EXPECT_LT(at(100, 500, 1) + 50, at(1200, 500, 1));
  EXPECT_EQ(FakeUvc::Get(0, "fourcc"), static_cast<long>(kMjpg));
}

TEST_F(FakeUvcCameras, OpeningListingAndReadingChangeNothing) {
  // A camera whose driver holds MJPG at its large size, as another program
  // may have left it.
  std::vector<DeviceInfo> devices =
      List("camera node=0 vendor=0e96 product=a001 formats=hd current=MJPG:1280x1024@30\n");
  ASSERT_EQ(devices.size(), 1u);
  Slot slot;
  slot.Connect(devices[0]);
  CaptureFormat format;
  ASSERT_TRUE(slot.filter.ReadCaptureFormat(format));
  EXPECT_EQ(format, (CaptureFormat{1280, 1024, 24, 333333, kMjpg}));
  EXPECT_EQ(slot.filter.SupportedFormats().size(), 2u);
  EXPECT_FALSE(slot.filter.Controls().empty());
  std::int32_t value = 0;
  EXPECT_TRUE(slot.filter.GetControl(V4L2_CID_BRIGHTNESS, value));
  slot.graph.SetActive(false);
  EXPECT_EQ(FakeUvc::Get(0, "changes"), 0);
}

TEST_F(FakeUvcCameras, DriverWithoutIntervalsRunsAtThirtyFramesASecond) {
  Slot slot;
  slot.Connect(List("camera node=0 formats=hd nointervals=1\n").at(0));
  CaptureFormat format;
  ASSERT_TRUE(slot.filter.ReadCaptureFormat(format));
  EXPECT_EQ(format.frameInterval, 333333);
  FormatOutcome out = slot.filter.SetCaptureFormat({800, 600, 24, 666666, 0});
  EXPECT_EQ(out.result, SetResult::Adjusted);
  EXPECT_EQ(out.applied.frameInterval, 333333);
  EXPECT_EQ(out.applied.width, 800);
  ASSERT_TRUE(slot.graph.Play());
  EXPECT_EQ(slot.NextFrame().width, 800);
}

TEST_F(FakeUvcCameras, EachStepOfStartingAStreamSaysWhyItFailed) {
  std::vector<DeviceInfo> devices = List(
      "camera node=0 formats=hd busy=1\n"
      "camera node=1 formats=hd denied=1\n");
  ASSERT_EQ(devices.size(), 2u);  // a camera the user may not open is still listed

  Slot busy;
  busy.filter.SetBaseFilter(devices[0]);
  ASSERT_TRUE(busy.graph.SetActive(true));  // V4L2 lets any number of programs open it
  EXPECT_EQ(busy.filter.CheckAvailable().code(), StatusCode::DeviceBusy);
  EXPECT_EQ(busy.filter.SetCaptureFormat({1280, 1024, 24, 333333, 0}).fault,
            StatusCode::DeviceBusy);
  Status play = busy.graph.Play();
  EXPECT_EQ(play.code(), StatusCode::DeviceBusy);
  EXPECT_NE(play.detail().find("/dev/video0"), std::string::npos) << play.detail();
  EXPECT_EQ(busy.graph.State(), GraphState::Stopped);
  // Free again: the same slot streams.
  ASSERT_TRUE(FakeUvc::Set(0, "busy", 0));
  EXPECT_TRUE(busy.filter.CheckAvailable());
  ASSERT_TRUE(busy.graph.Play());
  busy.NextFrame();

  Slot denied;
  denied.filter.SetBaseFilter(devices[1]);
  EXPECT_EQ(denied.graph.SetActive(true).code(), StatusCode::PermissionDenied);
  EXPECT_FALSE(denied.graph.Active());
}

TEST_F(FakeUvcCameras, TwoCamerasShareTheUsbBusAtHighDefinitionOnlyAsMjpg) {
  // A USB 2.0 controller: one 1280 x 1024 YUYV stream (20 MB/s) fills it.
  std::vector<DeviceInfo> devices = List(
      "bus budget=24000000\n"
      "camera node=0 formats=hd\n"
      "camera node=1 formats=hd\n");
  ASSERT_EQ(devices.size(), 2u);
  {
    // The operator's YUYV on both: the second stream does not fit.
    Slot slots[2];
    for (int i = 0; i < 2; ++i) {
      slots[i].Connect(devices[static_cast<std::size_t>(i)]);
      slots[i].filter.SetCaptureFormat({1280, 1024, 24, 1333333, kYuyv}, true);
    }
    ASSERT_TRUE(slots[0].graph.Play());
    EXPECT_EQ(slots[1].graph.Play().code(), StatusCode::NoBandwidth);
    EXPECT_EQ(slots[1].graph.LastError().code(), StatusCode::NoBandwidth);
    EXPECT_EQ(slots[1].graph.State(), GraphState::Stopped);
  }
  // 30 frames a second, the encoding left to the program: MJPG, and both run.
  Slot slots[2];
  for (int i = 0; i < 2; ++i) {
    slots[i].Connect(devices[static_cast<std::size_t>(i)]);
    ASSERT_EQ(slots[i].filter.SetCaptureFormat({1280, 1024, 24, 333333, 0}).applied.pixelFormat,
              kMjpg);
    ASSERT_TRUE(slots[i].graph.Play());
  }
  for (Slot& s : slots) EXPECT_EQ(s.NextFrame().width, 1280);
}

TEST_F(FakeUvcCameras, AutomaticModesAreReadAndSwitchedWithoutTouchingOthers) {
  using camera::PropertyKind;
  Slot slot;
  slot.Connect(List(kTwoCameras).at(0));
  struct Case {
    PropertyKind kind;
    int index;
    std::uint32_t mode;              // the V4L2 control of the automatic mode
    std::int32_t manual, automatic;  // its values
  } cases[] = {
      {PropertyKind::CameraControl, camera::kExposure, V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL,
       V4L2_EXPOSURE_APERTURE_PRIORITY},
      {PropertyKind::Picture, camera::kWhiteBalance, V4L2_CID_AUTO_WHITE_BALANCE, 0, 1},
      {PropertyKind::Picture, camera::kGain, V4L2_CID_AUTOGAIN, 0, 1},
      {PropertyKind::CameraControl, camera::kFocus, V4L2_CID_FOCUS_AUTO, 0, 1},
  };
  const std::string ctrl = "ctrl:";
  for (const Case& c : cases) {
    bool automatic = false;
    ASSERT_TRUE(slot.filter.GetAutoMode(c.kind, c.index, automatic)) << c.mode;
    EXPECT_TRUE(automatic) << c.mode;
    long changes = FakeUvc::Get(0, "changes");
    ASSERT_TRUE(slot.filter.SetAutoMode(c.kind, c.index, true));
    EXPECT_EQ(FakeUvc::Get(0, "changes"), changes) << "already automatic: nothing written";
    ASSERT_TRUE(slot.filter.SetAutoMode(c.kind, c.index, false));
    EXPECT_EQ(FakeUvc::Get(0, ctrl + std::to_string(c.mode)), c.manual);
    ASSERT_TRUE(slot.filter.GetAutoMode(c.kind, c.index, automatic));
    EXPECT_FALSE(automatic);
    ASSERT_TRUE(slot.filter.SetAutoMode(c.kind, c.index, true));
    EXPECT_EQ(FakeUvc::Get(0, ctrl + std::to_string(c.mode)), c.automatic);
  }
  // The held value is refused while its mode is automatic, as uvcvideo does.
  EXPECT_FALSE(slot.filter.SetControl(V4L2_CID_EXPOSURE_ABSOLUTE, 300));
  bool automatic = false;
  EXPECT_FALSE(slot.filter.GetAutoMode(PropertyKind::Picture, camera::kBrightness, automatic));
  EXPECT_FALSE(slot.filter.SetAutoMode(PropertyKind::Picture, camera::kHue, true));
}

TEST_F(FakeUvcCameras, ControlsAreReadOncePerOpeningAndAfterAWriteOnlyWhereItActs) {
  Slot slot;
  // Its driver states a menu with indexes up to INT32_MAX.
  slot.Connect(List("camera node=0 formats=hd hugemenu=1\n").at(0));
  const long start = FakeUvc::Get(0, "controlreads");
  std::vector<ControlInfo> controls = slot.filter.Controls();
  auto pattern = std::find_if(controls.begin(), controls.end(),
                              [](const ControlInfo& c) { return c.name == "Test Pattern"; });
  ASSERT_NE(pattern, controls.end());
  EXPECT_EQ(pattern->maximum, INT32_MAX);
  ASSERT_EQ(pattern->menu.size(), 3u);
  EXPECT_EQ(pattern->menu[2].name, "Noise");
  const long listed = FakeUvc::Get(0, "controlreads");
  EXPECT_GT(listed, start);
  EXPECT_EQ(slot.filter.Controls().size(), controls.size());
  EXPECT_TRUE(slot.filter.HasVideoProcAmp());
  PropertyRange range;
  EXPECT_TRUE(slot.filter.GetPropertyRange(camera::PropertyKind::Picture, camera::kGain, range));
  EXPECT_EQ(FakeUvc::Get(0, "controlreads"), listed) << "the list is kept";

  // Automatic white balance off: the mode and the temperature it held are
  // described again, nothing else.
  ASSERT_TRUE(slot.filter.KeptControl(V4L2_CID_WHITE_BALANCE_TEMPERATURE)->inactive);
  ASSERT_TRUE(slot.filter.SetControl(V4L2_CID_AUTO_WHITE_BALANCE, 0));
  EXPECT_EQ(FakeUvc::Get(0, "controlreads"), listed + 2);
  EXPECT_FALSE(slot.filter.KeptControl(V4L2_CID_WHITE_BALANCE_TEMPERATURE)->inactive);
  EXPECT_EQ(slot.filter.ControlsAffectedBy(V4L2_CID_AUTO_WHITE_BALANCE),
            (std::vector<std::uint32_t>{V4L2_CID_AUTO_WHITE_BALANCE,
                                        V4L2_CID_WHITE_BALANCE_TEMPERATURE}));
  EXPECT_EQ(slot.filter.ControlsAffectedBy(V4L2_CID_BRIGHTNESS),
            (std::vector<std::uint32_t>{V4L2_CID_BRIGHTNESS}));

  // Opened again: read again.
  slot.graph.SetActive(false);
  ASSERT_TRUE(slot.graph.SetActive(true));
  EXPECT_FALSE(slot.filter.KeptControl(V4L2_CID_WHITE_BALANCE_TEMPERATURE)->inactive);
  EXPECT_GT(FakeUvc::Get(0, "controlreads"), listed + 2);
}

TEST_F(FakeUvcCameras, StuckCameraAnswersWithinTheWaitAndComesBack) {
  Slot slot;
  slot.Connect(List(kTwoCameras).at(0));
  ASSERT_TRUE(FakeUvc::Set(0, "stuck", 1));
  std::int32_t value = 0;
  EXPECT_EQ(slot.filter.GetControl(V4L2_CID_BRIGHTNESS, value).code(),
            StatusCode::DeviceNotAnswering);
  EXPECT_EQ(slot.filter.SetCaptureFormat({640, 480, 24, 333333, 0}).fault,
            StatusCode::DeviceNotAnswering);
  EXPECT_EQ(slot.graph.Play().code(), StatusCode::DeviceNotAnswering);
  ASSERT_TRUE(FakeUvc::Set(0, "stuck", 0));
  Status s;
  for (int i = 0; i < 2000 && !(s = slot.filter.GetControl(V4L2_CID_BRIGHTNESS, value)); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(s) << s.Describe();
  ASSERT_TRUE(slot.graph.Play());
  slot.NextFrame();
}

// What the capture thread is told when the stream meets trouble: a camera
// that went away ends the stream (Lost); a frame that does not come in time
// or comes damaged is only missed (Timeout), and the frames after it come.
// Once with the camera's encoding passed through libv4l2 and once with one
// libv4l2 converts, since it sits between the driver's answers and the
// program.
TEST_F(FakeUvcCameras, ReadTellsALostCameraFromAMissedFrame) {
  // Long enough for a frame of a running stream, short for a stalled one.
  constexpr int kShortWaitMs = 300;
  // The most buffers the camera hands out: frames it captured before a stall
  // may still come out first.
  constexpr int kMaxBuffers = 8;
  // More damaged frames than buffers: each buffer must go back to the camera.
  constexpr int kDamaged = kMaxBuffers + 2;
  struct Case {
    const char* key;  // the camera's switch
    long value;
    int reads;  // reads that meet the trouble, one damaged frame each
    ReadResult result;
    bool recovers;  // frames come again once the switch is cleared
  } cases[] = {
      {"plugged", 0, 1, ReadResult::Lost, false},
      {"hangup", 1, 1, ReadResult::Lost, false},
      {"pollerr", 1, 1, ReadResult::Lost, false},
      {"dqbufgone", 1, 1, ReadResult::Lost, false},
      {"qbufgone", 1, 1, ReadResult::Lost, false},
      {"stall", 1, 1, ReadResult::Timeout, true},
      {"damaged", kDamaged, kDamaged, ReadResult::Timeout, true},
      {"errorflag", kDamaged, kDamaged, ReadResult::Timeout, true},
  };
  // One case on a fresh camera; a failed step ends only this case.
  auto run = [&](const std::string& encoding, const Case& c) {
    SCOPED_TRACE(encoding + ", " + c.key + "=" + std::to_string(c.value));
    std::vector<DeviceInfo> devices = List("camera node=0 formats=" + encoding + ":640x480@30\n");
    ASSERT_EQ(devices.size(), 1u);
    std::unique_ptr<CameraDevice> device = CreateCameraDevice(devices[0]);
    ASSERT_TRUE(device->Open());
    ASSERT_TRUE(device->StartStreaming());
    CameraFrame frame;
    ASSERT_EQ(device->ReadFrame(frame, test::kFrameWaitMs), ReadResult::Frame);

    ASSERT_TRUE(FakeUvc::Set(0, c.key, c.value));
    std::vector<ReadResult> results;
    for (int i = 0; i < c.reads; ++i) {
      ReadResult r = device->ReadFrame(frame, kShortWaitMs);
      if (std::string(c.key) == "stall") {
        for (int j = 0; j < kMaxBuffers && r == ReadResult::Frame; ++j)
          r = device->ReadFrame(frame, kShortWaitMs);
      }
      results.push_back(r);
    }
    EXPECT_EQ(results, std::vector<ReadResult>(static_cast<std::size_t>(c.reads), c.result));
    if (c.reads > 1) {
      EXPECT_EQ(FakeUvc::Get(0, c.key), 0) << "each read met a damaged frame";
    }
    if (!c.recovers) return;

    ASSERT_TRUE(FakeUvc::Set(0, c.key, 0));
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(device->ReadFrame(frame, test::kFrameWaitMs), ReadResult::Frame);
      EXPECT_EQ(frame.width, 640);
      EXPECT_EQ(frame.height, 480);
    }
  };
  for (const char* encoding : {"YUYV", "YVYU"}) {
    for (const Case& c : cases) run(encoding, c);
  }
}

}  // namespace
}  // namespace orvanto::platform
