// One camera slot on virtual cameras: frames of the requested size, only the
// newest frame kept, properties acting on the picture, an unplugged camera.

#include "platform/camera/capture_graph.h"

#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include "camera_test_util.h"
#include "core/camera/camera_ids.h"
#include "core/camera/frame_transform.h"

namespace orvanto::platform {
namespace {

using camera::PropertyKind;
using test::Slot;

std::vector<DeviceInfo> TwoCameras() {
  return test::VirtualDevices({camera::kVirtualHdVendor, camera::kVirtualStandardVendor});
}

TEST(CaptureGraph, EachCameraDeliversFramesOfTheRequestedSize) {
  auto devices = TwoCameras();
  ASSERT_EQ(devices.size(), 2u);
  Slot slots[2];
  const CaptureFormat requested[2] = {{800, 600, 24, 333333, 0}, {320, 240, 24, 333333, 0}};
  for (int i = 0; i < 2; ++i) {
    slots[i].Connect(devices[static_cast<std::size_t>(i)]);
    EXPECT_EQ(slots[i].filter.SetCaptureFormat(requested[i]).result, SetResult::Accepted);
    ASSERT_TRUE(slots[i].graph.Play());
  }
  for (int i = 0; i < 2; ++i) {
    CameraFrame frame = slots[i].NextFrame();
    EXPECT_EQ(frame.width, requested[i].width);
    EXPECT_EQ(frame.height, requested[i].height);
    EXPECT_EQ(frame.stride, frame.width * 3);
    EXPECT_EQ(frame.bytes.size(), static_cast<std::size_t>(frame.stride * frame.height));
    CaptureFormat now;
    ASSERT_TRUE(slots[i].filter.ReadCaptureFormat(now));
    EXPECT_EQ(now.width, requested[i].width);
    EXPECT_EQ(now.frameInterval, 333333);
  }
  // A format change while running takes effect without a restart by hand,
  // and no frame of the old size is handed out afterwards.
  FormatOutcome out = slots[0].filter.SetCaptureFormat({640, 480, 24, 666666, 0});
  EXPECT_EQ(out.result, SetResult::Accepted);
  EXPECT_EQ(slots[0].graph.State(), GraphState::Running);
  CameraFrame frame = slots[0].NextFrame();
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 480);
}

TEST(CaptureGraph, GrabberKeepsOnlyTheNewestFrame) {
  Slot slot;
  slot.Connect(TwoCameras()[0]);
  slot.filter.SetCaptureFormat({320, 240, 24, 333333, 0});  // not offered: keeps its own
  CameraFrame frame;
  frame.width = 7;
  EXPECT_FALSE(slot.grabber.GetBitmap(frame)) << "no frame has arrived yet";
  EXPECT_EQ(frame.width, 7);

  ASSERT_TRUE(slot.graph.Play());
  ASSERT_TRUE(slot.grabber.WaitForFrame(3, test::kFrameWaitMs));
  // GetBitmap hands out the newest frame, never an older one still queued:
  // none older than the newest one before the call.
  const std::uint64_t newest = slot.grabber.FrameCount();
  ASSERT_TRUE(slot.grabber.GetBitmap(frame));
  EXPECT_GE(newest, 4u);
  EXPECT_GE(frame.sequence, newest);
  EXPECT_LE(frame.sequence, slot.grabber.FrameCount());
  EXPECT_EQ(frame.width, 1280);

  // Paused: the device keeps its stream but the grabber keeps its frame.
  ASSERT_TRUE(slot.graph.Pause());
  std::uint64_t count = slot.grabber.FrameCount();
  EXPECT_FALSE(slot.grabber.WaitForFrame(count, 300));
  CameraFrame again;
  ASSERT_TRUE(slot.grabber.GetBitmap(again));
  EXPECT_EQ(again.sequence, count);

  // Cleared: nothing to hand out until new frames arrive.
  slot.graph.ClearGraph();
  EXPECT_EQ(slot.graph.State(), GraphState::Stopped);
  EXPECT_FALSE(slot.grabber.GetBitmap(again));
  // Started paused (as after connecting): one picture arrives to show.
  ASSERT_TRUE(slot.graph.Pause());
  EXPECT_TRUE(slot.grabber.WaitForFrame(0, test::kFrameWaitMs));
  EXPECT_FALSE(slot.grabber.WaitForFrame(1, 300));
}

TEST(CaptureGraph, TakingAFrameCopiesOnlyOneNotTakenBefore) {
  Slot slot;
  slot.Connect(TwoCameras()[1]);
  CameraFrame mine;
  mine.width = 7;
  std::uint64_t taken = 0;
  EXPECT_FALSE(slot.grabber.TakeNewFrame(mine, taken)) << "no frame has arrived yet";
  EXPECT_EQ(mine.width, 7);
  EXPECT_EQ(taken, 0u);

  // Started paused: exactly one frame arrives, and it is taken once.
  ASSERT_TRUE(slot.graph.Pause());
  ASSERT_TRUE(slot.grabber.WaitForFrame(0, test::kFrameWaitMs));
  ASSERT_TRUE(slot.grabber.TakeNewFrame(mine, taken));
  CameraFrame kept;
  ASSERT_TRUE(slot.grabber.GetBitmap(kept)) << "taking leaves the frame with the grabber";
  EXPECT_EQ(mine.sequence, kept.sequence);
  EXPECT_EQ(mine.width, kept.width);
  EXPECT_EQ(mine.height, kept.height);
  EXPECT_EQ(mine.stride, kept.stride);
  EXPECT_EQ(mine.bytes, kept.bytes);
  EXPECT_NE(taken, 0u);

  // Nothing new: nothing is copied, the caller's picture stays as it is.
  const std::uint64_t first = taken;
  mine.bytes[0] ^= 0xFF;
  const std::vector<std::uint8_t> marked = mine.bytes;
  const std::uint8_t* storage = mine.bytes.data();
  EXPECT_FALSE(slot.grabber.TakeNewFrame(mine, taken));
  EXPECT_EQ(mine.bytes, marked);
  EXPECT_EQ(taken, first);
  // Another caller keeps its own account and still gets the frame.
  std::uint64_t other = 0;
  CameraFrame theirs;
  EXPECT_TRUE(slot.grabber.TakeNewFrame(theirs, other));
  EXPECT_FALSE(slot.grabber.TakeNewFrame(theirs, other));

  // Cleared and started again: the sequence starts again at 1, and that
  // frame is new although the one taken before had the same number.
  ASSERT_EQ(mine.sequence, 1u);
  slot.graph.ClearGraph();
  EXPECT_FALSE(slot.grabber.TakeNewFrame(mine, taken)) << "a cleared grabber has no frame";
  std::uint64_t none = 0;
  EXPECT_FALSE(slot.grabber.TakeNewFrame(theirs, none));
  ASSERT_TRUE(slot.graph.Pause());
  ASSERT_TRUE(slot.grabber.WaitForFrame(0, test::kFrameWaitMs));
  mine.bytes = marked;
  ASSERT_TRUE(slot.grabber.TakeNewFrame(mine, taken));
  EXPECT_EQ(mine.sequence, 1u);
  EXPECT_NE(mine.bytes, marked);
  EXPECT_NE(taken, first);

  // A new frame is taken into the same storage.
  ASSERT_TRUE(slot.graph.Play());
  ASSERT_TRUE(slot.grabber.WaitForFrame(1, test::kFrameWaitMs));
  ASSERT_TRUE(slot.grabber.TakeNewFrame(mine, taken));
  EXPECT_GT(mine.sequence, 1u);
  EXPECT_EQ(mine.bytes.data(), storage);
}

TEST(CaptureGraph, ASharedFrameIsNeverWrittenWhileItIsHeld) {
  Slot slot;
  slot.Connect(TwoCameras()[1]);
  std::uint64_t taken = 0;
  EXPECT_EQ(slot.grabber.ShareNewFrame(taken), nullptr) << "no frame has arrived yet";
  ASSERT_TRUE(slot.graph.Play());
  ASSERT_TRUE(slot.grabber.WaitForFrame(0, test::kFrameWaitMs));
  std::shared_ptr<const CameraFrame> held = slot.grabber.ShareNewFrame(taken);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(slot.grabber.ShareNewFrame(taken), nullptr) << "nothing new since the take";
  const std::uint64_t sequence = held->sequence;
  const std::vector<std::uint8_t> pixels = held->bytes;

  // Frames go on arriving (each shows the belt moved on) while the first is
  // held; it keeps its number and its pixels.
  for (std::uint64_t n = sequence + 1; n <= sequence + 6; ++n)
    ASSERT_TRUE(slot.grabber.WaitForFrame(n, test::kFrameWaitMs));
  CameraFrame later;
  ASSERT_TRUE(slot.grabber.GetBitmap(later));
  EXPECT_NE(later.bytes, pixels);
  EXPECT_EQ(held->sequence, sequence);
  EXPECT_EQ(held->bytes, pixels);

  // Let go, it is read into again; the next take is a newer frame, and
  // another caller keeps its own account.
  held.reset();
  const std::uint64_t now = slot.grabber.FrameCount();
  ASSERT_TRUE(slot.grabber.WaitForFrame(now + 2, test::kFrameWaitMs));
  held = slot.grabber.ShareNewFrame(taken);
  ASSERT_NE(held, nullptr);
  EXPECT_GT(held->sequence, now);
  std::uint64_t other = 0;
  EXPECT_NE(slot.grabber.ShareNewFrame(other), nullptr);
  slot.graph.ClearGraph();
  EXPECT_EQ(slot.grabber.ShareNewFrame(other), nullptr) << "a cleared grabber has no frame";
}

TEST(CaptureGraph, FramesAreTurnedOnArrivalAndCopiedOutAsSent) {
  Slot slot;
  slot.Connect(TwoCameras()[1]);
  ASSERT_TRUE(slot.graph.Play());
  ASSERT_TRUE(slot.grabber.WaitForFrame(0, test::kFrameWaitMs));
  for (const int turn : {int{camera::kMirror | camera::kFlip}, int{camera::kFlip}, 0}) {
    slot.grabber.SetTurn(turn);
    // A frame read after the request (the one being read may still come
    // as it was asked before), then the stream held on it.
    const std::uint64_t asked = slot.grabber.FrameCount();
    ASSERT_TRUE(slot.grabber.WaitForFrame(asked + 2, test::kFrameWaitMs));
    ASSERT_TRUE(slot.graph.Pause());
    std::uint64_t taken = 0;
    const std::shared_ptr<const CameraFrame> shared = slot.grabber.ShareNewFrame(taken);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->turn, turn);
    CameraFrame sent, took;
    std::uint64_t mine = 0;
    ASSERT_TRUE(slot.grabber.GetBitmap(sent));
    ASSERT_TRUE(slot.grabber.TakeNewFrame(took, mine));
    EXPECT_EQ(sent.turn, 0);
    EXPECT_EQ(took.bytes, sent.bytes);
    CameraFrame turned;
    platform::TurnFrame(sent, turn, turned);
    EXPECT_EQ(shared->bytes, turned.bytes) << "turn " << turn;
    if (turn != 0) {
      EXPECT_NE(shared->bytes, sent.bytes) << "the scene shows the turn";
    }
    ASSERT_TRUE(slot.graph.Play());
  }
}

