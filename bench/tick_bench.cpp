// The display-only tick of two panes at the camera layer: two virtual
// 1280 x 1024 cameras at 30 frames per second, and a tick of both panes
// every 33 ms (the panes' timer period at that rate). Every period runs
//   before  the tick as it was: the newest frame copied out of the grabber
//           on every tick, then into a newly allocated picture
//   after   the tick of a pane that shows the frame as it comes: the newest
//           frame shared with the grabber, nothing copied, and only when it
//           is new
//   after, turned  the tick of a mirrored pane: the new frame shared, then
//           copied and mirrored in one pass into the pane's own picture,
//           reused from tick to tick
// for both panes, the three in turn first. Nothing is shown or inspected:
// what is measured is what getting the frame costs.
//
//   tick_bench [SECONDS]     default 4

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "core/camera/camera_ids.h"
#include "core/camera/frame_transform.h"
#include "platform/camera/capture_graph.h"
#include "platform/camera/dev_enum.h"

namespace orvanto::bench {
namespace {

using Clock = std::chrono::steady_clock;
using platform::CameraFrame;

struct Slot {
  platform::TFilterGraph graph;
  platform::TFilter filter{graph};
  platform::TSampleGrabber grabber{graph};
};

// The tick as it was: the frame copied out every time, then copied into a
// picture of its own, because the shown picture still holds the last one.
struct BeforePane {
  CameraFrame frame;
  std::unique_ptr<uint8_t[]> shown;

  size_t Tick(const platform::TSampleGrabber& grabber) {
    if (!grabber.GetBitmap(frame)) return 0;
    const size_t rowBytes = static_cast<size_t>(frame.width) * 3;
    std::unique_ptr<uint8_t[]> picture(new uint8_t[rowBytes * static_cast<size_t>(frame.height)]);
    for (int y = 0; y < frame.height; ++y)
      std::memcpy(picture.get() + rowBytes * static_cast<size_t>(y),
                  frame.bytes.data() + static_cast<size_t>(y) * frame.stride, rowBytes);
    shown = std::move(picture);
    return 1;
  }
};

// The tick now, for a pane that shows the frame as it comes: the new frame
// shared with the grabber, which reads no frame into it while it is held.
struct AfterPane {
  std::shared_ptr<const CameraFrame> picture;
  std::uint64_t taken = 0;

  size_t Tick(const platform::TSampleGrabber& grabber) {
    std::shared_ptr<const CameraFrame> frame = grabber.ShareNewFrame(taken);
    if (!frame) return 0;
    picture = std::move(frame);
    return 1;
  }
};

// The tick now, for a mirrored pane: one copy that turns the new frame.
struct TurnedPane {
  std::vector<uint8_t> picture;
  std::uint64_t taken = 0;

  size_t Tick(const platform::TSampleGrabber& grabber) {
    std::shared_ptr<const CameraFrame> frame = grabber.ShareNewFrame(taken);
    if (!frame) return 0;
    const int stride = frame->width * 3;
    picture.resize(static_cast<size_t>(stride) * static_cast<size_t>(frame->height));
    camera::CopyFrame(frame->bytes.data(), frame->stride, picture.data(), stride, frame->width,
                      frame->height, camera::kMirror);
    return 1;
  }
};

double Mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

int Run(double seconds) {
  const auto devices =
      platform::ListVirtualDevices({camera::kVirtualHdVendor, camera::kVirtualHdVendor});
  if (devices.size() != 2) {
    std::fprintf(stderr, "tick_bench: two virtual cameras expected\n");
    return 1;
  }
  Slot slots[2];
  for (int i = 0; i < 2; ++i) {
    Slot& s = slots[i];
    s.filter.SetBaseFilter(devices[static_cast<size_t>(i)]);
    if (!s.graph.SetActive(true) || !s.graph.RenderStream() ||
        s.filter.SetCaptureFormat({1280, 1024, 24, 333333, 0}).result ==
            camera::SetResult::Refused ||
        !s.graph.Play() || !s.grabber.WaitForFrame(0, 5000)) {
      std::fprintf(stderr, "tick_bench: the virtual camera %d does not deliver\n", i + 1);
      return 1;
    }
  }

  BeforePane before[2];
  AfterPane after[2];
  TurnedPane turned[2];
  // Seconds of each tick of both panes, and of those that took a new frame.
  std::vector<double> ticks[3], newTicks[3];
  size_t fresh[3] = {0, 0, 0}, periods = 0;
  const auto period = std::chrono::milliseconds(33);
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(seconds));
  auto next = Clock::now();
  while (Clock::now() < end) {
    next += period;
    std::this_thread::sleep_until(next);
    for (int k = 0; k < 3; ++k) {
      const int v = (k + static_cast<int>(periods % 3)) % 3;
      const auto t0 = Clock::now();
      size_t n = 0;
      for (int i = 0; i < 2; ++i) {
        const platform::TSampleGrabber& grabber = slots[i].grabber;
        n += v == 0 ? before[i].Tick(grabber)
                    : (v == 1 ? after[i].Tick(grabber) : turned[i].Tick(grabber));
      }
      const double t = std::chrono::duration<double>(Clock::now() - t0).count();
      ticks[v].push_back(t);
      fresh[v] += n;
      if (n != 0) newTicks[v].push_back(t);
    }
    ++periods;
  }

  std::printf("Display-only tick of two 1280 x 1024 virtual cameras, every 33 ms, %zu ticks\n",
              periods);
  std::printf("  (pane pictures taken new in %zu of %zu pane ticks)\n", fresh[1], 2 * periods);
  const char* names[3] = {"before", "after", "after, turned"};
  for (int v = 0; v < 3; ++v) {
    std::printf("  %-14s mean tick          %.3f ms\n", names[v], Mean(ticks[v]) * 1e3);
    std::printf("  %-14s median tick        %.3f ms\n", names[v], Median(ticks[v]) * 1e3);
    std::printf("  %-14s median, new frame  %.3f ms\n", names[v], Median(newTicks[v]) * 1e3);
  }
  for (int v = 1; v < 3; ++v) {
    std::printf("  before / %s, means    %.2f\n", names[v], Mean(ticks[0]) / Mean(ticks[v]));
    std::printf("  before / %s, medians  %.2f\n", names[v], Median(ticks[0]) / Median(ticks[v]));
  }
  return 0;
}

}  // namespace
}  // namespace orvanto::bench

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 4.0;
  return orvanto::bench::Run(seconds > 0 ? seconds : 4.0);
}
