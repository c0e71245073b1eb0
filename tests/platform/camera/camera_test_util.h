#pragma once
// Helpers of the camera layer tests: one slot's components on a virtual
// camera, and simple picture measurements.

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>

#include "platform/camera/capture_graph.h"
#include "platform/camera/dev_enum.h"

namespace orvanto::test {

// Generous bound for waits on the capture thread; tests never time anything.
inline constexpr int kFrameWaitMs = 10000;

struct Slot {
  platform::TFilterGraph graph;
  platform::TFilter filter{graph};
  platform::TSampleGrabber grabber{graph};

  // Binds the device and opens it, as the program connects a camera.
  void Connect(const platform::DeviceInfo& device) {
    filter.SetBaseFilter(device);
    ASSERT_TRUE(graph.SetActive(true)) << graph.LastError().Describe();
    ASSERT_TRUE(graph.RenderStream());
  }
  // Waits for a frame newer than any seen so far and copies it out.
  platform::CameraFrame NextFrame() {
    std::uint64_t seen = grabber.FrameCount();
    EXPECT_TRUE(grabber.WaitForFrame(seen, kFrameWaitMs));
    platform::CameraFrame frame;
    EXPECT_TRUE(grabber.GetBitmap(frame));
    return frame;
  }
};

inline std::vector<platform::DeviceInfo> VirtualDevices(std::vector<std::uint16_t> vendors) {
  platform::TSysDevEnum devEnum(platform::CameraBackend{true, std::move(vendors)});
  return devEnum.Devices();
}

inline double MeanByte(const platform::CameraFrame& f) {
  if (f.bytes.empty()) return 0;
  return static_cast<double>(std::accumulate(f.bytes.begin(), f.bytes.end(), std::uint64_t{0})) /
         static_cast<double>(f.bytes.size());
}

}  // namespace orvanto::test