TEST(CaptureGraph, PropertiesActOnThePictureAndRefusedValuesChangeNothing) {
  Slot slot;
  slot.Connect(TwoCameras()[0]);
  ASSERT_EQ(slot.filter.SetCaptureFormat({640, 480, 24, 333333, 0}).result, SetResult::Accepted);
  ASSERT_TRUE(slot.graph.Play());
  EXPECT_TRUE(slot.filter.HasVideoProcAmp());
  EXPECT_TRUE(slot.filter.HasCameraControl());
  double base = test::MeanByte(slot.NextFrame());
  ASSERT_EQ(slot.filter.SetProperty(PropertyKind::Picture, camera::kBrightness, 50),
            SetResult::Accepted);
  slot.NextFrame();  // may have been rendered before the change
  EXPECT_GT(test::MeanByte(slot.NextFrame()), base + 40);

  struct Case {
    PropertyKind kind;
    int index;
    std::int32_t value;
    SetResult result;
    std::int32_t after;
  } cases[] = {
      {PropertyKind::Picture, camera::kBrightness, 50, SetResult::Accepted, 50},
      {PropertyKind::Picture, camera::kBrightness, 500, SetResult::Refused, 50},
      {PropertyKind::Picture, camera::kGamma, 0, SetResult::Accepted, 0},
      {PropertyKind::Picture, camera::kWhiteBalance, 0, SetResult::Refused, 4600},
      {PropertyKind::Picture, camera::kWhiteBalance, 5005, SetResult::Adjusted, 5000},
      {PropertyKind::Picture, camera::kColorEnable, 0, SetResult::Accepted, 0},
      {PropertyKind::Picture, camera::kColorEnable, 1, SetResult::Accepted, 1},
      {PropertyKind::CameraControl, camera::kExposure, 128, SetResult::Accepted, 128},
  };
  for (const Case& c : cases) {
    std::int32_t applied = -1;
    EXPECT_EQ(slot.filter.SetProperty(c.kind, c.index, c.value, &applied), c.result)
        << c.index << "=" << c.value;
    std::int32_t now = -1;
    ASSERT_TRUE(slot.filter.GetProperty(c.kind, c.index, now));
    EXPECT_EQ(now, c.after) << c.index << "=" << c.value;
    if (c.result != SetResult::Refused) {
      EXPECT_EQ(applied, c.after);
    }
  }
  // Properties the camera does not have are refused and unreadable.
  PropertyRange range;
  EXPECT_EQ(slot.filter.SetProperty(PropertyKind::CameraControl, camera::kRoll, 0),
            SetResult::Refused);
  EXPECT_FALSE(slot.filter.GetPropertyRange(PropertyKind::CameraControl, camera::kZoom, range));
  EXPECT_EQ(slot.filter.SetProperty(PropertyKind::Picture, 10, 0), SetResult::Refused);
  ASSERT_TRUE(slot.filter.GetPropertyRange(PropertyKind::Picture, camera::kWhiteBalance, range));
  EXPECT_EQ(range.minimum, 2800);
  EXPECT_TRUE(range.hasAuto);

  // A manual exposure and white balance switched the automatic modes off.
  std::int32_t mode = -1;
  ASSERT_TRUE(slot.filter.GetControl(V4L2_CID_EXPOSURE_AUTO, mode));
  EXPECT_EQ(mode, V4L2_EXPOSURE_MANUAL);
  ASSERT_TRUE(slot.filter.GetControl(V4L2_CID_AUTO_WHITE_BALANCE, mode));
  EXPECT_EQ(mode, 0);

  // Contrast 0 flattens the picture to one value.
  ASSERT_EQ(slot.filter.SetProperty(PropertyKind::Picture, camera::kContrast, 0),
            SetResult::Accepted);
  slot.NextFrame();  // one may have been rendered before the change
  CameraFrame flat = slot.NextFrame();
  EXPECT_EQ(*std::min_element(flat.bytes.begin(), flat.bytes.end()),
            *std::max_element(flat.bytes.begin(), flat.bytes.end()));
}

TEST(CaptureGraph, UnpluggedCameraIsReportedAndNothingHangs) {
  DeviceInfo device = TwoCameras()[1];
  Slot slot;
  slot.Connect(device);
  ASSERT_TRUE(slot.graph.Play());
  slot.NextFrame();

  SetVirtualCameraPlugged(device.path, false);
  for (int i = 0; i < 100 && !slot.graph.DeviceLost(); ++i) {
    slot.grabber.WaitForFrame(slot.grabber.FrameCount(), 100);
  }
  EXPECT_TRUE(slot.graph.DeviceLost());
  EXPECT_TRUE(slot.grabber.DeviceLost());
  EXPECT_NE(slot.graph.LastError().detail().find(device.path), std::string::npos);
  CameraFrame last;
  EXPECT_TRUE(slot.grabber.GetBitmap(last)) << "the last picture stays";
  EXPECT_FALSE(slot.graph.Play());
  EXPECT_EQ(slot.filter.SetProperty(PropertyKind::Picture, camera::kBrightness, 1),
            SetResult::Refused);
  EXPECT_EQ(test::VirtualDevices({camera::kVirtualHdVendor, camera::kVirtualStandardVendor}).size(),
            1u);

  // Back in: a new connection works again.
  SetVirtualCameraPlugged(device.path, true);
  slot.graph.SetActive(false);
  EXPECT_FALSE(slot.graph.DeviceLost());
  slot.Connect(device);
  ASSERT_TRUE(slot.graph.Play());
  slot.NextFrame();
}

TEST(CaptureGraph, UnboundOrClosedSlotsFailCleanly) {
  Slot slot;
  EXPECT_FALSE(slot.filter.HasBaseFilter());
  EXPECT_FALSE(slot.graph.SetActive(true));
  EXPECT_FALSE(slot.graph.Active());
  EXPECT_FALSE(slot.graph.RenderStream());
  EXPECT_FALSE(slot.graph.Play());
  EXPECT_EQ(slot.filter.SetCaptureFormat({640, 480, 24, 333333, 0}).result, SetResult::Refused);
  CaptureFormat f;
  EXPECT_FALSE(slot.filter.ReadCaptureFormat(f));
  EXPECT_TRUE(slot.filter.Controls().empty());
  EXPECT_FALSE(slot.filter.HasVideoProcAmp());

  // A device that cannot be opened leaves the graph inactive.
  slot.filter.SetBaseFilter(DeviceInfo{"usb#vid_0e96&pid_0000#x", "none", "/dev/null-camera"});
  EXPECT_TRUE(slot.filter.HasBaseFilter());
  EXPECT_FALSE(slot.graph.SetActive(true));
  EXPECT_FALSE(slot.graph.Active());

  // Rebinding a running slot stops it; destroying a running slot joins.
  slot.filter.SetBaseFilter(TwoCameras()[0]);
  ASSERT_TRUE(slot.graph.SetActive(true));
  ASSERT_TRUE(slot.graph.Play());
  slot.filter.SetBaseFilter(std::nullopt);
  EXPECT_FALSE(slot.graph.Active());
  EXPECT_EQ(slot.graph.State(), GraphState::Stopped);
  Slot running;
  running.Connect(TwoCameras()[0]);
  ASSERT_TRUE(running.graph.Play());
}

}  // namespace
}  // namespace orvanto::platform
